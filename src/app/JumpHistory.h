// Back and forward (Alt+Left, Alt+Right) over the jumps of the main window: the places jumped
// from and to, which follow the edits of their scripts, and going back to a place, in its tab or
// in the script's tab opened again.
#pragma once

#include <QObject>
#include <functional>
#include <optional>

#include "PlaceHistory.h"

namespace zolt {

class TScriptTabs;
class TScriptView;

class TJumpHistory : public QObject {
  Q_OBJECT
 public:
  // The tabs must outlive this.
  explicit TJumpHistory(TScriptTabs& tabs);

  // Runs a jump and remembers where the caret was before and after it.
  void RecordJump(const std::function<void()>& jump);
  // Beeps when there is nowhere to go.
  void GoBackOrForward(bool forward);
  // The places in the view's script follow its edits, and its bookmark jumps are remembered.
  void Follow(TScriptView& view);
  // The places are another catalogue's.
  void Clear() { FPlaceHistory.Clear(); }

 private:
  // Where the caret of the current script stands; none without a script.
  std::optional<TPlace> CurrentPlace() const;
  void ShowPlace(const TPlace& place);

  TScriptTabs& FTabs;
  TPlaceHistory FPlaceHistory;
};

}  // namespace zolt
