/*
 * Answers the protocol's document queries by turning a file's parsed scripts into the protocol's
 * JSON. Each query finds the script part and line under the client's position through PlaceInFile.
 * It then asks the script-level code (problem checker, outline, alias uses, completion list, help
 * file) for results in 1-based lines and columns of that part. TFileScripts::RangeOf maps those
 * results back to client ranges. Text taken from a script is turned into the client's UTF-8 with
 * ClientText in the file's encoding. Definition and References read the files they visit through
 * one TFileReader, so several entries of the same file in a row read its scripts once.
 */
#include "LspFeatures.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "LspWorkspace.h"
#include "platform/HelpFile.h"
#include "scripts/AliasUses.h"
#include "scripts/Completion.h"
#include "scripts/ScriptOutline.h"
#include "scripts/ScriptProblems.h"

namespace zolt::lsp {
namespace {

using nlohmann::json;
using TPart = TFileScripts::TPart;

// The "source" of every diagnostic, shown beside its message in the client's problem list.
constexpr std::string_view kSource = "zoltscript";
// More than anyone reads; the client asks again as the word grows.
constexpr std::size_t kMaxCompletionItems = 1000;

// The values are the protocol's SymbolKind codes; only the ones this file produces are named.
enum TSymbolKind {
  skModule = 2,
  skNamespace = 3,
  skField = 8,
  skFunction = 12,
  skObject = 19,
  skStruct = 23,
  skEvent = 24
};
// The protocol's CompletionItemKind codes, for the kinds of candidate the completion list yields.
enum TCompletionItemKind {
  ckText = 1,
  ckMethod = 2,
  ckFunction = 3,
  ckVariable = 6,
  ckKeyword = 14
};
// The protocol's DiagnosticSeverity codes; problems are reported only as errors or warnings.
enum TDiagnosticSeverity { dsError = 1, dsWarning = 2 };

// The file's scripts and the place at the position, or nullopt when it is in none.
struct TPlaceInFile {
  // Held alongside Place so that the scripts Place's part and line views come from stay alive as
  // long as this value.
  std::shared_ptr<const TFileScripts> Scripts;
  TFileScripts::TScriptPlace Place;

  const TPart& Part() const { return *Place.Part; }
  // Place.Line is a 0-based index into the part's own lines, not a line of the file.
  std::string_view Line() const { return Part().Lines()[Place.Line]; }
};

// The scripts of the file are always fetched; the result is empty only when PlaceAt finds no
// script line at the position.
std::optional<TPlaceInFile> PlaceInFile(TLspWorkspace& workspace, const std::string& path,
                                        TPosition position) {
  std::shared_ptr<const TFileScripts> scripts = workspace.ScriptsOfFile(path);
  const std::optional<TFileScripts::TScriptPlace> place = scripts->PlaceAt(position);
  if (!place) return std::nullopt;
  return TPlaceInFile{std::move(scripts), *place};
}

json Location(const std::string& uri, const TRange& range) {
  return {{"uri", uri}, {"range", ToJson(range)}};
}

// The offset of a view into line.
std::size_t OffsetIn(std::string_view line, std::string_view part) {
  // Pointer difference: part must view into line's own characters, as the views that AliasCallAt
  // and AliasDefinedBy return for it do.
  return static_cast<std::size_t>(part.data() - line.data());
}

// on, ctcp and raw heads all show as events; an item falls through to field, as does any kind the
// switch does not list.
int SymbolKindOf(TDefinitionKind kind) {
  switch (kind) {
    case TDefinitionKind::On:
    case TDefinitionKind::Ctcp:
    case TDefinitionKind::Raw:
      return skEvent;
    case TDefinitionKind::Alias:
      return skFunction;
    case TDefinitionKind::Menu:
      return skObject;
    case TDefinitionKind::Dialog:
      return skStruct;
    case TDefinitionKind::Group:
      return skNamespace;
    case TDefinitionKind::Item:
      break;
  }
  return skField;
}

// A script word, and any kind the switch does not list, falls through to plain text.
int CompletionItemKindOf(TCompletionKind kind) {
  switch (kind) {
    case TCompletionKind::Command:
      return ckKeyword;
    case TCompletionKind::Identifier:
      return ckFunction;
    case TCompletionKind::Alias:
      return ckMethod;
    case TCompletionKind::Variable:
      return ckVariable;
    case TCompletionKind::ScriptWord:
      break;
  }
  return ckText;
}

// From the start of the first line's file line to the end of the last line.
TRange LinesRange(const TFileScripts& scripts, const TPart& part, std::size_t first,
                  std::size_t last) {
  const std::size_t lastLength = part.Lines()[last].size();
  TRange range = scripts.RangeOf(part, first, 0, 0);
  range.Start.Character = 0;
  range.End = scripts.RangeOf(part, last, lastLength, lastLength).End;
  return range;
}

// The outline's entries as symbols, each inside the innermost entry whose lines hold it (a
// group holds the definitions between its "#NAME on" and its "#NAME end").
json OutlineSymbols(const TFileScripts& scripts, const TPart& part) {
  const TOutline outline = ScriptOutline(part.Kind, part.Lines());
  std::vector<std::vector<int>> children(static_cast<std::size_t>(outline.Size()));
  std::vector<int> topLevel;
  std::vector<int> open;
  for (int i = 0; i < outline.Size(); ++i) {
    while (!open.empty() && outline.Entry(open.back()).EndLine < outline.Entry(i).Line)
      open.pop_back();
    (open.empty() ? topLevel : children[static_cast<std::size_t>(open.back())]).push_back(i);
    open.push_back(i);
  }
  // The lambda passes itself as self so that it can recurse. Entry lines are 1-based, hence the
  // minus one. The range covers the whole definition through EndLine, and the selection covers
  // only its head line.
  const auto symbol = [&](const auto& self, int i) -> json {
    const TOutlineEntry& entry = outline.Entry(i);
    const auto line = static_cast<std::size_t>(entry.Line - 1);
    json inner = json::array();
    for (const int child : children[static_cast<std::size_t>(i)])
      inner.push_back(self(self, child));
    return {{"name", ClientText(outline.Name(i), scripts.Encoding())},
            {"detail", DefinitionKindName(entry.Kind)},
            {"kind", SymbolKindOf(entry.Kind)},
            {"range",
             ToJson(LinesRange(scripts, part, line, static_cast<std::size_t>(entry.EndLine - 1)))},
            {"selectionRange", ToJson(scripts.RangeOf(part, line, 0, part.Lines()[line].size()))},
            {"children", std::move(inner)}};
  };
  json symbols = json::array();
  for (const int i : topLevel)
    symbols.push_back(symbol(symbol, i));
  return symbols;
}

// The name of the alias called at the place; for references also one that a definition head
// there names.
std::string AliasNameAt(const TPlaceInFile& at, bool orDefined) {
  // A call at the column wins over a definition head on the same line. A head's name counts when
  // the column lies on it or just after its last character. Example: a name at offset 6 of length
  // 3 matches columns 6 to 9.
  const std::string_view line = at.Line();
  if (const std::string_view called = AliasCallAt(line, at.Place.Column); !called.empty())
    return std::string(called);
  if (!orDefined) return {};
  const std::optional<TAliasHead> head = AliasDefinedBy(at.Part().Kind, line);
  if (!head) return {};
  const std::size_t start = OffsetIn(line, head->Name);
  const bool onName = at.Place.Column >= start && at.Place.Column <= start + head->Name.size();
  return onName ? std::string(head->Name) : std::string();
}

// The scripts of one file after another, read once for the scripts of the same file in a row
// (the five popup sections of one file); with a name, only of the files that hold it.
class TFileReader {
 public:
  // With no name, every file is read. With one, ScriptsOfFileHolding may give null for a file that
  // does not hold it, which is why callers check for null.
  explicit TFileReader(TLspWorkspace& workspace, std::string name = {})
      : FWorkspace(workspace), FName(std::move(name)) {}
  const TFileScripts* Of(const std::string& path) {
    // Only the last file is cached. FRead tells the first call apart from a cached empty path.
    if (!FRead || path != FPath) {
      FScripts = FWorkspace.ScriptsOfFileHolding(path, FName);
      FPath = path;
      FRead = true;
    }
    return FScripts.get();
  }

 private:
  TLspWorkspace& FWorkspace;
  std::string FName;
  bool FRead = false;
  std::string FPath;
  std::shared_ptr<const TFileScripts> FScripts;
};

// Index lines are 1-based. A file that gives no scripts or part, or a line beyond the part, adds
// nothing. On an alias head the range covers its name; any other line is covered whole.
void AddDefinitionLocation(TLspWorkspace& workspace, TFileReader& files,
                           const TDefinitionLocation& location, json& locations) {
  const TFileScripts* scripts = files.Of(location.Script.ScriptFile);
  const TPart* part = scripts ? scripts->PartOf(location.Script) : nullptr;
  const auto line = static_cast<std::size_t>(location.Line - 1);
  if (part == nullptr || line >= part->Lines().size()) return;
  const std::string_view text = part->Lines()[line];
  const std::optional<TAliasHead> head = AliasDefinedBy(part->Kind, text);
  const std::size_t start = head ? OffsetIn(text, head->Name) : 0;
  const std::size_t end = head ? start + head->Name.size() : text.size();
  locations.push_back(Location(workspace.UriOf(location.Script.ScriptFile),
                               scripts->RangeOf(*part, line, start, end)));
}

// Use columns are 1-based, and each range spans the name's length from there. The use that is the
// alias's own head is left out unless includeDeclaration is set.
void AddUses(TLspWorkspace& workspace, const TFileScripts& scripts, const TPart& part,
             const std::string& name, bool includeDeclaration, json& locations) {
  for (const TAliasUse& use : AliasUses(part.Kind, part.Lines(), name)) {
    if (use.Definition && !includeDeclaration) continue;
    const auto column = static_cast<std::size_t>(use.Column - 1);
    locations.push_back(Location(workspace.UriOf(part.Script.ScriptFile),
                                 scripts.RangeOf(part, static_cast<std::size_t>(use.Line - 1),
                                                 column, column + name.size())));
  }
}

}  // namespace

json ToJson(TPosition position) {
  return {{"line", position.Line}, {"character", position.Character}};
}

json ToJson(const TRange& range) {
  return {{"start", ToJson(range.Start)}, {"end", ToJson(range.End)}};
}

// Script problems come with 1-based lines and columns and messages in the file's encoding.
// Unencodable-character entries already carry client ranges and UTF-8 messages, so they pass
// through as they are. The document's version is echoed so the client can tell which text the
// diagnostics belong to.
json Diagnostics(TLspWorkspace& workspace, const std::string& uri) {
  const TLspDocument& document = *workspace.Document(uri);
  const std::shared_ptr<const TFileScripts> scripts =
      workspace.ScriptsOfFile(*workspace.PathOf(uri));
  json diagnostics = json::array();
  for (const TPart& part : scripts->Parts()) {
    for (const TScriptProblem& problem : ScriptProblems(part.Kind, part.Lines())) {
      const TRange range = scripts->RangeOf(part, static_cast<std::size_t>(problem.Line - 1),
                                            static_cast<std::size_t>(problem.Column - 1),
                                            static_cast<std::size_t>(problem.EndColumn - 1));
      const bool error = problem.Severity == TScriptProblem::TSeverity::Error;
      diagnostics.push_back({{"range", ToJson(range)},
                             {"severity", error ? dsError : dsWarning},
                             {"source", kSource},
                             {"message", ClientText(problem.Message, scripts->Encoding())}});
    }
  }
  for (const TUnencodable& character : document.Unencodable()) {
    diagnostics.push_back({{"range", ToJson(character.Range)},
                           {"severity", dsError},
                           {"source", kSource},
                           {"message", character.Message}});
  }
  return {{"uri", uri}, {"version", document.Version()}, {"diagnostics", std::move(diagnostics)}};
}

// A file of one part gets its outline at the top level. With several parts, each part becomes a
// module symbol around its own outline. An empty part is skipped, because LinesRange needs a last
// line and size() - 1 would wrap around.
json DocumentSymbols(TLspWorkspace& workspace, const std::string& path) {
  const std::shared_ptr<const TFileScripts> scripts = workspace.ScriptsOfFile(path);
  const std::vector<TPart>& parts = scripts->Parts();
  if (parts.size() == 1) return OutlineSymbols(*scripts, parts.front());
  json sections = json::array();
  for (const TPart& part : parts) {
    if (part.Lines().empty()) continue;
    const TRange range = LinesRange(*scripts, part, 0, part.Lines().size() - 1);
    sections.push_back({{"name", ClientText(part.Script.SectionName, scripts->Encoding())},
                        {"detail", "section"},
                        {"kind", skModule},
                        {"range", ToJson(range)},
                        {"selectionRange", ToJson(range)},
                        {"children", OutlineSymbols(*scripts, part)}});
  }
  return sections;
}

// Only a call at the position counts here, not a head. With no name the result is null; with a
// name that the index does not find, it is an empty array.
json Definition(TLspWorkspace& workspace, const std::string& path, TPosition position) {
  const std::optional<TPlaceInFile> at = PlaceInFile(workspace, path, position);
  const std::string name = at ? AliasNameAt(*at, false) : std::string();
  if (name.empty()) return nullptr;
  TFileReader files(workspace);
  json locations = json::array();
  for (const TDefinitionLocation& location : workspace.Index().Find(name))
    AddDefinitionLocation(workspace, files, location, locations);
  return locations;
}

// A definition head counts as well as a call. Passing the name to the reader lets it skip files
// that do not hold it. Catalogue scripts come first in catalogue order, then every part of open
// files outside the catalogue.
json References(TLspWorkspace& workspace, const std::string& path, TPosition position,
                bool includeDeclaration) {
  const std::optional<TPlaceInFile> at = PlaceInFile(workspace, path, position);
  const std::string name = at ? AliasNameAt(*at, true) : std::string();
  if (name.empty()) return nullptr;
  TFileReader files(workspace, name);
  json locations = json::array();
  for (const TScriptNodeInfo& script : workspace.Catalogue()) {
    const TFileScripts* scripts = files.Of(script.ScriptFile);
    if (const TPart* part = scripts ? scripts->PartOf(script) : nullptr)
      AddUses(workspace, *scripts, *part, name, includeDeclaration, locations);
  }
  for (const std::string& file : workspace.OpenFilesOutsideCatalogue()) {
    const TFileScripts* scripts = files.Of(file);
    if (scripts == nullptr) continue;
    for (const TPart& part : scripts->Parts())
      AddUses(workspace, *scripts, part, name, includeDeclaration, locations);
  }
  return locations;
}

json Completion(TLspWorkspace& workspace, const TLspEnvironment& environment,
                const std::string& path, TPosition position) {
  json result = {{"isIncomplete", false}, {"items", json::array()}};
  const std::optional<TPlaceInFile> at = PlaceInFile(workspace, path, position);
  // Off any script line the answer is an empty, complete list.
  if (!at) return result;
  const TTextEncoding encoding = at->Scripts->Encoding();
  const TTypedWord typed = TypedWordAt(at->Line(), at->Place.Column, encoding);
  const std::span<const std::string_view> lines = at->Part().Lines();
  const std::vector<std::string> scriptLines(lines.begin(), lines.end());
  TCompletionSources sources;
  sources.BuiltIn = environment.BuiltInWords;
  sources.Index = &workspace.Index();
  sources.EditedScript = &at->Part().Script;
  sources.ScriptLines = scriptLines;
  sources.ScriptEncoding = encoding;
  sources.TypedLine = static_cast<int>(at->Place.Line);
  sources.TypedStart = typed.Start;
  const TCompletionList list(sources, typed.Text);
  // Each item's edit replaces the typed word, from its start up to the caret, with the candidate.
  const json range =
      ToJson(at->Scripts->RangeOf(at->Part(), at->Place.Line, typed.Start, at->Place.Column));
  json& items = result["items"];
  const std::size_t shown = std::min(list.MatchCount(), kMaxCompletionItems);
  for (std::size_t i = 0; i < shown; ++i) {
    const TCompletionCandidate& candidate = list.Match(i);
    // As the editor shows them: in the edited file's encoding, wherever they come from.
    const std::string word = ClientText(candidate.Word, encoding);
    // The position zero-padded to six digits keeps the list's own order under the client's string
    // sort: 7 gives "000007", which sorts before "000010". The cap of 1000 keeps indexes well
    // within six digits.
    char order[24];
    std::snprintf(order, sizeof order, "%06zu", i);
    items.push_back(
        {{"label", word},
         {"kind", CompletionItemKindOf(candidate.Kind)},
         {"detail", candidate.Title.empty() ? std::string(CompletionKindName(candidate.Kind))
                                            : candidate.Title},
         {"sortText", order},
         {"textEdit", {{"range", range}, {"newText", word}}}});
  }
  // Set when matches were cut off, so the client asks again as the typed word grows.
  result["isIncomplete"] = list.MatchCount() > shown;
  return result;
}

json Hover(TLspWorkspace& workspace, const TLspEnvironment& environment, const std::string& path,
           TPosition position) {
  const std::optional<TPlaceInFile> at = PlaceInFile(workspace, path, position);
  if (!at || environment.Help == nullptr) return nullptr;
  const std::string_view line = at->Line();
  // WordChars is indexed by byte, so in UTF-8 each byte of a multibyte character is tested on its
  // own.
  const auto isWordChar = [&](char c) {
    return environment.WordChars[static_cast<unsigned char>(c)];
  };
  std::size_t start = at->Place.Column;
  std::size_t end = at->Place.Column;
  // The word grows both ways from the caret. When start equals end, the caret touches no word
  // character and there is no hover.
  while (start > 0 && isWordChar(line[start - 1]))
    --start;
  while (end < line.size() && isWordChar(line[end]))
    ++end;
  if (start == end) return nullptr;
  // The word is looked up as UTF-8. The hover range is given in the line's byte columns, which
  // RangeOf maps to client units.
  const std::optional<std::size_t> topic = environment.Help->FindTopicOfCaretWord(
      ClientText(line.substr(start, end - start), at->Scripts->Encoding()));
  if (!topic) return nullptr;
  return {{"contents", {{"kind", "markdown"}, {"value", environment.Help->TopicMarkdown(*topic)}}},
          {"range", ToJson(at->Scripts->RangeOf(at->Part(), at->Place.Line, start, end))}};
}

}  // namespace zolt::lsp
