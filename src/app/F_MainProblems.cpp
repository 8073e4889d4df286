// F8 and Shift+F8 in the main window: from one problem of the script being edited to the next.
#include "EditorProblems.h"
#include "F_Main.h"
#include "ScriptView.h"
#include "WindowStatus.h"
#include "platform/AnsiCodec.h"

namespace zolt {

void TfrmMain::GoToNextProblem(bool backwards) {
  TScriptView* view = CurrentView();
  if (view == nullptr) return;
  if (const std::optional<std::string> message = view->Problems().GoToNext(backwards)) {
    FStatus->SetActionStatus(DisplayText(*message));
  } else {
    FStatus->SetActionStatus(QStringLiteral("No problems in the script"));
  }
}

}  // namespace zolt
