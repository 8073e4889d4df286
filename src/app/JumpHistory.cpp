/*
 * Records the caret's place around each jump in the main window and replays those places back or
 * forward. RecordJump samples the current place before and after the jump and passes both to the
 * place history. GoBackOrForward asks the history for the neighbouring place, handing it the
 * caret's present place, and shows it through the tabs. Follow makes a view's edits shift the
 * stored places and records its bookmark jumps as well.
 */
#include "JumpHistory.h"

#include <QApplication>

#include "ScriptTabs.h"
#include "ScriptView.h"
#include "editor/SynEdit.h"

namespace zolt {

TJumpHistory::TJumpHistory(TScriptTabs& tabs) : FTabs(tabs) {}

void TJumpHistory::RecordJump(const std::function<void()>& jump) {
  const std::optional<TPlace> from = CurrentPlace();
  jump();
  // A jump that leaves the caret where it was, or leaves no script open, records nothing.
  if (const std::optional<TPlace> to = CurrentPlace(); to && to != from)
    FPlaceHistory.Jumped(from, *to);
}

void TJumpHistory::GoBackOrForward(bool forward) {
  const std::optional<TPlace> here = CurrentPlace();
  const std::optional<TPlace> place =
      forward ? FPlaceHistory.Forward(here) : FPlaceHistory.Back(here);
  if (!place) {
    QApplication::beep();
    return;
  }
  ShowPlace(*place);
}

std::optional<TPlace> TJumpHistory::CurrentPlace() const {
  const TScriptView* view = FTabs.CurrentView();
  if (view == nullptr) return std::nullopt;
  return TPlace{view->Script(), view->Editor()->CaretXY()};
}

void TJumpHistory::ShowPlace(const TPlace& place) {
  if (FTabs.OpenScript(place.Script) == nullptr) return;
  TSynEdit* editor = FTabs.Editor();
  const int top = editor->TopLine();
  editor->SetCaretXY(place.Caret);  // opens the folds that hide it
  // A place that was out of sight comes to the middle, as a jump there put it.
  if (editor->TopLine() != top)
    editor->SetTopLine(editor->CaretXY().Line - editor->LinesInWindow() / 2);
  editor->setFocus();
}

void TJumpHistory::Follow(TScriptView& view) {
  view.FollowPlaces(FPlaceHistory);
  TScriptView* held = &view;
  // The signal carries the caret before the bookmark jump; the place after it is wherever the
  // caret stands when the signal arrives.
  connect(view.Editor(), &TSynEdit::jumpedToBookmark, this, [this, held](TBufferCoord from) {
    FPlaceHistory.Jumped(TPlace{held->Script(), from},
                         TPlace{held->Script(), held->Editor()->CaretXY()});
  });
}

}  // namespace zolt
