#include "Glyphs.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zolt {
namespace {

const QColor kOutline(60, 60, 60);

QPixmap Canvas(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

void DrawFolder(QPainter& p, const QRectF& box, bool open) {
  const qreal w = box.width(), h = box.height(), x = box.x(), y = box.y();
  p.setPen(QPen(kOutline, w / 20.0));
  p.setBrush(QColor(214, 168, 60));
  QPainterPath back;
  back.moveTo(x, y + h * 0.2);
  back.lineTo(x + w * 0.38, y + h * 0.2);
  back.lineTo(x + w * 0.46, y + h * 0.32);
  back.lineTo(x + w, y + h * 0.32);
  back.lineTo(x + w, y + h * 0.9);
  back.lineTo(x, y + h * 0.9);
  back.closeSubpath();
  p.drawPath(back);
  p.setBrush(QColor(246, 206, 96));
  QPainterPath front;
  const qreal slant = open ? w * 0.18 : 0;
  front.moveTo(x + slant, y + h * 0.42);
  front.lineTo(x + w, y + h * 0.42);
  front.lineTo(x + w - slant, y + h * 0.9);
  front.lineTo(x, y + h * 0.9);
  front.closeSubpath();
  p.drawPath(front);
}

void DrawDiskette(QPainter& p) {
  p.setPen(QPen(kOutline, 1.5));
  p.setBrush(QColor(40, 70, 150));
  p.drawRoundedRect(QRectF(3, 3, 26, 26), 2, 2);
  p.setBrush(QColor(235, 235, 235));
  p.drawRect(QRectF(8, 3, 16, 10));
  p.setBrush(QColor(40, 70, 150));
  p.drawRect(QRectF(18, 5, 4, 6));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(7, 17, 18, 12));
  p.setPen(QPen(QColor(150, 150, 150), 1));
  for (int line = 20; line <= 26; line += 3)
    p.drawLine(QPointF(9, line), QPointF(23, line));
}

void DrawCube(QPainter& p, QPointF origin, qreal size, const QColor& colour) {
  const qreal d = size * 0.35;
  p.setPen(QPen(kOutline, 1));
  p.setBrush(colour);
  p.drawRect(QRectF(origin.x(), origin.y() + d, size, size));
  QPolygonF top;
  top << QPointF(origin.x(), origin.y() + d) << QPointF(origin.x() + d, origin.y())
      << QPointF(origin.x() + size + d, origin.y()) << QPointF(origin.x() + size, origin.y() + d);
  p.setBrush(colour.lighter(140));
  p.drawPolygon(top);
  QPolygonF side;
  side << QPointF(origin.x() + size, origin.y() + d) << QPointF(origin.x() + size + d, origin.y())
       << QPointF(origin.x() + size + d, origin.y() + size)
       << QPointF(origin.x() + size, origin.y() + size + d);
  p.setBrush(colour.darker(140));
  p.drawPolygon(side);
}

void DrawCubes(QPainter& p) {
  DrawCube(p, QPointF(2, 15), 11, QColor(220, 40, 40));
  DrawCube(p, QPointF(16, 15), 11, QColor(40, 160, 60));
  DrawCube(p, QPointF(9, 2), 11, QColor(50, 90, 220));
}

void DrawLens(QPainter& p, const QString& letters) {
  p.setPen(QPen(QColor(90, 60, 30), 4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(20, 20), QPointF(29, 29));
  p.setPen(QPen(kOutline, 2));
  p.setBrush(QColor(200, 230, 255));
  p.drawEllipse(QPointF(13, 13), 11, 11);
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(7);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(20, 20, 90));
  p.drawText(QRectF(2, 8, 22, 10), Qt::AlignCenter, letters);
}

void DrawBook(QPainter& p) {
  p.setPen(QPen(kOutline, 1.5));
  p.setBrush(QColor(150, 30, 30));
  p.drawRoundedRect(QRectF(5, 3, 22, 26), 2, 2);
  p.setBrush(QColor(245, 240, 225));
  p.drawRect(QRectF(8, 25, 19, 4));
  p.setPen(QPen(QColor(240, 200, 90), 1.5));
  p.drawLine(QPointF(11, 9), QPointF(23, 9));
  p.drawLine(QPointF(11, 13), QPointF(21, 13));
}

void DrawScriptSheet(QPainter& p, const QColor& band) {
  p.setPen(QPen(kOutline, 1));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(2.5, 1.5, 11, 13));
  p.setPen(QPen(band, 1.5));
  for (int line = 4; line <= 12; line += 3)
    p.drawLine(QPointF(4.5, line), QPointF(11.5, line));
}

}  // namespace

QIcon ToolbarGlyph(TToolbarGlyph glyph) {
  QPixmap pixmap = Canvas(32);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  switch (glyph) {
    case TToolbarGlyph::OpenFolder:
      DrawFolder(p, QRectF(1, 2, 30, 28), true);
      break;
    case TToolbarGlyph::Diskette:
      DrawDiskette(p);
      break;
    case TToolbarGlyph::ColouredCubes:
      DrawCubes(p);
      break;
    case TToolbarGlyph::FindLens:
      DrawLens(p, QStringLiteral("FIND"));
      break;
    case TToolbarGlyph::ReplaceLens:
      DrawLens(p, QStringLiteral("REPL"));
      break;
    case TToolbarGlyph::GrepLens:
      DrawLens(p, QStringLiteral("GREP"));
      break;
    case TToolbarGlyph::Book:
      DrawBook(p);
      break;
  }
  return QIcon(pixmap);
}

QIcon TreeImage(int index) {
  QPixmap pixmap = Canvas(16);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  switch (index) {
    case 0:
      DrawFolder(p, QRectF(0.5, 1, 15, 14), false);
      break;
    case 1:
      DrawFolder(p, QRectF(0.5, 1, 15, 14), true);
      break;
    case 2:
      DrawScriptSheet(p, QColor(40, 120, 40));
      break;
    default:
      DrawScriptSheet(p, QColor(40, 70, 180));
      break;
  }
  return QIcon(pixmap);
}

QIcon ApplicationIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128}) {
    QPixmap pixmap = Canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(QPen(kOutline, s / 32));
    p.setBrush(QColor(250, 250, 245));
    p.drawRoundedRect(QRectF(s * 0.12, s * 0.06, s * 0.76, s * 0.88), s / 16, s / 16);
    const QColor bands[] = {QColor(40, 120, 40), QColor(200, 40, 40), QColor(40, 70, 180),
                            QColor(200, 140, 20)};
    for (int i = 0; i < 4; ++i) {
      p.setPen(QPen(bands[i], s / 14, Qt::SolidLine, Qt::RoundCap));
      const qreal y = s * (0.25 + 0.17 * i);
      p.drawLine(QPointF(s * (0.24 + 0.06 * (i % 2)), y), QPointF(s * (0.7 - 0.08 * (i % 3)), y));
    }
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace zolt
