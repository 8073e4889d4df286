// The problems list in the results window: every problem of the catalogue, the open scripts'
// as they stand, the others' as saved.
#include "ResultsLists.h"

#include "CatalogueIndex.h"
#include "EditorProblems.h"
#include "ScriptTabs.h"
#include "ScriptTree.h"
#include "ScriptView.h"
#include "WindowStatus.h"
#include "grep/D_GrepResults.h"
#include "platform/AnsiCodec.h"
#include "scripts/DefinitionIndex.h"

namespace zolt {
namespace {

// "error: unmatched }", with its severity marked as a search marks its match.
TGrepHit ProblemRow(const TScriptEntry& script, std::size_t index, const TScriptProblem& problem,
                    int column) {
  const std::string_view severity = SeverityName(problem.Severity);
  TGrepHit row;
  row.Info = {script.Info.ScriptFile, {column, problem.Line}, script.Info.SectionName};
  row.Line = std::string(severity).append(": ").append(problem.Message);
  row.ScriptText = script.Text;
  row.Script = index;
  row.MatchLength = static_cast<int>(severity.size());
  return row;
}

std::string ProblemsCaption(std::size_t problems, std::size_t scripts) {
  if (problems == 0) return "No problems";
  return std::to_string(problems) + (problems == 1 ? " problem in " : " problems in ") +
         std::to_string(scripts) + (scripts == 1 ? " script" : " scripts");
}

}  // namespace

void TResultsLists::ShowProblemsList() {
  const TDefinitionIndex* index = FContext.Index.Index();
  if (index == nullptr) {
    FContext.Status.SetActionStatus(
        QStringLiteral("The scripts are still being checked; try again in a moment"));
    return;
  }
  Halt();  // the list takes the results window over
  for (const std::unique_ptr<TScriptView>& view : FContext.Tabs.Views())
    view->Problems().CheckIfPending();
  std::vector<TGrepHit> rows;
  std::size_t scripts = 0;
  const std::vector<TScriptEntry> entries = FContext.Tree.ScriptsInTreeOrder();
  const std::vector<TIndexedScript>& indexed = index->Scripts();
  for (std::size_t i = 0; i < entries.size() && i < indexed.size(); ++i) {
    // An open script as it stands, with its places in the editor; the others as saved, opened
    // on their line.
    const TScriptView* open = FContext.Tabs.ViewOf(entries[i].Info);
    const bool edited = open != nullptr;
    const std::vector<TScriptProblem>& problems =
        edited ? open->Problems().Problems() : indexed[i].Problems;
    for (const TScriptProblem& problem : problems)
      rows.push_back(ProblemRow(entries[i], i, problem, edited ? problem.Column : 0));
    scripts += problems.empty() ? 0 : 1;
  }
  FGrepResults->ShowList(rows, ProblemsCaption(rows.size(), scripts));
  FResultsList = TResultsList::Problems;
  FGrepResults->show();
}

void TResultsLists::OpenProblemOnLine(const TGrepInfo& info) {
  TScriptView* view = FContext.Tabs.CurrentView();
  if (FResultsList == TResultsList::Problems && info.CaretPos.Char == 0 && view != nullptr)
    view->Problems().GoToFirstOnLine(info.CaretPos.Line);
}

}  // namespace zolt
