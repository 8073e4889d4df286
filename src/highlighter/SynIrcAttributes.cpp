#include "SynIrcAttributes.h"

#include <algorithm>

namespace zolt {
namespace {

// One page colour behind every element, so that the text between tokens and past the line's
// end matches them whatever the desktop's palette.
constexpr TColor kLightPage = RGBColor(255, 255, 255);
constexpr TColor kDarkPage = RGBColor(28, 31, 36);

constexpr TAttributeLook Light(int red, int green, int blue, TFontStyles style = 0) {
  return {RGBColor(red, green, blue), kLightPage, style};
}
constexpr TAttributeLook Dark(int red, int green, int blue, TFontStyles style = 0) {
  return {RGBColor(red, green, blue), kDarkPage, style};
}

}  // namespace

// Each foreground reaches a contrast of at least 4.5 to 1 against its page (NamedSchemesTest).
const std::array<TSynIrcAttribute, 11> kSynIrcAttributes = {{
    {"CommentAttri", &TSynIrc::CommentAttri, Light(60, 122, 46, fsItalic),
     Dark(127, 175, 106, fsItalic)},
    {"IdentifierAttri", &TSynIrc::IdentifierAttri, Light(30, 30, 30), Dark(218, 218, 218)},
    {"KeyAttri", &TSynIrc::KeyAttri, Light(26, 58, 143, fsBold), Dark(108, 168, 240, fsBold)},
    {"IRCCommandsAttri", &TSynIrc::IRCCommandsAttri, Light(138, 31, 138, fsBold),
     Dark(217, 155, 214, fsBold)},
    {"NumberAttri", &TSynIrc::NumberAttri, Light(160, 82, 26), Dark(200, 217, 160)},
    {"PreprocessorAttri", &TSynIrc::PreprocessorAttri, Light(92, 92, 92), Dark(168, 168, 168)},
    {"SpaceAttri", &TSynIrc::SpaceAttri, Light(30, 30, 30), Dark(218, 218, 218)},
    {"StringAttri", &TSynIrc::StringAttri, Light(163, 21, 21), Dark(232, 163, 127)},
    {"SymbolAttri", &TSynIrc::SymbolAttri, Light(74, 74, 74), Dark(192, 192, 192)},
    {"DollarIdentAttri", &TSynIrc::DollarIdentAttri, Light(11, 106, 120), Dark(95, 208, 190)},
    {"VariableAttri", &TSynIrc::VariableAttri, Light(122, 82, 0), Dark(240, 198, 116)},
}};

const TSynIrcAttribute* FindSynIrcAttribute(std::string_view property) {
  const auto* found = std::find_if(
      kSynIrcAttributes.begin(), kSynIrcAttributes.end(),
      [property](const TSynIrcAttribute& entry) { return entry.Property == property; });
  return found != kSynIrcAttributes.end() ? found : nullptr;
}

}  // namespace zolt
