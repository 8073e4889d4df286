// The main window's side of back and forward (Alt+Left, Alt+Right): the jumps it remembers, and
// going back to a place, in its tab or in the script's tab opened again.
#include <QApplication>

#include "F_Main.h"
#include "ScriptTabs.h"
#include "ScriptView.h"
#include "editor/SynEdit.h"

namespace zolt {

void TfrmMain::RecordJump(const std::function<void()>& jump) {
  const std::optional<TPlace> from = CurrentPlace();
  jump();
  if (const std::optional<TPlace> to = CurrentPlace(); to && to != from)
    FPlaceHistory.Jumped(from, *to);
}

void TfrmMain::GoBackOrForward(bool forward) {
  const std::optional<TPlace> here = CurrentPlace();
  const std::optional<TPlace> place =
      forward ? FPlaceHistory.Forward(here) : FPlaceHistory.Back(here);
  if (!place) {
    QApplication::beep();
    return;
  }
  ShowPlace(*place);
}

std::optional<TPlace> TfrmMain::CurrentPlace() const {
  if (CurrentView() == nullptr) return std::nullopt;
  return TPlace{CurrentView()->Script(), CurrentView()->Editor()->CaretXY()};
}

void TfrmMain::ShowPlace(const TPlace& place) {
  if (FScriptTabs->OpenScript(place.Script) == nullptr) return;
  TSynEdit* editor = Buff();
  const int top = editor->TopLine();
  editor->SetCaretXY(place.Caret);  // opens the folds that hide it
  // A place that was out of sight comes to the middle, as a jump there put it.
  if (editor->TopLine() != top)
    editor->SetTopLine(editor->CaretXY().Line - editor->LinesInWindow() / 2);
  editor->setFocus();
}

void TfrmMain::WireHistory(TScriptView& view) {
  view.FollowPlaces(FPlaceHistory);
  TScriptView* held = &view;
  connect(view.Editor(), &TSynEdit::jumpedToBookmark, this, [this, held](TBufferCoord from) {
    FPlaceHistory.Jumped(TPlace{held->Script(), from},
                         TPlace{held->Script(), held->Editor()->CaretXY()});
  });
}

}  // namespace zolt
