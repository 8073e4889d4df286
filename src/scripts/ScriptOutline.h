// The definitions of a script, in order, as its kind of script defines them: in remote
// scripts the on, ctcp, raw, alias, menu and dialog blocks and the #groups at brace depth 0;
// in alias files every alias; in popups the top-level items.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ScriptBraces.h"
#include "ScriptCatalogue.h"

namespace zolt {

enum class TDefinitionKind : std::uint8_t { On, Ctcp, Raw, Alias, Menu, Dialog, Group, Item };

// "on", "ctcp", "raw", "alias", "menu", "dialog", "group", "item".
std::string_view DefinitionKindName(TDefinitionKind kind);

// What a line would be if it stood at depth 0, decided by its text alone, so that it can be
// kept with the line and only depth decides the rest.
struct TLineRole {
  enum class TType : std::uint8_t {
    Other,
    Definition,  // of Kind
    GroupEnd,    // "#NAME end"
    Separator,   // a popup's "-": ends the item before it
  };
  TType Type = TType::Other;
  TDefinitionKind Kind = TDefinitionKind::On;

  friend bool operator==(const TLineRole&, const TLineRole&) = default;
};

TLineRole LineRole(TScriptKind scriptKind, std::string_view line);

struct TAliasHead {
  std::string_view Name;
  bool Local = false;  // "alias -l": callable from its own file only
};

// The alias a line defines when it stands at depth 0: in a remote script the word after
// "alias" and its options, in an alias file the first word without its "/".
std::optional<TAliasHead> AliasDefinedBy(TScriptKind scriptKind, std::string_view line);

// The depth at the start of the next line. Definitions only need depth 0 found again, so a
// surplus "}" leaves depth at 0 here (the brace check reports it) instead of hiding every
// definition after it.
int ClampedDepthAfter(int depth, const TLineBraces& line);

struct TOutlineEntry {
  int Line = 0;     // 1-based
  int EndLine = 0;  // the last line of its block, group or popup item; Line for a one-liner
  TDefinitionKind Kind = TDefinitionKind::On;
  std::string Name;  // as the outline shows it: "JOIN #lounge", "ctcp VERSION", "alias sum"

  friend bool operator==(const TOutlineEntry&, const TOutlineEntry&) = default;
};

// Builds an outline from a script's lines given in order with their brace summaries and roles.
class TOutlineBuilder {
 public:
  explicit TOutlineBuilder(TScriptKind scriptKind) : FScriptKind(scriptKind) {}

  // The text is read only when the line defines something.
  void AddLine(std::string_view text, const TLineBraces& braces, TLineRole role);
  std::vector<TOutlineEntry> Finish() &&;

 private:
  void Close(int& openEntry, int endLine);

  TScriptKind FScriptKind;
  std::vector<TOutlineEntry> FEntries;
  int FLine = 0;
  int FDepth = 0;
  int FOpenBlock = -1;  // indexes into FEntries, -1 when none is open
  int FOpenGroup = -1;
  int FOpenItem = -1;
};

std::vector<TOutlineEntry> ScriptOutline(TScriptKind scriptKind,
                                         std::span<const std::string_view> lines);

// The index of the innermost entry whose lines hold line (1-based), or -1 between definitions.
int OutlineEntryAt(const std::vector<TOutlineEntry>& outline, int line);

// For a script known only by its lines (a plain file named on the command line): Remote when
// a line defines something a remote script would, Popup when a line looks like a sub-item or
// separator, else Alias.
TScriptKind GuessScriptKind(std::span<const std::string_view> lines);

}  // namespace zolt
