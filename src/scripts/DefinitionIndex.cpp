#include "DefinitionIndex.h"

#include <algorithm>
#include <unordered_set>

#include "ScriptBraces.h"
#include "ScriptCatalogue.h"
#include "ScriptOutline.h"
#include "ScriptProblems.h"
#include "ScriptText.h"
#include "ScriptWords.h"
#include "platform/AnsiBytes.h"

namespace zolt {
namespace {

// Names compared without letter case, each kept once as first written, in the order added.
class TNameList {
 public:
  void Add(std::string_view name) {
    if (name.empty()) return;
    if (FSeen.insert(AnsiLowerCased(name)).second) FNames.emplace_back(name);
  }
  std::vector<std::string> Take() && { return std::move(FNames); }

 private:
  std::unordered_set<std::string> FSeen;
  std::vector<std::string> FNames;
};

// The "%name" a text starts with, up to where the name stops; empty for none, and for a name
// made up at run time ("%seen.$nick"), which completion cannot offer.
std::string_view VariableNameAt(std::string_view text) {
  if (text.size() < 2 || text.front() != '%') return {};
  constexpr std::string_view kNameEnds = " \t,|(){}=";
  std::size_t end = 1;
  for (; end < text.size() && kNameEnds.find(text[end]) == std::string_view::npos; ++end) {
    if (text[end] == '$' || text[end] == '%' || text[end] == '[') return {};
  }
  return end > 1 ? text.substr(0, end) : std::string_view();
}

// The variables a script assigns. "var" declares a name local to the call it runs in, and set,
// inc and dec of that name later in the same definition change the local one: those names are
// the script's own. Every other assignment is of a global variable.
class TAssignedVariables {
 public:
  // A line at depth 0 is a definition, or starts one, with locals of its own.
  void StartDefinition() { FDeclaredHere.clear(); }
  void Assign(std::string_view name, bool declaresLocal) {
    if (name.empty()) return;
    if (declaresLocal) {
      FDeclaredHere.push_back(name);
    } else if (std::none_of(
                   FDeclaredHere.begin(), FDeclaredHere.end(),
                   [name](std::string_view local) { return EqualIgnoringAnsiCase(local, name); })) {
      Globals.Add(name);
      return;
    }
    Locals.Add(name);
  }

  TNameList Globals;
  TNameList Locals;

 private:
  std::vector<std::string_view> FDeclaredHere;  // few per definition: a list is quickest
};

// "var %a = 1, %b = 2": the names that start the items after the first, split at the commas
// that stand outside parentheses.
void CollectVarItems(std::string_view rest, TAssignedVariables& variables) {
  int depth = 0;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '(') {
      ++depth;
    } else if (rest[i] == ')') {
      depth = std::max(0, depth - 1);
    } else if (rest[i] == ',' && depth == 0) {
      variables.Assign(VariableNameAt(TrimBlanks(rest.substr(i + 1))), true);
    }
  }
}

// set, var, inc and dec assign the variable after their options, wherever they stand in the
// command ("if (%x) inc %count", "{ set %a 1 }").
void CollectFromCommand(std::string_view command, TAssignedVariables& variables) {
  TWordReader words(command);
  for (std::string_view word = words.Next(); !word.empty(); word = words.Next()) {
    if (word.front() == '/') word.remove_prefix(1);
    const bool isVar = EqualIgnoringAsciiCase(word, "var");
    if (isVar || EqualIgnoringAsciiCase(word, "set") || EqualIgnoringAsciiCase(word, "inc") ||
        EqualIgnoringAsciiCase(word, "dec")) {
      variables.Assign(VariableNameAt(words.NextAfterOptions()), isVar);
      if (isVar) CollectVarItems(words.Rest(), variables);
    }
  }
}

void CollectAssignedVariables(std::string_view line, TAssignedVariables& variables) {
  if (line.find('%') == std::string_view::npos || IsCommentLine(line)) return;
  for (std::size_t start = 0; start <= line.size();) {
    std::size_t bar = line.find('|', start);
    if (bar == std::string_view::npos) bar = line.size();
    const std::string_view command = line.substr(start, bar - start);
    if (command.find('%') != std::string_view::npos) CollectFromCommand(command, variables);
    start = bar + 1;
  }
}

// The aliases at depth 0 and the variables assigned anywhere, in one pass.
void IndexCode(TScriptKind kind, std::span<const std::string_view> lines, TIndexedScript& indexed,
               TAssignedVariables& variables) {
  int depth = 0;
  int lineNo = 0;
  for (const std::string_view line : lines) {
    ++lineNo;
    const TLineBraces braces = ScanLineBraces(line);
    if (depth == 0) {
      variables.StartDefinition();
      if (const auto head = AliasDefinedBy(kind, line))
        indexed.Aliases.push_back(
            {lineNo, std::string(head->Name), std::string(line), head->Local});
    }
    CollectAssignedVariables(line, variables);
    depth = ClampedDepthAfter(depth, braces);
  }
}

// What may stand in an alias's name where it is called: anything but blanks and the
// characters that separate words, commands and arguments.
constexpr bool IsNameChar(char c) {
  constexpr std::string_view kSeparators = "(){}|,$%/;=[]:\"";
  return c != '\0' && !IsBlank(c) && kSeparators.find(c) == std::string_view::npos;
}

}  // namespace

TIndexedScript IndexScriptLines(const TScriptNodeInfo& script,
                                std::span<const std::string_view> lines) {
  TIndexedScript indexed;
  indexed.Script = script;
  TAssignedVariables variables;
  const TScriptKind kind = ScriptKindOfSection(script.SectionName);
  switch (kind) {
    case TScriptKind::Users:
      break;
    case TScriptKind::Variables:
      for (const std::string_view line : lines)
        variables.Globals.Add(VariableNameAt(TWordReader(line).Next()));
      break;
    case TScriptKind::Remote:
    case TScriptKind::Alias:
    case TScriptKind::Popup:
      IndexCode(kind, lines, indexed, variables);
      break;
  }
  indexed.Variables = std::move(variables.Globals).Take();
  indexed.LocalVariables = std::move(variables.Locals).Take();
  indexed.Problems = ScriptProblems(kind, lines);
  return indexed;
}

TIndexedScript IndexScript(const TScriptNodeInfo& script) {
  const TScriptText text(script);
  TIndexedScript indexed = IndexScriptLines(script, text.Lines());
  indexed.ReadError = text.ReadError();
  return indexed;
}

std::optional<TDefinitionIndex> TDefinitionIndex::Build(const std::vector<TScriptNodeInfo>& scripts,
                                                        const std::atomic<bool>& stop) {
  std::vector<TIndexedScript> indexed;
  indexed.reserve(scripts.size());
  for (const TScriptNodeInfo& script : scripts) {
    if (stop) return std::nullopt;
    indexed.push_back(IndexScript(script));
  }
  return TDefinitionIndex(std::move(indexed));
}

void TDefinitionIndex::Update(TIndexedScript script) {
  for (TIndexedScript& held : FScripts) {
    if (held.Script == script.Script) held = script;
  }
}

std::vector<TDefinitionLocation> TDefinitionIndex::Find(std::string_view name) const {
  std::vector<TDefinitionLocation> found;
  for (const TIndexedScript& script : FScripts) {
    for (const TAliasDefinition& alias : script.Aliases) {
      if (EqualIgnoringAnsiCase(alias.Name, name))
        found.push_back({script.Script, alias.Line, alias.Text, alias.Local});
    }
  }
  return found;
}

std::vector<TDefinitionLocation> TDefinitionIndex::FindFrom(std::string_view name,
                                                            std::string_view callerFile) const {
  std::vector<TDefinitionLocation> found = Find(name);
  std::stable_partition(found.begin(), found.end(), [callerFile](const TDefinitionLocation& at) {
    return !at.Local || at.Script.ScriptFile == callerFile;
  });
  return found;
}

std::vector<std::string> TDefinitionIndex::AliasNames() const {
  TNameList names;
  for (const TIndexedScript& script : FScripts) {
    for (const TAliasDefinition& alias : script.Aliases)
      names.Add(alias.Name);
  }
  return std::move(names).Take();
}

std::vector<std::string> TDefinitionIndex::VariableNames() const {
  TNameList names;
  for (const TIndexedScript& script : FScripts) {
    for (const std::string& variable : script.Variables)
      names.Add(variable);
  }
  return std::move(names).Take();
}

std::string_view AliasCallAt(std::string_view line, std::size_t offset) {
  if (offset > line.size() || IsCommentLine(line)) return {};
  std::size_t start = offset;
  std::size_t end = offset;
  while (start > 0 && IsNameChar(line[start - 1]))
    --start;
  while (end < line.size() && IsNameChar(line[end]))
    ++end;
  if (start == end) return {};
  const std::string_view name = line.substr(start, end - start);
  if (start > 0 && line[start - 1] == '$') return name;
  // "/name" wherever the "/" starts a word ("dir/file" is no call); a bare name only where a
  // command starts.
  if (start > 0 && line[start - 1] == '/') {
    const bool slashStartsWord = start == 1 || !IsNameChar(line[start - 2]);
    return slashStartsWord ? name : std::string_view();
  }
  std::size_t before = start;
  while (before > 0 && IsBlank(line[before - 1]))
    --before;
  if (before == 0 || line[before - 1] == '|' || line[before - 1] == '{') return name;
  return {};
}

}  // namespace zolt
