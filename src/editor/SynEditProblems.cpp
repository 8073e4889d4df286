// Problem marks: a wavy line under each problem in the error or warning colour, a dot in the
// gutter beside its line, its message in a tool tip. The colours are fixed rather than the
// scheme's, so that an error reads as one under any scheme.
#include <QHelpEvent>
#include <QPainter>
#include <QPolygon>
#include <QToolTip>
#include <algorithm>

#include "SynEdit.h"

namespace zolt {
namespace {

// Every severity other than Error gets the warning colour.
QColor SeverityColour(TSynProblemSeverity severity) {
  return severity == TSynProblemSeverity::Error ? QColor(0xE0, 0x10, 0x10)
                                                : QColor(0xD8, 0x90, 0x00);
}

// Orders by start position. The stable sort keeps the caller's order among marks that start at the
// same place.
bool MarkBefore(const TSynProblemMark& a, const TSynProblemMark& b) {
  return a.Begin < b.Begin;
}

}  // namespace

// Sorted so that ProblemMarksOfLine can binary-search. The same marks given in another order
// compare equal after sorting and cause no repaint.
void TSynEdit::SetProblemMarks(std::vector<TSynProblemMark> marks) {
  std::stable_sort(marks.begin(), marks.end(), MarkBefore);
  if (marks == FProblemMarks) return;
  FProblemMarks = std::move(marks);
  viewport()->update();
}

std::pair<std::vector<TSynProblemMark>::const_iterator,
          std::vector<TSynProblemMark>::const_iterator>
TSynEdit::ProblemMarksOfLine(int line) const {
  // Relies on the sorted order. The range is empty when the line has no mark.
  const auto first = std::lower_bound(
      FProblemMarks.begin(), FProblemMarks.end(), line,
      [](const TSynProblemMark& mark, int wanted) { return mark.Begin.Line < wanted; });
  const auto last = std::find_if(first, FProblemMarks.end(), [line](const TSynProblemMark& mark) {
    return mark.Begin.Line != line;
  });
  return {first, last};
}

// Wraps around: with nothing after pos it returns the first mark, and with nothing before pos it
// returns the last. It returns null only when there are no marks. A mark starting exactly at pos
// is passed over, so repeated calls from a mark's start move on to the next one.
const TSynProblemMark* TSynEdit::NextProblemMark(TBufferCoord pos, bool backwards) const {
  if (FProblemMarks.empty()) return nullptr;
  if (backwards) {
    const auto before =
        std::find_if(FProblemMarks.rbegin(), FProblemMarks.rend(),
                     [pos](const TSynProblemMark& mark) { return mark.Begin < pos; });
    return before == FProblemMarks.rend() ? &FProblemMarks.back() : &*before;
  }
  const auto after = std::find_if(FProblemMarks.begin(), FProblemMarks.end(),
                                  [pos](const TSynProblemMark& mark) { return pos < mark.Begin; });
  return after == FProblemMarks.end() ? &FProblemMarks.front() : &*after;
}

QString TSynEdit::ProblemTextAt(QPoint pos) const {
  const TBufferCoord at = PixelsToRowColumn(pos);
  // Over the gutter every message of the line is listed. Over the text, only marks that cover the
  // hovered cell are listed.
  const bool inGutter = pos.x() - viewport()->pos().x() < FGutterWidth;
  // PixelsToRowColumn rounds to the nearer edge of a cell; a tool tip wants the cell itself.
  const int column =
      FLeftColumn + std::max(0, pos.x() - viewport()->pos().x() - TextLeft()) / FCharWidth;
  QStringList messages;
  const auto [first, last] = ProblemMarksOfLine(at.Line);
  for (auto mark = first; mark != last; ++mark) {
    const int from = CharToColumn(at.Line, mark->Begin.Char);
    // A zero-length mark is treated as one character wide.
    const int to = CharToColumn(at.Line, mark->Begin.Char + std::max(1, mark->Length));
    if (inGutter || (column >= from && column < to)) messages.push_back(DecodedText(mark->Message));
  }
  return messages.join(QLatin1Char('\n'));
}

void TSynEdit::PaintProblemLines(QPainter& painter, int line, int y) {
  const auto [first, last] = ProblemMarksOfLine(line);
  if (first == last) return;
  // One wave of 4 pixels, 2 high, along the bottom of the line; an error's over a warning's.
  const int bottom = y + FLineHeight - 1;
  std::vector<const TSynProblemMark*> marks;
  for (auto mark = first; mark != last; ++mark)
    marks.push_back(&*mark);
  // Warnings are moved to the front so errors are drawn last, on top.
  std::stable_partition(marks.begin(), marks.end(), [](const TSynProblemMark* mark) {
    return mark->Severity == TSynProblemSeverity::Warning;
  });
  for (const TSynProblemMark* mark : marks) {
    const int left = ColumnX(CharToColumn(line, mark->Begin.Char));
    const int right = ColumnX(CharToColumn(line, mark->Begin.Char + std::max(1, mark->Length)));
    if (right <= TextLeft() || left >= viewport()->width()) continue;
    QPolygon wave;
    for (int x = left; x <= right; x += 2)
      wave << QPoint(x, ((x - left) / 2) % 2 == 0 ? bottom : bottom - 2);
    painter.setPen(QPen(SeverityColour(mark->Severity), 1));
    painter.drawPolyline(wave);
  }
}

void TSynEdit::PaintProblemGutterMark(QPainter& painter, int line, const QRect& cell) {
  const auto [first, last] = ProblemMarksOfLine(line);
  if (first == last) return;
  // The dot is in the error colour if any mark on the line is an error.
  const bool error = std::any_of(first, last, [](const TSynProblemMark& mark) {
    return mark.Severity == TSynProblemSeverity::Error;
  });
  // The circle is 4 pixels smaller than the cell's shorter side and centred in it. save and
  // restore keep the antialiasing and the brush out of the rest of the gutter painting.
  const int size = std::min(cell.width(), cell.height()) - 4;
  const QRect dot(cell.center().x() - size / 2, cell.center().y() - size / 2, size, size);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(
      SeverityColour(error ? TSynProblemSeverity::Error : TSynProblemSeverity::Warning));
  painter.drawEllipse(dot);
  painter.restore();
}

void TSynEdit::MoveProblemMarks(int index, int count, bool inserted) {
  if (inserted) {
    for (TSynProblemMark& mark : FProblemMarks) {
      if (mark.Begin.Line > index) mark.Begin.Line += count;
    }
    return;
  }
  std::erase_if(FProblemMarks, [index, count](const TSynProblemMark& mark) {
    return mark.Begin.Line > index && mark.Begin.Line <= index + count;
  });
  for (TSynProblemMark& mark : FProblemMarks) {
    if (mark.Begin.Line > index + count) mark.Begin.Line -= count;
  }
}

bool TSynEdit::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QAbstractScrollArea::viewportEvent(event);
  const auto& help = static_cast<const QHelpEvent&>(*event);
  // The help position is relative to the viewport, while ProblemTextAt takes scroll-area
  // coordinates.
  const QString text = ProblemTextAt(viewport()->pos() + help.pos());
  if (text.isEmpty()) {
    QToolTip::hideText();
    event->ignore();
  } else {
    QToolTip::showText(help.globalPos(), text, viewport());
  }
  // True in both cases, so the base class does not show a tool tip of its own.
  return true;
}

}  // namespace zolt
