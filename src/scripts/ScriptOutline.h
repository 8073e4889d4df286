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

// The kind of definition a remote script's keyword starts ("on", "ctcp", "raw", "alias",
// "menu", "dialog", letter case ignored), whatever follows it.
std::optional<TDefinitionKind> RemoteKeywordKind(std::string_view word);

// How many ":"-separated fields a definition's head after its keyword has ("1:JOIN:#a:{" has
// 4); a ":" inside parentheses separates nothing.
int HeadFieldCount(std::string_view head);

struct TAliasHead {
  std::string_view Name;
  bool Local = false;  // "alias -l": callable from its own file only
};

// The alias a line defines when it stands at depth 0: in a remote script the word after
// "alias" and its switch "-l", in an alias file the first word without its "/".
std::optional<TAliasHead> AliasDefinedBy(TScriptKind scriptKind, std::string_view line);

// The depth at the start of the next line. Definitions only need depth 0 found again, so a
// surplus "}" leaves depth at 0 here (the brace check reports it) instead of hiding every
// definition after it.
constexpr int ClampedDepthAfter(int depth, const TLineBraces& line) {
  return depth + line.MinPrefix < 0 ? line.MaxSuffix() : depth + line.Delta;
}

struct TOutlineEntry {
  int Line = 0;     // 1-based
  int EndLine = 0;  // the last line of its block, group or popup item; Line for a one-liner
  TDefinitionKind Kind = TDefinitionKind::On;

  friend bool operator==(const TOutlineEntry&, const TOutlineEntry&) = default;
};

// A script's definitions in line order, with the names the outline shows ("JOIN #lounge",
// "ctcp VERSION", "alias sum"). The names share one buffer: an outline of thousands of
// definitions is rebuilt after edits, and one allocation per name would cost more than the
// rest of the work.
class TOutline {
 public:
  int Size() const { return static_cast<int>(FEntries.size()); }
  bool Empty() const { return FEntries.empty(); }
  const TOutlineEntry& Entry(int index) const { return FEntries[static_cast<std::size_t>(index)]; }
  std::string_view Name(int index) const;

  // The index of the innermost entry whose lines hold line (1-based), or -1 between
  // definitions.
  int EntryAt(int line) const;

  friend bool operator==(const TOutline&, const TOutline&) = default;

 private:
  friend class TOutlineBuilder;

  std::vector<TOutlineEntry> FEntries;
  std::vector<std::size_t> FNameEnds;  // name i runs from FNameEnds[i - 1] (or 0) to here
  std::string FNames;
};

// Builds an outline from a script's lines given in order with their brace summaries and roles.
class TOutlineBuilder {
 public:
  // expectedEntries: room to reserve, e.g. the number of lines whose role is a definition.
  explicit TOutlineBuilder(TScriptKind scriptKind, std::size_t expectedEntries = 0);

  // textOf() gives the line's text; it is called only for a line that defines something, so
  // the lines in between are passed over by their summaries.
  template <typename TTextOf>
  void AddLine(const TLineBraces& braces, TLineRole role, const TTextOf& textOf) {
    ++FLine;
    if (FDepth == 0 && role.Type != TLineRole::TType::Other) AddTopLevelLine(role, textOf());
    FDepth = ClampedDepthAfter(FDepth, braces);
    // A block ends where depth comes back to 0; a popup item runs to the next top-level line.
    if (FDepth == 0) Close(FOpenBlock, FLine);
  }
  TOutline Finish() &&;

 private:
  void AddTopLevelLine(TLineRole role, std::string_view text);
  void Close(int& openEntry, int endLine) {
    if (openEntry < 0) return;
    FOutline.FEntries[static_cast<std::size_t>(openEntry)].EndLine = endLine;
    openEntry = -1;
  }

  TScriptKind FScriptKind;
  TOutline FOutline;
  int FLine = 0;
  int FDepth = 0;
  int FOpenBlock = -1;  // indexes of open entries, -1 when none is open
  int FOpenGroup = -1;
  int FOpenItem = -1;
};

TOutline ScriptOutline(TScriptKind scriptKind, std::span<const std::string_view> lines);

// For a script known only by its lines (a plain file named on the command line): Remote when
// a line defines something a remote script would, Popup when a line at depth 0 looks like a
// sub-item or separator, else Alias.
TScriptKind GuessScriptKind(std::span<const std::string_view> lines);

}  // namespace zolt
