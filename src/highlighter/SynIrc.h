// TSynIrc, the highlighter of the client's script language: a one-line scanner over bytes
// (nothing continues onto the next line), its eleven attributes, the two word lists, and the
// scheme file that keeps them between runs (SynIrcScheme.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/SynHighlighter.h"
#include "highlighter/SynWordList.h"

namespace zolt {

enum TScriptTokenKind : std::uint8_t {
  skComment,
  skIdentifier,
  skKey,
  skLineEnd,
  skNumber,
  skVariable,
  skPreprocessor,
  skSpace,
  skString,
  skSymbol,
  skDollarIdent,
  skIRCCommand,
  skOtherChar,
};
constexpr int kTokenKindCount = skOtherChar + 1;

// "skKey" for skKey ...; empty for a number that is no kind.
std::string_view TokenKindName(int kind);

class TSynIrc : public TSynCustomHighlighter {
 public:
  // The value of the range byte when nothing is open, which is at the end of every line.
  static constexpr int kRangeNothingOpen = 4;

  // The built-in values: no word, no colour, CommentAttri italic, KeyAttri bold.
  TSynIrc();
  ~TSynIrc() override;

  TSynHighlighterAttributes* DefaultAttribute(int index) const override;
  TSynIdentChars WordCharSet() const override { return FIdentifierChars; }
  std::string LanguageLabel() const override { return "General"; }
  bool AtLineEnd() const override { return FTokenKind == skLineEnd; }
  int CurrentRange() const override { return FRange; }
  std::string_view TokenText() const override;
  TSynHighlighterAttributes* TokenAttribute() const override;
  int TokenKind() const override { return FTokenKind; }
  int TokenStart() const override { return static_cast<int>(FTokenStart); }
  void NextToken() override;
  // The line is copied, so the view need not outlive the call; a NUL ends it early. No rule
  // needs the line number.
  void BeginLine(std::string_view line, int lineNumber) override;
  void RestoreRange(int range) override { FRange = static_cast<std::uint8_t>(range); }
  void ClearRange() override { FRange = kRangeNothingOpen; }

  // The attribute that paints tokens of the kind; none for skLineEnd.
  TSynHighlighterAttributes* AttributeOfKind(int kind) const;

  TSynHighlighterAttributes* CommentAttri() const { return FAttributeOfKind[skComment]; }
  TSynHighlighterAttributes* IdentifierAttri() const { return FAttributeOfKind[skIdentifier]; }
  TSynHighlighterAttributes* KeyAttri() const { return FAttributeOfKind[skKey]; }
  TSynHighlighterAttributes* NumberAttri() const { return FAttributeOfKind[skNumber]; }
  TSynHighlighterAttributes* SpaceAttri() const { return FAttributeOfKind[skSpace]; }
  TSynHighlighterAttributes* StringAttri() const { return FAttributeOfKind[skString]; }
  TSynHighlighterAttributes* SymbolAttri() const { return FAttributeOfKind[skSymbol]; }
  TSynHighlighterAttributes* PreprocessorAttri() const { return FAttributeOfKind[skPreprocessor]; }
  TSynHighlighterAttributes* DollarIdentAttri() const { return FAttributeOfKind[skDollarIdent]; }
  TSynHighlighterAttributes* VariableAttri() const { return FAttributeOfKind[skVariable]; }
  TSynHighlighterAttributes* IRCCommandsAttri() const { return FAttributeOfKind[skIRCCommand]; }

  bool DetectPreprocessor() const { return FDetectPreprocessor; }
  // Notifies the editors when the value changes.
  void SetDetectPreprocessor(bool value);

  // The members in ascending order, one byte each. Setting does not notify: the scanner does
  // not use the set, and the editor reads it whenever it looks for word boundaries.
  std::string IdentifierChars() const;
  void SetIdentifierChars(std::string_view chars);

  // Replacing their contents does not notify the editors; SetWordLists does.
  TSynWordList& KeyWords() { return FKeyWords; }
  const TSynWordList& KeyWords() const { return FKeyWords; }
  TSynWordList& IRCCommands() { return FIRCCommands; }
  const TSynWordList& IRCCommands() const { return FIRCCommands; }
  // Replaces both lists and repaints the editors, for a change they must show at once.
  void SetWordLists(const std::vector<std::string>& keyWords,
                    const std::vector<std::string>& ircCommands);

  // 16-bit positions that only the scheme file carries; setting keeps the low 16 bits.
  int Left() const { return FLeft; }
  void SetLeft(int value) { FLeft = static_cast<std::uint16_t>(value); }
  int Top() const { return FTop; }
  void SetTop(int value) { FTop = static_cast<std::uint16_t>(value); }

  const std::string& Name() const { return FName; }
  void SetName(std::string value) { FName = std::move(value); }
  int Tag() const { return FTag; }
  void SetTag(int value) { FTag = value; }
  const std::string& DefaultFilter() const { return FDefaultFilter; }
  void SetDefaultFilter(std::string value) { FDefaultFilter = std::move(value); }

  // Loading a scheme file renames the highlighter to "%s_%d" when this check says one of the
  // program's windows already bears the name read; without a check the name is taken as read.
  void SetNameInUse(std::function<bool(std::string_view)> check) { FNameInUse = std::move(check); }

  // Each record read is applied at once; the first error stops the load and leaves what was
  // applied before it. A file that cannot be read is an error: "Cannot open file %s: REASON".
  void LoadSchemeFromFile(const std::string& fileName);
  // The same, except that a missing file changes nothing: for the scheme file beside the
  // program, which exists only once the user saved a scheme.
  void LoadSchemeFileIfPresent(const std::string& fileName);
  // Replaces the file atomically: a failed save leaves the previous file as it was.
  void SaveSchemeToFile(const std::string& fileName) const;

 private:
  enum class TRule : std::uint8_t {
    LineEnd,
    Space,
    LineFeed,
    CarriageReturn,
    String,
    Hash,
    DollarIdent,
    Variable,
    Symbol,
    Word,
    Number,
    Comment,
    OtherChar,
  };

  TSynHighlighterAttributes* AddAttri(std::string name, TFontStyles style = 0);
  void BuildRuleTable();
  unsigned char At(std::size_t offset) const { return static_cast<unsigned char>(FLine[offset]); }
  void ScanWhile(const std::array<bool, 256>& chars);
  void ScanString();
  void ScanHash();
  void ScanNumber();
  void ScanComment();
  void ScanWord();

  TSynWordList FKeyWords;
  TSynWordList FIRCCommands;
  // Built from the registry of attributes (SynIrcAttributes.h); none for skLineEnd.
  std::array<TSynHighlighterAttributes*, kTokenKindCount> FAttributeOfKind{};
  bool FDetectPreprocessor = false;
  TSynIdentChars FIdentifierChars;
  std::uint16_t FLeft = 0;
  std::uint16_t FTop = 0;
  std::string FName;
  int FTag = 0;
  std::string FDefaultFilter;
  std::function<bool(std::string_view)> FNameInUse;

  std::array<TRule, 256> FRuleTable{};
  std::string FLine;  // the current line, always followed by a NUL
  std::size_t FRun = 0;
  std::size_t FTokenStart = 0;
  TScriptTokenKind FTokenKind = skLineEnd;
  std::uint8_t FRange = kRangeNothingOpen;
};

// The main window's settings for its instance "Syn", applied after construction through the
// same properties the scheme file uses, in the order the scheme file holds them.
void ApplyMainWindowSettings(TSynIrc& syn);

}  // namespace zolt
