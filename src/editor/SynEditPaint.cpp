// The control's view: font and metrics, scrolling, and painting only the visible lines with
// the highlighter's token attributes, the selection, the caret and the gutter.
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "SynEdit.h"
#include "platform/AnsiCodec.h"
#include "platform/ColorConv.h"
#include "platform/TextCodec.h"

namespace zolt {
namespace {

constexpr int kTextMargin = 2;  // strip between gutter and text, painted like the text area
constexpr int kMarkWidth = 16;  // bookmark area at the left of the gutter
// The line-number area is never narrower than three digits, so it only widens once a file reaches
// 1000 lines.
constexpr int kMinGutterDigits = 3;

// Asks for a named monospace font at 13 pixels. QFontInfo reports the font that was really
// matched, and if that is not fixed pitch the system fixed font is used at the same size. Kerning
// is off in both cases, so that a pair of letters cannot shift off the column grid.
QFont ChooseEditorFont() {
  QFont font(QStringLiteral("Courier New"));
  font.setPixelSize(13);
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setKerning(false);
  if (QFontInfo(font).fixedPitch()) return font;
  QFont fallback = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fallback.setPixelSize(13);
  fallback.setKerning(false);
  return fallback;
}

// One highlighter token: a 0-based byte offset and length within the line, with its attribute,
// which is null when there is no highlighter.
struct TRun {
  int Start;
  int Length;
  TSynHighlighterAttributes* Attribute;
};

// Scans the runs in order and returns the attribute of the first one that contains the offset, or
// null when none does.
const TSynHighlighterAttributes* AttributeAt(const std::vector<TRun>& runs, int offset) {
  for (const TRun& run : runs) {
    if (offset >= run.Start && offset < run.Start + run.Length) return run.Attribute;
  }
  return nullptr;
}

}  // namespace

// ---- font and geometry -------------------------------------------------------------------

void TSynEdit::SetupFont() {
  // setFont sends a FontChange event, and changeEvent answers it with ApplyFont, so the metrics
  // below are computed there.
  setFont(ChooseEditorFont());
}

// Reports the family that was actually matched, which can differ from the one requested.
QString TSynEdit::FontFamilyUsed() const {
  return QFontInfo(font()).family();
}

void TSynEdit::ApplyFont() {
  const QFont base = font();
  // Kept at least 1 because column arithmetic throughout divides by the cell width.
  FCharWidth = std::max(1, qRound(QFontMetricsF(base).horizontalAdvance(QLatin1Char('M'))));
  for (std::size_t style = 0; style < FFonts.size(); ++style) {
    QFont variant = base;
    variant.setBold(style & fsBold);
    variant.setItalic(style & fsItalic);
    variant.setUnderline(style & fsUnderline);
    variant.setStrikeOut(style & fsStrikeOut);
    // Every glyph advances by exactly one cell, so tokens drawn apart line up with columns.
    const qreal advance = QFontMetricsF(variant).horizontalAdvance(QLatin1Char('M'));
    // The spacing corrects each style to the regular cell. For example, with a bold 'M' advancing
    // 8.4 pixels and a cell of 8, the spacing is -0.4.
    variant.setLetterSpacing(QFont::AbsoluteSpacing, FCharWidth - advance);
    FFonts[style] = variant;
  }
  // Cached advances were measured with the previous fonts.
  FGlyphAdvances.clear();
  const QFontMetrics metrics(base);
  // At least 1, since row arithmetic and LinesInWindow divide by the line height.
  FLineHeight = std::max(1, metrics.height());
  FAscent = metrics.ascent();
  UpdateGutterWidth();
  UpdateScrollBars();
  viewport()->update();
}

void TSynEdit::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) ApplyFont();
  if (event->type() == QEvent::PaletteChange) viewport()->update();
}

void TSynEdit::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

int TSynEdit::TextLeft() const {
  return FGutterWidth + kTextMargin;
}

// Only whole cells are counted. A 500-pixel viewport with TextLeft 60 and 8-pixel cells gives 55
// columns.
int TSynEdit::VisibleColumns() const {
  return std::max(0, (viewport()->width() - TextLeft()) / FCharWidth);
}

// A partly visible bottom row is not counted.
int TSynEdit::LinesInWindow() const {
  return viewport()->height() / FLineHeight;
}

// Columns are 1-based and FLeftColumn is the first one shown. With FLeftColumn 1, TextLeft 60 and
// 8-pixel cells, column 3 starts at x 76. Columns scrolled off to the left give x below TextLeft.
int TSynEdit::ColumnX(int column) const {
  return TextLeft() + (column - FLeftColumn) * FCharWidth;
}

QPoint TSynEdit::RowColumnToPixels(TBufferCoord pos) const {
  // Adding the viewport's position gives coordinates in the scroll area itself rather than in the
  // viewport.
  return viewport()->pos() + QPoint(ColumnX(CharToColumn(pos.Line, pos.Char)), LineY(pos.Line));
}

TBufferCoord TSynEdit::PixelsToRowColumn(QPoint pos) const {
  const QPoint local = pos - viewport()->pos();
  // Floor division for points above the viewport: y -1 with 16-pixel lines gives row -1, not 0.
  const int row =
      local.y() < 0 ? (local.y() - FLineHeight + 1) / FLineHeight : local.y() / FLineHeight;
  const int line = LineAtRow(TopRow() + row);
  const int x = local.x() - TextLeft();
  // Rounds to the nearer cell edge: 5 pixels into an 8-pixel cell gives (5+4)/8 = 1, so
  // FLeftColumn + 1. A point over the gutter or margin maps to FLeftColumn.
  const int column = x < 0 ? FLeftColumn : FLeftColumn + (x + FCharWidth / 2) / FCharWidth;
  return {ColumnToChar(line, column), line};
}

void TSynEdit::UpdateGutterWidth() {
  int width = 0;
  if (FGutterVisible) {
    const int digits =
        FGutterText
            ? FGutterChars
            : std::max(kMinGutterDigits, static_cast<int>(QString::number(FLines.Count()).size()));
    // For 50 lines and 8-pixel cells, three digits give 16 + 24 + 6 + kFoldMarkWidth. With gutter
    // text, the caller's fixed character count replaces the digit count.
    width = kMarkWidth + digits * FCharWidth + 6 + kFoldMarkWidth;
  }
  // No repaint when the width is unchanged, which is the usual case while lines are added.
  if (width == FGutterWidth) return;
  FGutterWidth = width;
  viewport()->update();
}

// Replaces the line numbers with text produced for each line. chars fixes the width, and the
// scroll bars are recomputed because the text area changes with it.
void TSynEdit::SetGutterText(std::function<std::string(int line)> text, int chars) {
  FGutterText = std::move(text);
  FGutterChars = chars;
  UpdateGutterWidth();
  UpdateScrollBars();
  viewport()->update();
}

void TSynEdit::SetGutterVisible(bool visible) {
  FGutterVisible = visible;
  UpdateGutterWidth();
  UpdateScrollBars();
}

void TSynEdit::UpdateScrollBars() {
  const int lines = LinesInWindow();
  // The bars' signals stay live (the area shows and hides them on range changes); only our
  // own reaction to the value is held back while the values are ours.
  FSyncingScrollBars = true;
  QScrollBar* vertical = verticalScrollBar();
  // Vertical values count rows from 0. The range leaves the last full window of rows at the
  // bottom.
  vertical->setRange(0, std::max(0, RowCount() - lines));
  vertical->setPageStep(std::max(1, lines));
  vertical->setValue(TopRow());
  // Read back from the bar, which clamps the value, so a top row past the new range is pulled
  // back.
  FTopLine = LineAtRow(vertical->value());

  const int columns = VisibleColumns();
  const int widest = std::max(FMaxWidth, CharToColumn(FCaret.Line, FCaret.Char));
  QScrollBar* horizontal = horizontalScrollBar();
  // Horizontal values are FLeftColumn - 1. The widest line, or the caret's column if that is
  // further, plus one more column, sets the range. With a widest of 100 and 80 visible columns the
  // range is 0..21, which allows left columns up to 22.
  horizontal->setRange(0, std::max(0, widest + 1 - columns));
  horizontal->setPageStep(std::max(1, columns));
  horizontal->setValue(FLeftColumn - 1);
  FLeftColumn = horizontal->value() + 1;
  FSyncingScrollBars = false;
}

// Called when the user moves a bar. Instead of scrolling pixels, it takes the new top row and left
// column from the bars and repaints the whole viewport. During UpdateScrollBars it does nothing,
// because the values come from here.
void TSynEdit::scrollContentsBy(int, int) {
  if (FSyncingScrollBars) return;
  FTopLine = LineAtRow(verticalScrollBar()->value());
  FLeftColumn = horizontalScrollBar()->value() + 1;
  viewport()->update();
}

void TSynEdit::SetTopLine(int line) {
  // The scroll position is kept in rows, which RowOfLine and LineAtRow map to and from lines.
  SetTopRow(RowOfLine(line));
}

void TSynEdit::SetLeftColumn(int column) {
  column = std::max(1, column);
  if (column == FLeftColumn) return;
  FLeftColumn = column;
  UpdateScrollBars();
  viewport()->update();
}

// Scrolls as little as possible. A caret above the window becomes the top row, and one below
// becomes the bottom row: with 20 lines, top row 10 and caret row 35, the top becomes 16. Columns
// are treated the same way.
void TSynEdit::EnsureCursorPosVisible() {
  // A window shorter than one line still counts as one, so the caret row becomes the top.
  const int lines = std::max(1, LinesInWindow());
  const int row = RowOfLine(FCaret.Line);
  if (row < TopRow()) {
    SetTopRow(row);
  } else if (row >= TopRow() + lines) {
    SetTopRow(row - lines + 1);
  }
  const int column = CharToColumn(FCaret.Line, FCaret.Char);
  const int columns = std::max(1, VisibleColumns());
  if (column < FLeftColumn) {
    SetLeftColumn(column);
  } else if (column >= FLeftColumn + columns) {
    SetLeftColumn(column - columns + 1);
  }
}

void TSynEdit::InvalidateLines(int firstLine, int lastLine) {
  const int firstRow = std::max(0, RowOfLine(firstLine) - TopRow());
  // Clamped to LinesInWindow, which is the partly visible bottom row, so that row is repainted
  // too. A range wholly above or below the window ends with lastRow < firstRow.
  const int lastRow = std::min(LinesInWindow(), RowOfLine(lastLine) - TopRow());
  if (lastRow < firstRow) return;
  viewport()->update(0, firstRow * FLineHeight, viewport()->width(),
                     (lastRow - firstRow + 1) * FLineHeight);
}

bool TSynEdit::TrackLineWidth(int line) {
  // Without a tab a line takes no more columns than it has bytes: most lines need no count.
  const std::string_view text = LineText(line);
  if (static_cast<int>(text.size()) <= FMaxWidth && text.find('\t') == std::string_view::npos)
    return false;
  // LineWidth is only called for lines that might exceed the current widest, and FMaxWidth only
  // ever grows here.
  const int width = LineWidth(line);
  if (width <= FMaxWidth) return false;
  FMaxWidth = width;
  return true;
}

// Starts again from zero for when the widest line may have shrunk, which TrackLineWidth alone
// cannot detect.
void TSynEdit::RecomputeMaxWidth() {
  FMaxWidth = 0;
  for (int line = 1; line <= FLines.Count(); ++line)
    TrackLineWidth(line);
}

void TSynEdit::SetInsertMode(bool value) {
  FInsertMode = value;
  // The caret's shape changes between a bar and an underline, so its line is repainted.
  InvalidateLines(FCaret.Line, FCaret.Line);
}

// ---- caret -------------------------------------------------------------------------------

void TSynEdit::RestartCaretBlink() {
  // The caret shows at once after any move. The timer runs at half of Qt's flash time, which is
  // one full on-and-off period. A flash time of 0, or no focus, leaves it steady.
  FCaretOn = true;
  const int flashTime = QApplication::cursorFlashTime();
  if (hasFocus() && flashTime > 0) {
    FCaretTimer.start(flashTime / 2);
  } else {
    FCaretTimer.stop();
  }
}

void TSynEdit::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  RestartCaretBlink();
  // Repaints to show the caret and switch the selection to the active colours.
  viewport()->update();
}

void TSynEdit::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  if (FPrimaryPending) ExportPrimarySelection();  // the key may come up in another window
  FCaretTimer.stop();
  viewport()->update();
}

void TSynEdit::PaintCaret(QPainter& painter) {
  // A drag-and-drop caret is set when its line is positive, and it is drawn whatever the focus or
  // the blink phase.
  const bool dropping = FDropCaret.Line > 0;
  if (!dropping && !(hasFocus() && FCaretOn)) return;
  const TBufferCoord caret = dropping ? FDropCaret : FCaret;
  const int x = ColumnX(CharToColumn(caret.Line, caret.Char));
  const int y = LineY(caret.Line);
  // Nothing is drawn when the position is scrolled left of the text or above the viewport.
  if (x < TextLeft() || y < 0) return;
  // Against the page, not the desktop: a dark scheme's page would hide a black caret.
  const QColor color = TextBackground().lightness() < 128 ? Qt::white : Qt::black;
  // Insert mode and dropping use a 2-pixel bar at the cell's left edge. Overwrite mode uses a
  // 3-pixel underline one cell wide.
  if (FInsertMode || dropping) {
    painter.fillRect(x, y, 2, FLineHeight, color);
  } else {
    painter.fillRect(x, y + FLineHeight - 3, FCharWidth, 3, color);
  }
}

// ---- painting ----------------------------------------------------------------------------

QColor TSynEdit::TextBackground() const {
  // The whitespace attribute's background wins over the palette when it is set to anything other
  // than clNone.
  if (FHighlighter) {
    const TSynHighlighterAttributes* space =
        FHighlighter->DefaultAttribute(TSynCustomHighlighter::SYN_ATTR_WHITESPACE);
    if (space && space->Background() != clNone) return ToQColor(space->Background(), palette());
  }
  return palette().color(QPalette::Base);
}

void TSynEdit::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect area = event->rect();
  // Only rows that meet the dirty rectangle are painted. A rectangle from y 40 to 79 with 16-pixel
  // lines gives rows 2 to 4.
  const int firstRow = std::max(0, area.top() / FLineHeight);
  const int lastRow = area.bottom() / FLineHeight;
  const QColor background = TextBackground();
  // The clip keeps text scrolled to the left, and the caret, off the gutter. The gutter is painted
  // after clipping is switched off.
  painter.setClipRect(FGutterWidth, 0, viewport()->width() - FGutterWidth, viewport()->height());
  int line = LineAtRow(TopRow() + firstRow);
  for (int row = firstRow; row <= lastRow; ++row, line = NextShownLine(line)) {
    if (line <= FLines.Count()) {
      PaintLine(painter, line, row * FLineHeight, background);
    } else {
      // Rows past the last line get only the background.
      painter.fillRect(FGutterWidth, row * FLineHeight, viewport()->width(), FLineHeight,
                       background);
    }
  }
  PaintCaret(painter);
  painter.setClipping(false);
  if (FGutterVisible) PaintGutter(painter, firstRow, lastRow);
}

void TSynEdit::PaintLine(QPainter& painter, int line, int y, const QColor& background) {
  painter.fillRect(FGutterWidth, y, viewport()->width() - FGutterWidth, FLineHeight, background);

  const std::string& text = FLines.Get(line - 1);
  const int viewFirst = FLeftColumn;
  // One column past the visible ones, so a partly visible cell at the right edge is painted.
  const int viewLast = FLeftColumn + VisibleColumns() + 1;
  // A long line is expanded only as far as the view reaches; a repaint of the caret line must
  // not cost the whole line.
  const TDisplayLine display = ExpandLine(text, viewLast, FEncoding);
  const auto expanded = display.Columns.size() - 1;  // characters expanded
  // True when the expansion reached the end of the text rather than stopping at the view's edge.
  const bool whole = expanded == text.size();
  const int textEnd = display.Columns.back();  // the text's end, or past the view
  const auto [selFirst, selLast] = SelectedColumns(line);
  const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
  const QColor selBack = palette().color(group, QPalette::Highlight);
  const QColor selText = palette().color(group, QPalette::HighlightedText);

  // Clamps a column range to the view. It fills only where the colour differs from the row
  // background already painted, and draws glyphs only up to textEnd, so selected cells past the
  // text get colour alone.
  const auto paintCells = [&](int from, int to, int style, const QColor& fore, const QColor& back) {
    from = std::max(from, viewFirst);
    to = std::min(to, viewLast);
    if (from >= to) return;
    const int x = ColumnX(from);
    if (back != background) painter.fillRect(x, y, (to - from) * FCharWidth, FLineHeight, back);
    const int drawnTo = std::min(to, textEnd);
    if (drawnTo <= from) return;
    painter.setPen(fore);
    DrawCells(painter, display, from, drawnTo, y, style);
  };
  // Copied in: clang 14 (the fuzz build) cannot capture a structured binding.
  const auto paintRun = [&, selFirst = selFirst, selLast = selLast](
                            int from, int to, const TSynHighlighterAttributes* attribute) {
    // Splits a run around the selection. A run on columns 5..12 with a selection on 8..20 paints
    // 5..8 plainly and 8..12 selected, and the empty 12..12 piece is dropped by the from >= to
    // test.
    const auto [fore, back] = RunColours(attribute, background);
    const int style = RunStyle(attribute);
    paintCells(from, std::min(to, selFirst), style, fore, back);
    paintCells(std::max(from, selFirst), std::min(to, selLast), style, selText, selBack);
    paintCells(std::max(from, selLast), to, style, fore, back);
  };

  std::vector<TRun> runs;
  if (FHighlighter) {
    // The highlighter is restored to the state stored for the start of this line, so the line can
    // be tokenised without going over the lines above it.
    FHighlighter->RestoreRange(FLines.RangeAt(*FHighlighter, line - 1));
    FHighlighter->BeginLine(text, line - 1);
    while (!FHighlighter->AtLineEnd()) {
      runs.push_back({FHighlighter->TokenStart(),
                      static_cast<int>(FHighlighter->TokenText().size()),
                      FHighlighter->TokenAttribute()});
      FHighlighter->NextToken();
    }
  } else {
    // Without a highlighter one run covers the line, with a null attribute: the palette's text
    // colour and the plain style.
    runs.push_back({0, static_cast<int>(text.size()), nullptr});
  }
  for (const TRun& run : runs) {
    // Offsets past the expanded part are clipped to its end, so indexing display.Columns, which
    // has expanded + 1 entries, stays in range.
    const auto start =
        static_cast<std::size_t>(std::clamp(run.Start, 0, static_cast<int>(expanded)));
    const auto end = std::min(start + static_cast<std::size_t>(run.Length), expanded);
    paintRun(display.Columns[start], display.Columns[end], run.Attribute);
  }
  // The selection past the end of the text.
  if (whole && selLast > textEnd) {
    paintCells(std::max(selFirst, textEnd), selLast, 0, selText, selBack);
  }
  for (const TSynMarkedSpan& mark : FMarkedSpans) {
    if (mark.Begin.Line == line)
      PaintMark(painter, mark, y, display, AttributeAt(runs, mark.Begin.Char - 1), background);
  }
  // Problem waves and the folded marker go over the text, so they are painted last.
  PaintProblemLines(painter, line, y);
  PaintFoldedMarker(painter, line, y);
}

void TSynEdit::DrawCells(QPainter& painter, const TDisplayLine& display, int from, int to, int y,
                         int style) {
  if (from >= to) return;
  painter.setFont(FFonts[static_cast<std::size_t>(style)]);
  const int baseline = y + FAscent;
  // With no cell starts the whole range is drawn in a single drawText.
  if (display.CellStarts.empty()) {
    painter.drawText(ColumnX(from), baseline, display.CellText(from, to).toString());
    return;
  }
  // Characters that advance by exactly one cell (ASCII always) go in one piece; any other may
  // come from another font, wider or narrower, so it is drawn alone in its cell, squeezed into
  // it when wider.
  const auto advanceOf = [&](QStringView glyph) {
    // ASCII is taken as one cell without measuring.
    if (glyph.front().unicode() < 0x80) return qreal(FCharWidth);
    const char32_t codePoint =
        glyph.size() == 2 ? QChar::surrogateToUcs4(glyph[0], glyph[1]) : glyph.front().unicode();
    // Measuring lays the glyph out: once per character and style is enough.
    const auto key = static_cast<std::uint64_t>(style) << 32 | codePoint;
    auto known = FGlyphAdvances.find(key);
    if (known == FGlyphAdvances.end()) {
      const QFontMetricsF metrics(FFonts[static_cast<std::size_t>(style)]);
      known = FGlyphAdvances.emplace(key, metrics.horizontalAdvance(glyph.toString())).first;
    }
    return known->second;
  };
  for (int column = from; column < to;) {
    int end = column;
    qreal advance = 0;
    // Gathers consecutive cells whose advance is within 0.01 of the cell width. When the first
    // cell already fails, advance keeps that cell's measurement for the branch below.
    while (end < to &&
           qAbs((advance = advanceOf(display.CellText(end, end + 1))) - FCharWidth) < 0.01)
      ++end;
    if (end > column) {
      painter.drawText(ColumnX(column), baseline, display.CellText(column, end).toString());
      column = end;
      continue;
    }
    const QString glyph = display.CellText(column, column + 1).toString();
    if (advance <= FCharWidth) {
      painter.drawText(ColumnX(column), baseline, glyph);
    } else {
      painter.save();
      painter.translate(ColumnX(column), baseline);
      // A wider glyph is squeezed horizontally into its cell: an advance of 16 in an 8-pixel cell
      // is scaled by 0.5.
      painter.scale(FCharWidth / advance, 1.0);
      painter.drawText(0, 0, glyph);
      painter.restore();
    }
    ++column;
  }
}

std::pair<QColor, QColor> TSynEdit::RunColours(const TSynHighlighterAttributes* attribute,
                                               const QColor& background) const {
  // Where the attribute gives clNone, the palette's text colour and the row's background stay.
  QColor fore = palette().color(QPalette::Text);
  QColor back = background;
  if (attribute) {
    if (attribute->Foreground() != clNone) fore = ToQColor(attribute->Foreground(), palette());
    if (attribute->Background() != clNone) back = ToQColor(attribute->Background(), palette());
  }
  return {fore, back};
}

int TSynEdit::RunStyle(const TSynHighlighterAttributes* attribute) const {
  // Only the low four style bits are kept, and the result indexes FFonts, which ApplyFont fills
  // for each combination of those flags.
  return attribute ? attribute->Style() & 0x0F : 0;
}

void TSynEdit::PaintGutter(QPainter& painter, int firstRow, int lastRow) {
  const int top = firstRow * FLineHeight;
  const int height = (lastRow - firstRow + 1) * FLineHeight;
  // Only the dirty rows of the gutter are filled, with a separator line on its right edge.
  painter.fillRect(0, top, FGutterWidth, height, ToQColor(clBtnFace, palette()));
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawLine(FGutterWidth - 1, top, FGutterWidth - 1, top + height);
  painter.setFont(FFonts[0]);
  const QColor numberColor = ToQColor(clGrayText, palette());
  QFont markFont = FFonts[fsBold];
  // Smaller than the line so a digit fits inside the mark rectangle, but never below 6 pixels.
  markFont.setPixelSize(std::max(6, FLineHeight - 5));
  int line = LineAtRow(TopRow() + firstRow);
  // Stops at the last line, so rows below it keep only the gutter fill.
  for (int row = firstRow; row <= lastRow && line <= FLines.Count();
       ++row, line = NextShownLine(line)) {
    const int y = row * FLineHeight;
    painter.setFont(FFonts[0]);
    painter.setPen(numberColor);
    painter.drawText(QRect(kMarkWidth, y, FoldMarkLeft() - kMarkWidth - 2, FLineHeight),
                     Qt::AlignRight | Qt::AlignVCenter,
                     FGutterText ? AnsiToUnicode(FGutterText(line)) : QString::number(line));
    const QRect mark(2, y + 1, kMarkWidth - 4, FLineHeight - 2);
    // The first bookmark on the line wins, and its number is its index in FBookmarks. A problem
    // dot is shown only where there is no bookmark.
    const auto bookmark = std::find_if(FBookmarks.begin(), FBookmarks.end(),
                                       [line](TBufferCoord pos) { return pos.Line == line; });
    if (bookmark == FBookmarks.end()) {
      PaintProblemGutterMark(painter, line, mark);
    } else {
      painter.fillRect(mark, palette().color(QPalette::Highlight));
      painter.setFont(markFont);
      painter.setPen(palette().color(QPalette::HighlightedText));
      painter.drawText(mark, Qt::AlignCenter, QString::number(bookmark - FBookmarks.begin()));
    }
    PaintFoldMark(painter, line, y);
  }
}

}  // namespace zolt
