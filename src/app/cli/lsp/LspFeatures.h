// The language server's answers about scripts, each worked out by the display-free code the
// editor uses (problem checker, outline, definition index, completion list, help file) and
// given as the protocol's JSON. Positions are those of the files as they lie on disk, in UTF-16
// units of their characters: in an INI-layout file a script line's place is after its "nN=".
// Texts taken from a script (names, words) are read in its file's encoding.
#pragma once

#include <bitset>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>

#include "LspDocument.h"

namespace zolt {
class HelpFile;
struct TCompletionWord;
}  // namespace zolt

namespace zolt::lsp {

class TLspWorkspace;

// What the editor reads at its start: the help file, the completion list's own words and the
// highlighter's word characters (what F1 takes as the word at the caret).
struct TLspEnvironment {
  const HelpFile* Help = nullptr;
  std::span<const TCompletionWord> BuiltInWords;
  std::bitset<256> WordChars;
};

// The params of textDocument/publishDiagnostics for an open document: its scripts' problems,
// and in a Windows-1252 document every character that Windows-1252 cannot hold.
nlohmann::json Diagnostics(TLspWorkspace& workspace, const std::string& uri);

// DocumentSymbol[]: the outline; in a file of several scripts one symbol per section.
nlohmann::json DocumentSymbols(TLspWorkspace& workspace, const std::string& path);

// Location[] of the alias called at the position, in tree order, then in open documents
// outside the catalogue; null where no alias is called.
nlohmann::json Definition(TLspWorkspace& workspace, const std::string& path, TPosition position);

// Location[] of every call of the alias called or defined at the position, in the same order.
nlohmann::json References(TLspWorkspace& workspace, const std::string& path, TPosition position,
                          bool includeDeclaration);

// CompletionList: the editor's candidates for the word that ends at the position.
nlohmann::json Completion(TLspWorkspace& workspace, const TLspEnvironment& environment,
                          const std::string& path, TPosition position);

// Hover: the help topic of the word at the position, as Markdown; null for none.
nlohmann::json Hover(TLspWorkspace& workspace, const TLspEnvironment& environment,
                     const std::string& path, TPosition position);

nlohmann::json ToJson(TPosition position);
nlohmann::json ToJson(const TRange& range);

}  // namespace zolt::lsp
