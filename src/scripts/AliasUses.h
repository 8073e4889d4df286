// Where a script names an alias: the calls (a command word, "/name", "$name" and "$name(...)",
// read as AliasCallAt reads a word) and the definition heads. Comment lines, "%name" and longer
// names ("$namex") name nothing. For finding every use of an alias.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "ScriptCatalogue.h"

namespace zolt {

struct TAliasUse {
  int Line = 0;    // 1-based
  int Column = 0;  // 1-based, the name's first character (after its "/" or "$")
  bool Definition = false;

  friend bool operator==(const TAliasUse&, const TAliasUse&) = default;
};

// The uses of the alias name (letter case ignored) in line order; none in the users and
// variables files, which are data.
std::vector<TAliasUse> AliasUses(TScriptKind kind, std::span<const std::string_view> lines,
                                 std::string_view name);

// The alias the word at offset (0-based) of a line names: on a line that defines an alias (at
// depth 0), up to the end of the head's name, the one the head defines; elsewhere the one it
// calls, as AliasCallAt reads it. Empty for none.
std::string_view AliasNameAt(TScriptKind kind, std::string_view line, std::size_t offset,
                             bool definesAlias);

// Whether text holds name anywhere, letter case ignored: a quick look that tells a file without
// any use of the name.
bool HoldsIgnoringCase(std::string_view text, std::string_view name);

}  // namespace zolt
