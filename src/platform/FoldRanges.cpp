#include "FoldRanges.h"

#include <algorithm>

namespace zolt {

void FoldRangesLinesInserted(TFoldRanges& ranges, int index, int count) {
  const int first = index + 1;  // the first inserted line, 1-based
  for (TFoldRange& range : ranges) {
    if (range.First >= first) range.First += count;
    if (range.Last >= first) range.Last += count;
  }
}

void FoldRangesLinesDeleted(TFoldRanges& ranges, int index, int count) {
  const int first = index + 1;
  const int last = index + count;
  const auto moved = [&](int line) { return line > last ? line - count : std::min(line, index); };
  std::erase_if(ranges, [&](TFoldRange& range) {
    if (range.First >= first && range.First <= last) return true;
    range.First = moved(range.First);
    range.Last = moved(range.Last);
    return range.Last <= range.First;
  });
}

}  // namespace zolt
