/*
 * Keeps a deque of at most kMaxPlaces places with FCurrent marking the one last shown. Each call
 * that moves through it first folds the caret's present place in through TakeHere. Line edits
 * reported by a follower shift the stored places of that script.
 */
#include "PlaceHistory.h"

#include <utility>

namespace zolt {

void TPlaceHistory::Jumped(const std::optional<TPlace>& from, const TPlace& to) {
  // Going back then jumping drops the abandoned way forward: with places A B C and FCurrent 0, B
  // and C are erased.
  if (!FPlaces.empty()) FPlaces.erase(FPlaces.begin() + FCurrent + 1, FPlaces.end());
  TakeHere(from);
  // A jump to the place already last in the list adds no duplicate.
  if (FPlaces.empty() || FPlaces.back() != to) FPlaces.push_back(to);
  FCurrent = FPlaces.size() - 1;
  Trim();
}

std::optional<TPlace> TPlaceHistory::Back(const std::optional<TPlace>& here) {
  if (FPlaces.empty()) return std::nullopt;
  TakeHere(here);
  // TakeHere may have inserted the present place, which moves FCurrent, so the end test comes
  // after it.
  if (FCurrent == 0) return std::nullopt;
  return FPlaces[--FCurrent];
}

std::optional<TPlace> TPlaceHistory::Forward(const std::optional<TPlace>& here) {
  if (FPlaces.empty()) return std::nullopt;
  TakeHere(here);
  if (FCurrent + 1 >= FPlaces.size()) return std::nullopt;
  return FPlaces[++FCurrent];
}

void TPlaceHistory::TakeHere(const std::optional<TPlace>& here) {
  if (!here) return;
  if (FPlaces.empty()) {
    FPlaces.push_back(*here);
    FCurrent = 0;
  } else if (FPlaces[FCurrent].Script == here->Script) {
    // Same script: the current place moves to the caret, so coming back lands where the caret was
    // left.
    FPlaces[FCurrent] = *here;
  } else {
    FPlaces.insert(FPlaces.begin() + FCurrent + 1, *here);
    // Stepping onto the inserted place makes Back return the place before it.
    ++FCurrent;
    Trim();
  }
}

void TPlaceHistory::Trim() {
  while (FPlaces.size() > kMaxPlaces) {
    FPlaces.pop_front();
    // FCurrent keeps pointing at the same place as the front is removed, stopping at 0.
    if (FCurrent > 0) --FCurrent;
  }
}

void TPlaceHistory::LinesInserted(const TScriptNodeInfo& script, int index, int count) {
  for (TPlace& place : FPlaces) {
    if (place.Script == script && place.Caret.Line > index) place.Caret.Line += count;
  }
}

void TPlaceHistory::LinesDeleted(const TScriptNodeInfo& script, int index, int count) {
  for (TPlace& place : FPlaces) {
    if (place.Script != script || place.Caret.Line <= index) continue;
    if (place.Caret.Line > index + count) {
      place.Caret.Line -= count;
    } else {
      place.Caret = {1, index + 1};
    }
  }
}

void TPlaceHistory::Clear() {
  FPlaces.clear();
  FCurrent = 0;
}

TPlaceFollower::TPlaceFollower(TPlaceHistory& history, TScriptNodeInfo script, TSynEditLines& lines)
    : FHistory(history), FScript(std::move(script)), FLines(lines) {
  // The destructor unregisters this, so the text never reports to a destroyed follower.
  FLines.AddObserver(this);
}

TPlaceFollower::~TPlaceFollower() {
  FLines.RemoveObserver(this);
}

void TPlaceFollower::LinesInserted(int index, int count) {
  FHistory.LinesInserted(FScript, index, count);
}

void TPlaceFollower::LinesDeleted(int index, int count) {
  FHistory.LinesDeleted(FScript, index, count);
}

}  // namespace zolt
