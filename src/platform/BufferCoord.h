// A position in a script's text: 1-based column (Char) and line. Shared by the editor control
// and the payloads that point into a script (a search result's caret position).
#pragma once

#include <compare>

namespace zolt {

struct TBufferCoord {
  int Char = 1;
  int Line = 1;

  friend auto operator<=>(const TBufferCoord& a, const TBufferCoord& b) {
    if (auto byLine = a.Line <=> b.Line; byLine != 0) return byLine;
    return a.Char <=> b.Char;
  }
  friend bool operator==(const TBufferCoord&, const TBufferCoord&) = default;
};

}  // namespace zolt
