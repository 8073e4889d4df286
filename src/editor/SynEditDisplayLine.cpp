/*
 * Turns a line's bytes into the cells the editor draws, one per character, up to a column limit.
 * ExpandLine walks the bytes, records each byte's display column in Columns, and hands each cell's
 * character to a TCellWriter. The writer appends the character to Text and, in UTF-8 only, records
 * where the cell starts in CellStarts. CellText reads a column range back from that result.
 */
#include "SynEditDisplayLine.h"

#include <algorithm>

#include "platform/AnsiCodec.h"

namespace zolt {
namespace {

// Control characters other than the tab have no glyph of their own; they show as a dot so
// that every character keeps its cell.
QChar DisplayChar(QChar c) {
  return c.category() == QChar::Other_Control ? QChar(0x00B7) : c;
}

QChar DisplayByte(unsigned char byte) {
  return DisplayChar(AnsiCharToUnicode(byte));
}

class TCellWriter {
 public:
  TCellWriter(TDisplayLine& display, bool utf8) : FDisplay(display), FUtf8(utf8) {}

  void Add(QChar c) {
    MarkCell();
    FDisplay.Text.append(c);
  }
  // A code point above U+FFFF takes two QChars but only one cell, which is why UTF-8 lines need
  // CellStarts.
  void Add(char32_t codePoint) {
    MarkCell();
    if (QChar::requiresSurrogates(codePoint)) {
      FDisplay.Text.append(QChar(QChar::highSurrogate(codePoint)));
      FDisplay.Text.append(QChar(QChar::lowSurrogate(codePoint)));
    } else {
      FDisplay.Text.append(DisplayChar(QChar(static_cast<char16_t>(codePoint))));
    }
  }
  void Finish() { MarkCell(); }

 private:
  void MarkCell() {
    if (FUtf8) FDisplay.CellStarts.push_back(FDisplay.Text.size());
  }

  TDisplayLine& FDisplay;
  bool FUtf8;
};

}  // namespace

QStringView TDisplayLine::CellText(int from, int to) const {
  // In ANSI, column n is Text index n - 1, so columns 3 to 5 give mid(2, 2).
  if (CellStarts.empty()) return QStringView(Text).mid(from - 1, to - from);
  const qsizetype begin = CellStarts[static_cast<std::size_t>(from - 1)];
  return QStringView(Text).mid(begin, CellStarts[static_cast<std::size_t>(to - 1)] - begin);
}

TDisplayLine ExpandLine(std::string_view text, int limit, TTextEncoding encoding) {
  // Every character takes a column at least.
  const std::size_t most = std::min(text.size(), static_cast<std::size_t>(std::max(0, limit)));
  const bool utf8 = encoding == TTextEncoding::Utf8;
  TDisplayLine display;
  display.Text.reserve(static_cast<qsizetype>(most));
  display.Columns.reserve(most + 1);
  if (utf8) display.CellStarts.reserve(most + 1);
  TCellWriter cells(display, utf8);
  int column = 1;
  for (std::size_t i = 0; i < text.size() && column < limit;) {
    const auto byte = static_cast<unsigned char>(text[i]);
    display.Columns.push_back(column);
    if (byte == '\t') {
      // A tab at column 3 adds six blanks and leaves column at 9, the next stop; the continue
      // skips the final increment, since column has already advanced.
      for (const int next = NextTabColumn(column); column < next; ++column)
        cells.Add(QLatin1Char(' '));
      ++i;
      continue;
    }
    const TUtf8Char decoded = utf8 && byte >= 0x80 ? DecodeUtf8At(text, i) : TUtf8Char{};
    if (decoded.Length == 0) {
      cells.Add(DisplayByte(byte));
      ++i;
    } else {
      cells.Add(decoded.CodePoint);
      // A two-byte character at column 4 gives Columns the entries 4 and 5.
      display.Columns.insert(display.Columns.end(), decoded.Length - 1, column + 1);
      i += decoded.Length;
    }
    ++column;
  }
  display.Columns.push_back(column);
  cells.Finish();
  return display;
}

}  // namespace zolt
