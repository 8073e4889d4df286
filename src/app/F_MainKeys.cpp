// The main window's keys: what each command of the window's key table does, in the editor
// before the editor's own keys, and anywhere in the window for the keys the tree or the editor
// leave unused.
#include <QKeyEvent>
#include <QTabBar>

#include "F_Main.h"
#include "JumpHistory.h"
#include "ResultsLists.h"
#include "ScriptNavigator.h"
#include "ScriptTabs.h"
#include "ScriptTree.h"
#include "TextFinder.h"
#include "WindowKeys.h"
#include "WindowStatus.h"
#include "editor/SynEdit.h"
#include "editor/SynEditKeys.h"
#include "widgets/HelpViewer.h"

namespace zolt {

void TfrmMain::BuffKeyDown(int& key, Qt::KeyboardModifiers shift) {
  FStatus->RestoreScriptStatus();  // a key is the next action
  // The editor's table is asked first; a key with no window command there is left as it is, and
  // the editor handles it itself.
  if (const std::optional<TWindowCommand> command =
          WindowCommandFor(key, shift, TKeyPlace::Editor)) {
    // Zeroing the key tells the editor it was used, so the editor does not also act on it.
    key = 0;
    RunWindowCommand(*command);
  }
}

// Keys reach here only when the tree or the editor leave them unused; they are looked up in the
// table's window place, not the editor's.
void TfrmMain::keyPressEvent(QKeyEvent* event) {
  const int key = LatinKeyOf(*event);
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (const std::optional<TWindowCommand> command =
          WindowCommandFor(key, event->modifiers(), TKeyPlace::Window)) {
    RunWindowCommand(*command);
  } else if (enter && event->modifiers() == Qt::NoModifier && FTree->hasFocus() &&
             PayloadOf(FTree->currentItem()) != nullptr) {
    // Enter with no modifier on a script node only moves the focus to the editor; on a node
    // without a script, or with a modifier, Enter falls to the base class.
    Buff()->setFocus(Qt::ShortcutFocusReason);
  } else {
    // Keys that are not handled go to QMainWindow and are not accepted here, so they can travel
    // further.
    QMainWindow::keyPressEvent(event);
    return;
  }
  // Both handled branches accept the event, which ends its travel.
  event->accept();
}

// Commands that can fail run through Guarded, which shows the error and lets the window go on; the
// moves, lists, focus and tab commands run directly.
void TfrmMain::RunWindowCommand(TWindowCommand command) {
  using C = TWindowCommand;
  switch (command) {
    case C::Help:
      Guarded([this] { ShowHelpTopic(this, FHelpFile, Buff()->WordAtCursor()); });
      break;
    case C::FindNext:
    case C::FindPrevious:
      Guarded([this, command] { FFinder->RunSearch(false, command == C::FindPrevious); });
      break;
    case C::Find:
    case C::Replace:
      Guarded([this, command] { FFinder->AskSearchOptions(command == C::Replace); });
      break;
    case C::SearchAll:
      Guarded([this] { StartScriptGrep(); });
      break;
    case C::NextResult:
    case C::PreviousResult:
      Guarded([this, command] { FResults->OpenNextResult(command == C::PreviousResult); });
      break;
    case C::GoToDefinition:
      Guarded([this] { FNavigator->GoToDefinitionAt(Buff()->CaretXY()); });
      break;
    case C::ListUses:
      Guarded([this] { FResults->ListUsesAt(Buff()->CaretXY()); });
      break;
    case C::GoToLine:
      Guarded([this] { FNavigator->GoToLine(); });
      break;
    case C::BracePartner:
      FNavigator->GoToBracePartner();
      break;
    case C::Outline:
      FNavigator->ShowOutlineList();
      break;
    case C::NextProblem:
    case C::PreviousProblem:
      FNavigator->GoToNextProblem(command == C::PreviousProblem);
      break;
    case C::ProblemsList:
      FResults->ShowProblemsList();
      break;
    case C::Save:
      Guarded([this] { ConfirmAndSave(); });
      break;
    case C::Open:
      Guarded([this] { OpenMainIni(); });
      break;
    case C::TreeOrEditor:
      // One key toggles the focus: from the tree to the current editor, and from anywhere else to
      // the tree.
      if (FTree->hasFocus()) {
        Buff()->setFocus(Qt::ShortcutFocusReason);
      } else {
        FTree->setFocus(Qt::ShortcutFocusReason);
      }
      break;
    case C::NextTab:
    case C::PreviousTab:
      FScriptTabs->CycleTabs(command == C::PreviousTab);
      break;
    case C::CloseTab:
      // Closes the tab in front, the one the tab bar marks as current.
      FScriptTabs->CloseTab(FScriptTabs->Bar()->currentIndex());
      break;
    case C::Back:
    case C::Forward:
      FHistory->GoBackOrForward(command == C::Forward);
      break;
  }
}

}  // namespace zolt
