// TColor to QColor and back: system colours follow the palette, plain ones pass through.
#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

#include "platform/ColorConv.h"

namespace zolt {
namespace {

TEST(ColorConv, SystemColoursFollowThePaletteAndPlainOnesPassThrough) {
  QPalette palette;
  palette.setColor(QPalette::Base, QColor(1, 2, 3));
  palette.setColor(QPalette::Highlight, QColor(4, 5, 6));
  palette.setColor(QPalette::Disabled, QPalette::Text, QColor(7, 8, 9));
  EXPECT_EQ(ToQColor(clWindow, palette), QColor(1, 2, 3));
  EXPECT_EQ(ToQColor(clHighlight, palette), QColor(4, 5, 6));
  EXPECT_EQ(ToQColor(clGrayText, palette), QColor(7, 8, 9));
  // No palette role: the classic desktop value.
  EXPECT_EQ(ToQColor(clActiveCaption, palette), QColor(10, 36, 106));
  EXPECT_EQ(ToQColor(RGBColor(200, 100, 50), palette), QColor(200, 100, 50));
  EXPECT_FALSE(ToQColor(clNone, palette).isValid());

  EXPECT_EQ(ResolveToRgb(clWindow), FromQColor(QGuiApplication::palette().color(QPalette::Base)));
  EXPECT_EQ(ResolveToRgb(clMaroon), clMaroon);
  EXPECT_EQ(ResolveToRgb(clNone), clNone);
}

}  // namespace
}  // namespace zolt
