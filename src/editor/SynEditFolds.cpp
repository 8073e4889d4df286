// Folding: the ranges the owner hands, which of them are folded, the lines they hide and the
// rows left in view, the keys that fold and unfold, and the marks that show folds. Hidden
// lines are kept as merged spans with the count hidden before each, so that a line's row and
// a row's line cost a binary search however many folds there are.
#include <QPainter>
#include <algorithm>
#include <utility>

#include "SynEdit.h"

namespace zolt {
namespace {

constexpr int kFoldMarkSize = 9;  // the square of a fold mark in the gutter, in pixels

// The first range that starts at line or after it.
TFoldRanges::const_iterator FirstFrom(const TFoldRanges& ranges, int line) {
  return std::lower_bound(ranges.begin(), ranges.end(), line,
                          [](const TFoldRange& range, int at) { return range.First < at; });
}

const TFoldRange* StartingAt(const TFoldRanges& ranges, int line) {
  const auto range = FirstFrom(ranges, line);
  return range != ranges.end() && range->First == line ? &*range : nullptr;
}

bool SameLines(const TFoldRange& a, const TFoldRange& b) {
  return a.First == b.First && a.Last == b.Last;
}

// Whether a line's fold mark, and its folded marker, look the same with either range.
bool PaintedAlike(const TFoldRange* a, const TFoldRange* b) {
  return a == nullptr ? b == nullptr : b != nullptr && a->Kind == b->Kind;
}

}  // namespace

// ---- ranges and folds --------------------------------------------------------------------

void TSynEdit::SetFoldRanges(TFoldRanges ranges) {
  const TFoldRanges before = std::exchange(FFoldRanges, std::move(ranges));
  // A fold stays where a range with the same lines is handed again; any other was broken by
  // an edit and opens rather than hide what no longer belongs to it.
  TFoldRanges kept;
  auto range = FFoldRanges.begin();
  for (const TFoldRange& fold : FFolds) {
    range = std::lower_bound(range, FFoldRanges.end(), fold.First,
                             [](const TFoldRange& r, int at) { return r.First < at; });
    if (range != FFoldRanges.end() && SameLines(*range, fold)) kept.push_back(*range);
  }
  const bool opened = kept.size() != FFolds.size();
  FFolds = std::move(kept);
  if (opened) {
    FoldsChanged();
  } else {
    InvalidateFoldMarks(before);
  }
}

// Only the rows whose marks changed: a whole repaint costs more than the ranges themselves.
void TSynEdit::InvalidateFoldMarks(const TFoldRanges& before) {
  int line = LineAtRow(TopRow());
  for (int row = 0; row <= LinesInWindow() && line <= FLines.Count();
       ++row, line = NextShownLine(line)) {
    if (!PaintedAlike(StartingAt(before, line), StartingAt(FFoldRanges, line)))
      InvalidateLines(line, line);
  }
}

bool TSynEdit::IsFolded(int line) const {
  return StartingAt(FFolds, line) != nullptr;
}

bool TSynEdit::IsLineHidden(int line) const {
  return HiddenSpanAt(line) != nullptr;
}

void TSynEdit::Fold(int line) {
  const TFoldRange* range = StartingAt(FFoldRanges, line);
  if (range == nullptr || IsFolded(line)) return;
  FFolds.insert(FirstFrom(FFolds, line), *range);
  FoldsChanged();
}

void TSynEdit::Unfold(int line) {
  const auto fold = FirstFrom(FFolds, line);
  if (fold == FFolds.end() || fold->First != line) return;
  FFolds.erase(fold);
  FoldsChanged();
}

void TSynEdit::FoldAtCaret() {
  const int line = FCaret.Line;
  // Nested ranges start in order, so walking back from the caret meets the inner ones first.
  for (auto range = FirstFrom(FFoldRanges, line + 1); range != FFoldRanges.begin();) {
    --range;
    if (range->Last >= line && !IsFolded(range->First)) {
      Fold(range->First);
      return;
    }
  }
}

void TSynEdit::UnfoldAtCaret() {
  Unfold(FCaret.Line);
}

void TSynEdit::FoldAllDefinitions() {
  TFoldRanges folds;
  std::ranges::copy_if(FFoldRanges, std::back_inserter(folds), [this](const TFoldRange& range) {
    return range.Kind == TFoldKind::Definition || IsFolded(range.First);
  });
  FFolds = std::move(folds);
  FoldsChanged();
}

void TSynEdit::UnfoldAll() {
  FFolds.clear();
  FoldsChanged();
}

void TSynEdit::ShowLine(int line) {
  const THiddenSpan* span = HiddenSpanAt(line);
  if (span == nullptr) return;
  // The folds that hide the line start from the line in view before the span on.
  const int from = span->First - 1;
  std::erase_if(FFolds, [from, line](const TFoldRange& fold) {
    return fold.First >= from && fold.First < line && fold.Last >= line;
  });
  FoldsChanged();
}

void TSynEdit::FoldsChanged() {
  UpdateHiddenSpans();
  if (const THiddenSpan* span = HiddenSpanAt(FCaret.Line)) {
    const int line = span->First - 1;
    MoveCaretTo({std::min(FCaret.Char, LineLength(line) + 1), line}, false);
  }
  if (const THiddenSpan* span = HiddenSpanAt(FTopLine)) FTopLine = span->First - 1;
  UpdateScrollBars();
  EnsureCursorPosVisible();
  viewport()->update();
}

void TSynEdit::UpdateHiddenSpans() {
  FHiddenSpans.clear();
  int hidden = 0;
  for (const TFoldRange& fold : FFolds) {
    const int first = fold.First + 1;
    const int last = std::min(fold.Last, FLines.Count());
    if (first > last) continue;
    if (!FHiddenSpans.empty() && first <= FHiddenSpans.back().Last + 1) {
      // Inside or beside the fold before it.
      THiddenSpan& span = FHiddenSpans.back();
      hidden += std::max(0, last - span.Last);
      span.Last = std::max(span.Last, last);
      continue;
    }
    FHiddenSpans.push_back({first, last, hidden});
    hidden += last - first + 1;
  }
}

// ---- rows and lines ----------------------------------------------------------------------

const TSynEdit::THiddenSpan* TSynEdit::HiddenSpanAt(int line) const {
  const auto after =
      std::upper_bound(FHiddenSpans.begin(), FHiddenSpans.end(), line,
                       [](int at, const THiddenSpan& span) { return at < span.First; });
  if (after == FHiddenSpans.begin()) return nullptr;
  const THiddenSpan& span = *(after - 1);
  return line <= span.Last ? &span : nullptr;
}

int TSynEdit::RowOfLine(int line) const {
  const auto after =
      std::upper_bound(FHiddenSpans.begin(), FHiddenSpans.end(), line,
                       [](int at, const THiddenSpan& span) { return at < span.First; });
  if (after == FHiddenSpans.begin()) return line - 1;
  const THiddenSpan& span = *(after - 1);
  if (line <= span.Last) return span.First - 2 - span.HiddenBefore;
  return line - 1 - span.HiddenBefore - (span.Last - span.First + 1);
}

int TSynEdit::LineAtRow(int row) const {
  row = std::clamp(row, 0, std::max(0, RowCount() - 1));
  // The rows in view before a span: its first line's less the lines hidden before it.
  const auto after = std::upper_bound(
      FHiddenSpans.begin(), FHiddenSpans.end(), row,
      [](int at, const THiddenSpan& span) { return at < span.First - 1 - span.HiddenBefore; });
  if (after == FHiddenSpans.begin()) return row + 1;
  const THiddenSpan& span = *(after - 1);
  return row + 1 + span.HiddenBefore + (span.Last - span.First + 1);
}

int TSynEdit::RowCount() const {
  if (FHiddenSpans.empty()) return FLines.Count();
  const THiddenSpan& last = FHiddenSpans.back();
  return FLines.Count() - last.HiddenBefore - (last.Last - last.First + 1);
}

void TSynEdit::SetTopRow(int row) {
  row = std::clamp(row, 0, std::max(0, RowCount() - LinesInWindow()));
  const int line = LineAtRow(row);
  if (line == FTopLine) return;
  FTopLine = line;
  UpdateScrollBars();
  viewport()->update();
}

int TSynEdit::LineY(int line) const {
  return (RowOfLine(line) - TopRow()) * FLineHeight;
}

int TSynEdit::NextShownLine(int line) const {
  const THiddenSpan* span = HiddenSpanAt(line + 1);
  return span != nullptr ? span->Last + 1 : line + 1;
}

int TSynEdit::PreviousShownLine(int line) const {
  const THiddenSpan* span = HiddenSpanAt(line - 1);
  return span != nullptr ? span->First - 1 : line - 1;
}

TBufferCoord TSynEdit::PassOverFolds(TBufferCoord target, bool forward) const {
  const THiddenSpan* span = HiddenSpanAt(target.Line);
  if (span == nullptr) return target;
  if (forward && span->Last < FLines.Count()) return {1, span->Last + 1};
  const int line = span->First - 1;
  return {LineLength(line) + 1, line};
}

// ---- keys --------------------------------------------------------------------------------

void TSynEdit::ExecuteFoldCommand(TSynEditorCommand command) {
  switch (command) {
    case TSynEditorCommand::ecFoldBlock:
      FoldAtCaret();
      break;
    case TSynEditorCommand::ecUnfoldBlock:
      UnfoldAtCaret();
      break;
    case TSynEditorCommand::ecFoldChord:
      FFoldChordPending = true;
      break;
    default:
      break;
  }
}

// The second key after Ctrl+K: Ctrl+0 folds every definition, Ctrl+J unfolds everything.
bool TSynEdit::ExecuteFoldChord(int key, Qt::KeyboardModifiers modifiers) {
  if (modifiers != Qt::ControlModifier) return false;
  if (key == Qt::Key_0) {
    FoldAllDefinitions();
  } else if (key == Qt::Key_J) {
    UnfoldAll();
  } else {
    return false;
  }
  return true;
}

// ---- marks -------------------------------------------------------------------------------

int TSynEdit::FoldMarkLeft() const {
  return FGutterWidth - kFoldMarkWidth - 1;
}

bool TSynEdit::ToggleFoldAtMark(QPoint point) {
  if (!FGutterVisible || point.x() < FoldMarkLeft() || point.x() >= FGutterWidth) return false;
  const int line = LineAtRow(TopRow() + point.y() / FLineHeight);
  if (StartingAt(FFoldRanges, line) == nullptr) return false;
  if (IsFolded(line)) {
    Unfold(line);
  } else {
    Fold(line);
  }
  return true;
}

// A square with a minus beside a range that is open, with a plus beside one that is folded.
void TSynEdit::PaintFoldMark(QPainter& painter, int line, int y) {
  if (StartingAt(FFoldRanges, line) == nullptr) return;
  const int left = FoldMarkLeft() + (kFoldMarkWidth - kFoldMarkSize) / 2;
  const QRect box(left, y + (FLineHeight - kFoldMarkSize) / 2, kFoldMarkSize - 1,
                  kFoldMarkSize - 1);
  painter.setPen(palette().color(QPalette::Dark));
  painter.setBrush(palette().color(QPalette::Base));
  painter.drawRect(box);
  const QPoint centre = box.center();
  painter.setPen(palette().color(QPalette::Text));
  painter.drawLine(box.left() + 2, centre.y(), box.right() - 2, centre.y());
  if (IsFolded(line)) painter.drawLine(centre.x(), box.top() + 2, centre.x(), box.bottom() - 2);
  painter.setBrush(Qt::NoBrush);
}

// After a folded line's text, a framed "{ … }" (or "…" for other ranges) stands for what is
// hidden, and a line under the row marks where lines are left out.
void TSynEdit::PaintFoldedMarker(QPainter& painter, int line, int y) {
  const TFoldRange* fold = StartingAt(FFolds, line);
  if (fold == nullptr) return;
  const bool block = fold->Kind == TFoldKind::Definition || fold->Kind == TFoldKind::Block;
  const QString text = block ? QStringLiteral("{ \u2026 }") : QStringLiteral("\u2026");
  // Against the page, as the caret: a dark scheme's page would hide the desktop's grey.
  const QColor colour =
      TextBackground().lightness() < 128 ? QColor(170, 170, 170) : QColor(96, 96, 96);
  const int x = ColumnX(LineWidth(line) + 2);
  // Half a cell of room on either side of the text.
  const QRect box(x, y + 1, (static_cast<int>(text.size()) + 1) * FCharWidth, FLineHeight - 3);
  painter.setPen(colour);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(box);
  painter.setFont(FFonts[0]);
  painter.drawText(x + FCharWidth / 2, y + FAscent, text);
  painter.drawLine(TextLeft(), y + FLineHeight - 1, viewport()->width(), y + FLineHeight - 1);
}

}  // namespace zolt
