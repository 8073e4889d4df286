#include "FoldRanges.h"

#include <algorithm>

namespace zolt {

void FoldRangesLinesInserted(TFoldRanges& ranges, int index, int count) {
  const TLineMove moved{index, count, false};
  for (TFoldRange& range : ranges) {
    range.First = moved(range.First);
    range.Last = moved(range.Last);
  }
}

void FoldRangesLinesDeleted(TFoldRanges& ranges, int index, int count) {
  const TLineMove moved{index, count, true};
  std::erase_if(ranges, [&](TFoldRange& range) {
    if (moved.Gone(range.First)) return true;
    range.First = moved(range.First);
    range.Last = moved(range.Last);
    return range.Last <= range.First;
  });
}

}  // namespace zolt
