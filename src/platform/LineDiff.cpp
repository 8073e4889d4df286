#include "LineDiff.h"

#include <algorithm>
#include <cstdint>

namespace zolt {
namespace {

// The table of the longest common subsequence takes one cell per pair of lines.
constexpr std::size_t kMostCells = 4'000'000;

}  // namespace

std::vector<bool> LinesNotIn(const std::vector<std::string>& lines,
                             const std::vector<std::string>& other) {
  std::size_t head = 0;
  while (head < lines.size() && head < other.size() && lines[head] == other[head])
    ++head;
  std::size_t tail = 0;
  while (tail < lines.size() - head && tail < other.size() - head &&
         lines[lines.size() - 1 - tail] == other[other.size() - 1 - tail]) {
    ++tail;
  }
  std::vector<bool> differs(lines.size(), false);
  const std::size_t rows = lines.size() - head - tail;
  const std::size_t columns = other.size() - head - tail;
  if (rows == 0) return differs;
  if (columns == 0 || rows * columns > kMostCells) {
    std::fill(differs.begin() + static_cast<std::ptrdiff_t>(head),
              differs.end() - static_cast<std::ptrdiff_t>(tail), true);
    return differs;
  }
  // common[r][c]: the longest common subsequence of the middle parts from row r and column c
  // on. It never exceeds the shorter side, which is at most 2,000 lines within kMostCells.
  std::vector<std::uint16_t> common((rows + 1) * (columns + 1), 0);
  const auto at = [columns](std::size_t r, std::size_t c) { return r * (columns + 1) + c; };
  for (std::size_t r = rows; r-- > 0;) {
    for (std::size_t c = columns; c-- > 0;) {
      common[at(r, c)] = lines[head + r] == other[head + c]
                             ? static_cast<std::uint16_t>(common[at(r + 1, c + 1)] + 1)
                             : std::max(common[at(r + 1, c)], common[at(r, c + 1)]);
    }
  }
  std::size_t r = 0;
  std::size_t c = 0;
  while (r < rows) {
    if (c < columns && lines[head + r] == other[head + c]) {
      ++r;
      ++c;
    } else if (c < columns && common[at(r, c + 1)] >= common[at(r + 1, c)]) {
      ++c;
    } else {
      differs[head + r] = true;
      ++r;
    }
  }
  return differs;
}

}  // namespace zolt
