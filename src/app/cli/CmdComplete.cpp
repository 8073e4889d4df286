// "zoltscript complete": the completion list's candidates for a typed word, from the same
// sources as the editor's popup: the help file and the scheme file beside the executable, and
// with --main the catalogue's aliases and variables.
#include <atomic>
#include <optional>

#include "Commands.h"
#include "EditorWords.h"
#include "scripts/Completion.h"
#include "scripts/DefinitionIndex.h"

namespace zolt::cli {
namespace {

int Complete(const Arguments& args) {
  args.ExpectOperands(1, 1);
  const TEditorWords words;

  std::optional<TDefinitionIndex> index;
  if (const std::string* mainIni = args.Value("--main")) {
    const std::atomic<bool> never{false};
    index = TDefinitionIndex::Build(ScriptsInTreeOrder(ReadMainIniCatalogue(*mainIni)), never);
    WarnUnreadable(*index);
  }
  TCompletionSources sources;
  sources.BuiltIn = words.BuiltIn;
  sources.Index = index ? &*index : nullptr;
  const TCompletionList list(sources, args.Operands()[0]);
  std::string out;
  for (std::size_t i = 0; i < list.MatchCount(); ++i) {
    const TCompletionCandidate& candidate = list.Match(i);
    out.append(candidate.Word).append("\t").append(CompletionKindName(candidate.Kind)).append("\n");
  }
  WriteOut(out);
  return 0;
}

}  // namespace

const Command kCompleteCommand = {
    "complete",
    "complete [--main MAIN_INI] PREFIX  the completion list's candidates for PREFIX\n"
    "One line per candidate, in the list's order: WORD<TAB>KIND, KIND one of command,\n"
    "identifier, alias, variable. First the words that start with PREFIX, then those that\n"
    "contain it, letter case ignored. PREFIX's first character asks for a form: \"/\" commands\n"
    "and aliases written with \"/\", \"$\" identifiers and aliases as \"$name\", \"%\" variables;\n"
    "any other PREFIX gets commands and aliases without \"/\". The words come from the help file\n"
    "and the highlighter's word lists (the scheme file beside the executable); with --main\n"
    "also the aliases and variables of the catalogue of MAIN_INI.",
    Complete,
    {},
    {"--main"}};

}  // namespace zolt::cli
