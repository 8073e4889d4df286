#include "LetterCase.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

namespace zolt {
namespace {

// A run of capitals and their small letters: either each capital's small letter lies delta
// further on, or (delta 0) capitals and small letters alternate, the capital first.
struct TCaseRun {
  char32_t First;
  char32_t Last;  // the last character of the run, capital or small
  char32_t Delta;
};

constexpr TCaseRun kCaseRuns[] = {
    {0x0041, 0x005A, 0x20}, {0x00C0, 0x00D6, 0x20}, {0x00D8, 0x00DE, 0x20}, {0x0100, 0x012F, 0},
    {0x0132, 0x0137, 0},    {0x0139, 0x0148, 0},    {0x014A, 0x0177, 0},    {0x0179, 0x017E, 0},
    {0x0182, 0x0185, 0},    {0x0187, 0x0188, 0},    {0x018B, 0x018C, 0},    {0x0191, 0x0192, 0},
    {0x0198, 0x0199, 0},    {0x01A0, 0x01A5, 0},    {0x01A7, 0x01A8, 0},    {0x01AC, 0x01AD, 0},
    {0x01AF, 0x01B0, 0},    {0x01B3, 0x01B6, 0},    {0x01B8, 0x01B9, 0},    {0x01BC, 0x01BD, 0},
    {0x01CD, 0x01DC, 0},    {0x01DE, 0x01EF, 0},    {0x01F4, 0x01F5, 0},    {0x01F8, 0x021F, 0},
    {0x0222, 0x0233, 0},    {0x0246, 0x024F, 0},    {0x0386, 0x0386, 0x26}, {0x0388, 0x038A, 0x25},
    {0x038C, 0x038C, 0x40}, {0x038E, 0x038F, 0x3F}, {0x0391, 0x03A1, 0x20}, {0x03A3, 0x03AB, 0x20},
    {0x03D8, 0x03EF, 0},    {0x0400, 0x040F, 0x50}, {0x0410, 0x042F, 0x20}, {0x0460, 0x0481, 0},
    {0x048A, 0x04BF, 0},    {0x04C0, 0x04C0, 0x0F}, {0x04C1, 0x04CE, 0},    {0x04D0, 0x052F, 0},
    {0x0531, 0x0556, 0x30}, {0x1E00, 0x1E95, 0},    {0x1EA0, 0x1EFF, 0},    {0x2160, 0x216F, 0x10},
    {0x24B6, 0x24CF, 0x1A}, {0xFF21, 0xFF3A, 0x20},
};

// Pairs outside the runs: a small letter whose capital is elsewhere, or a second form of a
// small letter (the final sigma, the capital sharp s).
constexpr std::pair<char32_t, char32_t> kOtherPairs[] = {
    {0x0178, 0x00FF}, {0x03C2, 0x03C3}, {0x1E9E, 0x00DF}};

// Each character with another case and the small letter it folds to, ordered by character.
std::vector<std::pair<char32_t, char32_t>> MakeFolds() {
  std::vector<std::pair<char32_t, char32_t>> folds(std::begin(kOtherPairs), std::end(kOtherPairs));
  for (const TCaseRun& run : kCaseRuns) {
    if (run.Delta == 0) {
      for (char32_t capital = run.First; capital < run.Last; capital += 2)
        folds.emplace_back(capital, capital + 1);
    } else {
      for (char32_t capital = run.First; capital <= run.Last; ++capital)
        folds.emplace_back(capital, capital + run.Delta);
    }
  }
  std::sort(folds.begin(), folds.end());
  return folds;
}

std::span<const std::pair<char32_t, char32_t>> Folds() {
  static const std::vector<std::pair<char32_t, char32_t>> folds = MakeFolds();
  return folds;
}

// The small letter c stands for, c itself when it is one or has no case.
char32_t Folded(char32_t c) {
  const auto folds = Folds();
  const auto at = std::lower_bound(folds.begin(), folds.end(), std::pair<char32_t, char32_t>{c, 0});
  return at != folds.end() && at->first == c ? at->second : c;
}

}  // namespace

std::u32string CaseVariants(char32_t c) {
  std::u32string variants(1, c);
  const char32_t small = Folded(c);
  if (small != c) variants += small;
  for (const auto& [other, folded] : Folds()) {
    if (folded == small && other != c) variants += other;
  }
  return variants;
}

}  // namespace zolt
