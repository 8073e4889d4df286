// Marked spans: stretches of text a client of the control marks, such as a brace and its
// partner. The marks take the colours of the text under them (inside the selection, the
// selection's), so they show under any colour scheme.
#include <QPainter>
#include <algorithm>

#include "SynEdit.h"

namespace zolt {

void TSynEdit::SetMarkedSpans(std::vector<TSynMarkedSpan> spans) {
  if (spans == FMarkedSpans) return;
  for (const TSynMarkedSpan& mark : FMarkedSpans)
    InvalidateLines(mark.Begin.Line, mark.Begin.Line);
  FMarkedSpans = std::move(spans);
  for (const TSynMarkedSpan& mark : FMarkedSpans)
    InvalidateLines(mark.Begin.Line, mark.Begin.Line);
}

void TSynEdit::PaintMark(QPainter& painter, const TSynMarkedSpan& mark, int y,
                         const TDisplayLine& shown, const TSynHighlighterAttributes* attribute,
                         const QColor& background) {
  const int line = mark.Begin.Line;
  const int from = std::max(CharToColumn(line, mark.Begin.Char), FLeftColumn);
  const int to = CharToColumn(line, mark.Begin.Char + std::max(1, mark.Length));
  if (from >= to || ColumnX(from) >= viewport()->width()) return;

  auto [fore, back] = RunColours(attribute, background);
  const auto [selFirst, selLast] = SelectedColumns(line);
  if (from >= selFirst && from < selLast) {
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    fore = palette().color(group, QPalette::HighlightedText);
    back = palette().color(group, QPalette::Highlight);
  }
  const QRect cells(ColumnX(from), y, (to - from) * FCharWidth, FLineHeight);
  switch (mark.Style) {
    case TSynMarkStyle::Frame:
      painter.setPen(fore);
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(cells.adjusted(0, 0, -1, -1));
      break;
    case TSynMarkStyle::Inverse:
      painter.fillRect(cells, fore);
      painter.setPen(back);
      DrawCells(painter, shown, from, std::min(to, shown.Columns.back()), y, RunStyle(attribute));
      break;
  }
}

}  // namespace zolt
