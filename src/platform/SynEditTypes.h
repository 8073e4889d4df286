// Positions in an editor's text: 1-based column (Char) and line.
#pragma once

#include <compare>

namespace zolt {

enum class TSynSelectionMode { smNormal, smColumn, smLine };

// The answer to the question asked before each replacement of a prompted replace pass.
enum class TSynReplaceAction { raCancel = 0, raSkip = 1, raReplace = 2, raReplaceAll = 3 };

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
