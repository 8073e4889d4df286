// Stretches of lines that a text can fold away: a script's structure finds them, the editor
// control folds them. Shared here so that neither knows the other.
#pragma once

#include <algorithm>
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

// Where a 1-based line goes when Count lines are inserted before 0-based Index, or deleted
// from it: a deleted line goes to the line before them. 0, no line, stays 0.
struct TLineMove {
  int Index = 0;
  int Count = 0;
  bool Deleted = false;

  int operator()(int line) const {
    if (Deleted) return line > Index + Count ? line - Count : std::min(line, Index);
    return line > Index ? line + Count : line;
  }
  bool Gone(int line) const { return Deleted && line > Index && line <= Index + Count; }
  // Whether lines go in between lines first and last, or some of them go.
  bool Cuts(int first, int last) const {
    return first <= Index + (Deleted ? Count : 0) && last > Index;
  }
};

// Moves the ranges as lines move when count lines are inserted before 0-based index, or
// deleted from it (a line list's observers are told so): a range grows or shrinks with the
// lines inside it, and goes with its first line.
void FoldRangesLinesInserted(TFoldRanges& ranges, int index, int count);
void FoldRangesLinesDeleted(TFoldRanges& ranges, int index, int count);

}  // namespace zolt
