#include "ColorGrid.h"

#include <QMouseEvent>
#include <QPainter>
#include <array>

#include "platform/ColorConv.h"

namespace zolt {
namespace {

// The system's default sixteen-colour palette, in grid order.
constexpr std::array<TColor, TColorGrid::kCellCount> kPalette = {
    clBlack, clMaroon, clGreen, clOlive,  clNavy, clPurple,  clTeal, clSilver,
    clGray,  clRed,    clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite,
};

bool IsCell(int index) {
  return index >= 0 && index < TColorGrid::kCellCount;
}

int CellOrNone(int index) {
  return IsCell(index) ? index : TColorGrid::kNoCell;
}

// A mark stays readable on every cell: light text on dark colours, dark text on light ones.
QColor MarkColor(TColor cell) {
  const int luma = (RedOf(cell) * 299 + GreenOf(cell) * 587 + BlueOf(cell) * 114) / 1000;
  return luma < 128 ? QColor(Qt::white) : QColor(Qt::black);
}

}  // namespace

TColorGrid::TColorGrid(QWidget* parent) : QWidget(parent) {
  // Worked with the mouse only: it is no tab stop and never takes the focus.
  setFocusPolicy(Qt::NoFocus);
}

TColor TColorGrid::CellColor(int index) {
  return IsCell(index) ? kPalette[static_cast<std::size_t>(index)] : clNone;
}

void TColorGrid::SetForegroundIndex(int index) {
  FForegroundIndex = CellOrNone(index);
  update();
  emit fgChange();
}

void TColorGrid::SetBackgroundIndex(int index) {
  FBackgroundIndex = CellOrNone(index);
  update();
  emit bgChange();
}

TColor TColorGrid::ForegroundColor() const {
  return CellColor(FForegroundIndex);
}

TColor TColorGrid::BackgroundColor() const {
  return CellColor(FBackgroundIndex);
}

int TColorGrid::ColorToIndex(TColor color) const {
  const TColor rgb = ResolveToRgb(color);
  for (int i = 0; i < kCellCount; ++i) {
    if (kPalette[static_cast<std::size_t>(i)] == rgb) return i;
  }
  return kNoCell;
}

QString TColorGrid::CellMark(int index) const {
  if (!IsCell(index)) return {};
  const bool fore = index == FForegroundIndex;
  const bool back = index == FBackgroundIndex;
  if (fore && back) return QStringLiteral("FB");
  if (fore) return QStringLiteral("FG");
  if (back) return QStringLiteral("BG");
  return {};
}

QRect TColorGrid::CellRect(int index) const {
  const int rows = kCellCount / kColumns;
  const int column = index % kColumns;
  const int row = index / kColumns;
  const int left = column * width() / kColumns;
  const int top = row * height() / rows;
  return QRect(QPoint(left, top),
               QPoint((column + 1) * width() / kColumns - 1, (row + 1) * height() / rows - 1));
}

int TColorGrid::CellAt(QPoint point) const {
  for (int i = 0; i < kCellCount; ++i) {
    if (CellRect(i).contains(point)) return i;
  }
  return kNoCell;
}

void TColorGrid::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QFont markFont = font();
  markFont.setBold(true);
  painter.setFont(markFont);
  for (int i = 0; i < kCellCount; ++i) {
    const QRect cell = CellRect(i);
    const TColor color = CellColor(i);
    painter.fillRect(cell, palette().color(QPalette::Button));
    const QRect swatch = cell.adjusted(2, 2, -2, -2);
    painter.fillRect(swatch, ToQColor(color));
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    const QString mark = CellMark(i);
    if (mark.isEmpty()) continue;
    painter.setPen(MarkColor(color));
    painter.drawText(swatch, Qt::AlignCenter, mark);
  }
}

void TColorGrid::mousePressEvent(QMouseEvent* event) {
  FHeldButton = event->button();
  const int cell = CellAt(event->position().toPoint());
  if (cell != kNoCell) PickCell(cell, FHeldButton);
}

void TColorGrid::mouseMoveEvent(QMouseEvent* event) {
  if (FHeldButton == Qt::NoButton) return;
  const int cell = CellAt(event->position().toPoint());
  const int current = FHeldButton == Qt::LeftButton ? FForegroundIndex : FBackgroundIndex;
  // A drag across one cell picks it once, not on every pixel.
  if (cell != kNoCell && cell != current) PickCell(cell, FHeldButton);
}

void TColorGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == FHeldButton) FHeldButton = Qt::NoButton;
}

void TColorGrid::PickCell(int index, Qt::MouseButton button) {
  if (button == Qt::LeftButton) {
    SetForegroundIndex(index);
  } else {
    SetBackgroundIndex(index);
  }
}

}  // namespace zolt
