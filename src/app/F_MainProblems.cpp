// The main window's side of the problems: the editor's marks on the script being edited, F8 and
// Shift+F8 to go from one to the next, the tree's marks on scripts with errors as saved, and the
// problems list in the results window.
#include <QTreeWidgetItem>

#include "CatalogueIndex.h"
#include "EditorProblems.h"
#include "F_Main.h"
#include "ScriptTabs.h"
#include "ScriptTree.h"
#include "ScriptView.h"
#include "WindowStatus.h"
#include "editor/SynEdit.h"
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

void TfrmMain::GoToNextProblem(bool backwards) {
  if (CurrentView() == nullptr) return;
  if (const std::optional<std::string> message = CurrentView()->Problems().GoToNext(backwards)) {
    FStatus->SetActionStatus(DisplayText(*message));
  } else {
    FStatus->SetActionStatus(QStringLiteral("No problems in the script"));
  }
}

void TfrmMain::ShowProblemsList() {
  const TDefinitionIndex* index = FIndex->Index();
  if (index == nullptr) {
    FStatus->SetActionStatus(
        QStringLiteral("The scripts are still being checked; try again in a moment"));
    return;
  }
  HaltScriptGrep();  // the list takes the results window over
  for (const std::unique_ptr<TScriptView>& view : FScriptTabs->Views())
    view->Problems().CheckIfPending();
  std::vector<TGrepHit> rows;
  std::size_t scripts = 0;
  const std::vector<TScriptEntry> entries = FTree->ScriptsInTreeOrder();
  const std::vector<TIndexedScript>& indexed = index->Scripts();
  for (std::size_t i = 0; i < entries.size() && i < indexed.size(); ++i) {
    // An open script as it stands, with its places in the editor; the others as saved, opened
    // on their line.
    const TScriptView* open = FScriptTabs->ViewOf(entries[i].Info);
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

void TfrmMain::OpenProblemOnLine(const TGrepInfo& info) {
  if (FResultsList == TResultsList::Problems && info.CaretPos.Char == 0 && CurrentView() != nullptr)
    CurrentView()->Problems().GoToFirstOnLine(info.CaretPos.Line);
}

}  // namespace zolt
