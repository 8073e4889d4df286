// Stretches of lines that a text can fold away: a script's structure finds them, the editor
// control folds them. Shared here so that neither knows the other.
#pragma once

#include <cstdint>
#include <vector>

namespace zolt {

enum class TFoldKind : std::uint8_t {
  Definition,  // a block at the top level: folding every definition folds these
  Block,       // a block inside another
  Group,
  Comments,
};

struct TFoldRange {
  int First = 0;  // 1-based: the line that stays in view when the range is folded
  int Last = 0;   // the last line a fold hides
  TFoldKind Kind = TFoldKind::Block;

  friend bool operator==(const TFoldRange&, const TFoldRange&) = default;
};

// Ordered by First.
using TFoldRanges = std::vector<TFoldRange>;

// Moves the ranges as lines move when count lines are inserted before 0-based index, or
// deleted from it (a line list's observers are told so): a range grows or shrinks with the
// lines inside it, and goes with its first line.
void FoldRangesLinesInserted(TFoldRanges& ranges, int index, int count);
void FoldRangesLinesDeleted(TFoldRanges& ranges, int index, int count);

}  // namespace zolt
