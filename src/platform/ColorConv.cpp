#include "ColorConv.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <array>
#include <optional>

namespace zolt {
namespace {

struct PaletteRole {
  TColor Color;
  QPalette::ColorGroup Group;
  QPalette::ColorRole Role;
};

// The system colours that have a counterpart in the desktop's palette.
constexpr std::array<PaletteRole, 13> kPaletteRoles = {{
    {clWindow, QPalette::Active, QPalette::Base},
    {clWindowText, QPalette::Active, QPalette::Text},
    {clBtnFace, QPalette::Active, QPalette::Button},
    {clBtnText, QPalette::Active, QPalette::ButtonText},
    {clHighlight, QPalette::Active, QPalette::Highlight},
    {clHighlightText, QPalette::Active, QPalette::HighlightedText},
    {clBtnShadow, QPalette::Active, QPalette::Dark},
    {clBtnHighlight, QPalette::Active, QPalette::Light},
    {cl3DDkShadow, QPalette::Active, QPalette::Shadow},
    {cl3DLight, QPalette::Active, QPalette::Midlight},
    {clGrayText, QPalette::Disabled, QPalette::Text},
    {clInfoBk, QPalette::Active, QPalette::ToolTipBase},
    {clInfoText, QPalette::Active, QPalette::ToolTipText},
}};

std::optional<QColor> FromPalette(TColor color, const QPalette& palette) {
  for (const PaletteRole& entry : kPaletteRoles) {
    if (entry.Color == color) return palette.color(entry.Group, entry.Role);
  }
  return std::nullopt;
}

QColor FromRgb(TColor color) {
  return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

}  // namespace

QColor ToQColor(TColor color) {
  return ToQColor(color, QGuiApplication::palette());
}

QColor ToQColor(TColor color, const QPalette& palette) {
  if (color == clNone) return QColor();
  if (!IsSystemColor(color)) return FromRgb(color);
  if (const auto fromPalette = FromPalette(color, palette)) return *fromPalette;
  return FromRgb(DefaultSystemColorRgb(color));
}

TColor ResolveToRgb(TColor color) {
  if (!IsSystemColor(color)) return color;
  return FromQColor(ToQColor(color));
}

TColor FromQColor(const QColor& color) {
  return RGBColor(color.red(), color.green(), color.blue());
}

}  // namespace zolt
