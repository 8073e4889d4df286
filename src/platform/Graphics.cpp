/*
 * Maps colours to and from the names a scheme file uses, and turns system colours into the classic
 * palette. ColorFromName and ColorName both scan one table of 42 name and colour pairs in order
 * and return the first match. DefaultSystemColorRgb looks up a second table by the low byte of a
 * system colour and hands back any other value unchanged.
 */
#include "Graphics.h"

#include <array>
#include <utility>

#include "AnsiBytes.h"

namespace zolt {
namespace {

// One row of the name table; name views a string literal, so the row owns no text.
struct NamedColor {
  std::string_view name;
  TColor color;
};

// Plain colours, then system colours by index, then clNone; no two rows share a value, so
// ColorName and ColorFromName are inverses for every row.
constexpr std::array<NamedColor, 42> kNamedColors = {{
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clScrollBar", clScrollBar},
    {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText},
    {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText},
    {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk},
    {"clNone", clNone},
}};

// The classic desktop scheme, index by index.
constexpr std::array<TColor, kSystemColorCount> kClassicSystemColors = {
    RGBColor(212, 208, 200), RGBColor(58, 110, 165),  RGBColor(10, 36, 106),
    RGBColor(128, 128, 128), RGBColor(212, 208, 200), RGBColor(255, 255, 255),
    RGBColor(0, 0, 0),       RGBColor(0, 0, 0),       RGBColor(0, 0, 0),
    RGBColor(255, 255, 255), RGBColor(212, 208, 200), RGBColor(212, 208, 200),
    RGBColor(128, 128, 128), RGBColor(10, 36, 106),   RGBColor(255, 255, 255),
    RGBColor(212, 208, 200), RGBColor(128, 128, 128), RGBColor(128, 128, 128),
    RGBColor(0, 0, 0),       RGBColor(212, 208, 200), RGBColor(255, 255, 255),
    RGBColor(64, 64, 64),    RGBColor(212, 208, 200), RGBColor(0, 0, 0),
    RGBColor(255, 255, 225)};

}  // namespace

std::optional<TColor> ColorFromName(std::string_view name) {
  for (const NamedColor& entry : kNamedColors) {
    // Letter case is ignored, so "CLRED" finds clRed; a name in no row gives nullopt.
    if (EqualIgnoringAsciiCase(entry.name, name)) return entry.color;
  }
  return std::nullopt;
}

std::optional<std::string_view> ColorName(TColor color) {
  for (const NamedColor& entry : kNamedColors) {
    // An exact value match: an RGB value that is no named colour, such as RGBColor(1, 2, 3), gives
    // nullopt.
    if (entry.color == color) return entry.name;
  }
  return std::nullopt;
}

TColor DefaultSystemColorRgb(TColor systemColor) {
  // The low byte is the palette index: clInfoBk is 0x80000018, which gives index 24, the last
  // entry.
  const auto index = static_cast<std::size_t>(static_cast<std::uint32_t>(systemColor) & 0xFFu);
  // Only the top byte and the low byte are tested, so non-system values and system indexes of 25
  // or more come back as given.
  if (!IsSystemColor(systemColor) || index >= kClassicSystemColors.size()) return systemColor;
  return kClassicSystemColors[index];
}

}  // namespace zolt
