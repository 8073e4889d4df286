// The colour grid: sixteen cells of the default palette in 4 rows of 4, where the left mouse
// button picks a foreground cell and any other button a background cell. The cells carry the
// marks "FG", "BG" and "FB" (both).
#pragma once

#include <QWidget>

#include "platform/Graphics.h"

namespace zolt {

class TColorGrid : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kCellCount = 16;
  static constexpr int kColumns = 4;
  static constexpr int kNoCell = -1;

  explicit TColorGrid(QWidget* parent = nullptr);

  // The plain RGB colour of cell 0..15.
  static TColor CellColor(int index);

  // 0..15, or -1 for no cell. Every write raises its signal, also one that keeps the value.
  int ForegroundIndex() const { return FForegroundIndex; }
  void SetForegroundIndex(int index);
  int BackgroundIndex() const { return FBackgroundIndex; }
  void SetBackgroundIndex(int index);

  // The colour of the foreground or background cell; clNone while that index is -1.
  TColor ForegroundColor() const;
  TColor BackgroundColor() const;

  // The first cell showing the colour (a system colour resolved to what it shows now), or -1.
  int ColorToIndex(TColor color) const;

  // "FG", "BG", "FB" or empty.
  QString CellMark(int index) const;
  // The cell under a point of the control, or -1.
  int CellAt(QPoint point) const;
  QRect CellRect(int index) const;

 signals:
  void fgChange();
  void bgChange();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // Sets the index that the held button picks.
  void PickCell(int index, Qt::MouseButton button);

  int FForegroundIndex = 0;
  int FBackgroundIndex = 0;
  Qt::MouseButton FHeldButton = Qt::NoButton;
};

}  // namespace zolt
