// The highlighter contract between the editor control and a language scanner: the editor
// scans a line token by token, keeps the range value at the start of every line, paints each
// token with its attribute, and repaints when the highlighter says its settings changed.
#pragma once

#include <bitset>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Graphics.h"

namespace zolt {

// How one kind of token is painted. clNone colours leave the editor's own colour in place.
class TSynHighlighterAttributes {
 public:
  explicit TSynHighlighterAttributes(std::string name);

  const std::string& Name() const { return FName; }

  TColor Background() const { return FBackground; }
  TColor Foreground() const { return FForeground; }
  TFontStyles Style() const { return FStyle; }

  // Each setter notifies only when the value really changes.
  void SetBackground(TColor value);
  void SetForeground(TColor value);
  void SetStyle(TFontStyles value);

  void SetOnChange(std::function<void()> handler) { FOnChange = std::move(handler); }

 private:
  void Changed();

  std::string FName;
  TColor FBackground = clNone;
  TColor FForeground = clNone;
  TFontStyles FStyle = 0;
  std::function<void()> FOnChange;
};

using TSynIdentChars = std::bitset<256>;

class TSynCustomHighlighter;

// Implemented by every editor that paints with a highlighter.
class TSynHighlighterClient {
 public:
  virtual void HighlighterChanged(TSynCustomHighlighter* sender) = 0;
  virtual void HighlighterDestroyed(TSynCustomHighlighter* sender) = 0;

 protected:
  ~TSynHighlighterClient() = default;
};

class TSynCustomHighlighter {
 public:
  // Role indexes for DefaultAttribute.
  static constexpr int SYN_ATTR_COMMENT = 0;
  static constexpr int SYN_ATTR_IDENTIFIER = 1;
  static constexpr int SYN_ATTR_KEYWORD = 2;
  static constexpr int SYN_ATTR_STRING = 3;
  static constexpr int SYN_ATTR_WHITESPACE = 4;

  TSynCustomHighlighter();
  virtual ~TSynCustomHighlighter();
  TSynCustomHighlighter(const TSynCustomHighlighter&) = delete;
  TSynCustomHighlighter& operator=(const TSynCustomHighlighter&) = delete;

  virtual TSynHighlighterAttributes* DefaultAttribute(int index) const = 0;
  virtual TSynIdentChars WordCharSet() const = 0;
  virtual std::string LanguageLabel() const = 0;
  virtual bool AtLineEnd() const = 0;
  virtual int CurrentRange() const = 0;
  virtual std::string_view TokenText() const = 0;
  virtual TSynHighlighterAttributes* TokenAttribute() const = 0;
  virtual int TokenKind() const = 0;
  virtual int TokenStart() const = 0;
  virtual void NextToken() = 0;
  // The end of the view counts as the line's terminating #0; the caller keeps the bytes
  // unchanged until the next BeginLine.
  virtual void BeginLine(std::string_view line, int lineNumber) = 0;
  virtual void RestoreRange(int range) = 0;
  virtual void ClearRange() = 0;

  // The registered attributes, sorted by name.
  const std::vector<TSynHighlighterAttributes*>& Attributes() const { return FSortedAttributes; }

  // Editors register when the highlighter is assigned to them and leave when they drop it.
  void HookClient(TSynHighlighterClient* client);
  void UnhookClient(TSynHighlighterClient* client);

 protected:
  // Takes ownership and connects the attribute's changes to NotifyClients. Throws when an
  // attribute of that name is registered already.
  TSynHighlighterAttributes* AddAttribute(std::unique_ptr<TSynHighlighterAttributes> attribute);

  // Tells every registered editor to repaint with the new settings.
  void NotifyClients();

 private:
  std::vector<std::unique_ptr<TSynHighlighterAttributes>> FOwnedAttributes;
  std::vector<TSynHighlighterAttributes*> FSortedAttributes;
  std::vector<TSynHighlighterClient*> FClients;
};

}  // namespace zolt
