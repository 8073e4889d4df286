// A line as the editor draws it: one cell per character, tabs expanded to blanks, and the
// display column of every byte. Display-free, so that the cells of a line can be checked
// without painting.
#pragma once

#include <QString>
#include <string_view>
#include <vector>

#include "platform/TextEncoding.h"

namespace zolt {

inline constexpr int kTabWidth = 8;  // tab stops every 8 columns

// The 1-based display column a tab standing at column reaches.
constexpr int NextTabColumn(int column) {
  return ((column - 1) / kTabWidth + 1) * kTabWidth + 1;
}

struct TDisplayLine {
  QString Text;  // the cells' characters
  // Columns[i]: the 1-based column where the text from byte i on starts; one more entry where
  // the expansion ended. The bytes after the first of a UTF-8 character take the column after
  // it, so that a stretch of bytes never takes part of a character.
  std::vector<int> Columns;
  // Where each cell's character starts in Text, one more entry at the end; empty when every
  // cell is one QChar of Text (always in ANSI).
  std::vector<qsizetype> CellStarts;

  // The characters of the cells from column from up to column to.
  QStringView CellText(int from, int to) const;
};

// Expands the characters that start before column limit.
TDisplayLine ExpandLine(std::string_view text, int limit, TTextEncoding encoding);

}  // namespace zolt
