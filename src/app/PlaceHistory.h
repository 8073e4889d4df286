// Back and forward over the places the user jumped from and to (go to definition, a search
// result, go to line, the outline, a brace's partner, a bookmark), across scripts: a place names
// its script, so going back into a script whose tab was closed opens it again. Display-free;
// a follower per open script keeps its places on their lines while the text above them changes.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "editor/SynEditLines.h"
#include "platform/BufferCoord.h"
#include "scripts/zoltscript_Classes.h"

namespace zolt {

struct TPlace {
  TScriptNodeInfo Script;
  TBufferCoord Caret;  // 1-based, as the caret

  friend bool operator==(const TPlace&, const TPlace&) = default;
};

class TPlaceHistory {
 public:
  static constexpr std::size_t kMaxPlaces = 100;

  // A jump from one place (none: no script was open) to another. The places ahead of the
  // current one, left by going back, are dropped.
  void Jumped(const std::optional<TPlace>& from, const TPlace& to);

  // The place to show going back or forward, none at either end; here is where the caret
  // stands now (none: no script is open).
  std::optional<TPlace> Back(const std::optional<TPlace>& here);
  std::optional<TPlace> Forward(const std::optional<TPlace>& here);

  // Lines inserted or deleted in a script (0-based index, as the editor's lines tell it). A
  // place below them moves with its line; a place on a deleted line goes to where it was.
  void LinesInserted(const TScriptNodeInfo& script, int index, int count);
  void LinesDeleted(const TScriptNodeInfo& script, int index, int count);

  // Another catalogue: none of the places is in it.
  void Clear();

  const std::deque<TPlace>& Places() const { return FPlaces; }
  // The index in Places of the place last shown; meaningless while there are none.
  std::size_t Current() const { return FCurrent; }

 private:
  // Where the caret stands when the user jumps or goes back or forward: in the current place's
  // script it moves that place along, so the way back returns where the caret was left; in
  // another script it becomes a place of its own after the current one.
  void TakeHere(const std::optional<TPlace>& here);
  void Trim();  // the oldest places go beyond kMaxPlaces

  std::deque<TPlace> FPlaces;
  std::size_t FCurrent = 0;
};

// Tells the history about the lines inserted and deleted in one open script's text, for as long
// as it lives; the text must outlive it.
class TPlaceFollower : private TSynEditLinesObserver {
 public:
  TPlaceFollower(TPlaceHistory& history, TScriptNodeInfo script, TSynEditLines& lines);
  ~TPlaceFollower();
  TPlaceFollower(const TPlaceFollower&) = delete;
  TPlaceFollower& operator=(const TPlaceFollower&) = delete;

 private:
  void LinesInserted(int index, int count) override;
  void LinesDeleted(int index, int count) override;
  void LinesChanged(int) override {}
  void LinesReset() override {}
  void LinesChangedByProgram() override {}
  void LinesUpdateEnded() override {}

  TPlaceHistory& FHistory;
  TScriptNodeInfo FScript;
  TSynEditLines& FLines;
};

}  // namespace zolt
