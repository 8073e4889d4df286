#include "ColorSwatch.h"

#include <QPainter>

#include "platform/ColorConv.h"

namespace zolt {
namespace {

// "clYellow", "8421440 (red 64, green 128, blue 128)" or "the editor's own".
QString Described(TColor color) {
  if (color == clNone) return QStringLiteral("the editor's own");
  if (const auto name = ColorName(color))
    return QString::fromLatin1(name->data(), static_cast<qsizetype>(name->size()));
  return QStringLiteral("%1 (red %2, green %3, blue %4)")
      .arg(color)
      .arg(RedOf(color))
      .arg(GreenOf(color))
      .arg(BlueOf(color));
}

}  // namespace

TColorSwatch::TColorSwatch(QWidget* parent) : QWidget(parent) {}

void TColorSwatch::SetColors(TColor foreground, TColor background) {
  FForeground = foreground;
  FBackground = background;
  setToolTip(QStringLiteral("Foreground: %1\nBackground: %2")
                 .arg(Described(foreground), Described(background)));
  update();
}

void TColorSwatch::Clear() {
  FForeground.reset();
  FBackground.reset();
  setToolTip(QString());
  update();
}

void TColorSwatch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect field = rect().adjusted(0, 0, -1, -1);
  if (FForeground && FBackground) {
    const QColor background = *FBackground == clNone ? palette().color(QPalette::Base)
                                                     : ToQColor(*FBackground, palette());
    const QColor foreground = *FForeground == clNone ? palette().color(QPalette::Text)
                                                     : ToQColor(*FForeground, palette());
    painter.fillRect(field, background);
    QFont sample = font();
    sample.setBold(true);
    painter.setFont(sample);
    painter.setPen(foreground);
    painter.drawText(field, Qt::AlignCenter, QStringLiteral("Sample"));
  }
  painter.setPen(palette().color(QPalette::Shadow));
  painter.drawRect(field);
}

}  // namespace zolt
