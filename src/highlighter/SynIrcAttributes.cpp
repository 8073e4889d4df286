/*
 * Holds the table of the highlighter's eleven attributes, each pairing its scheme-file property
 * name with its own name, token kind, built-in style, scheme-dialog caption and row, and a light
 * and a dark look. FindSynIrcAttribute looks an entry up by its scheme-file name, and
 * SchemeDialogElements derives the dialog's list from the same table.
 */
#include "SynIrcAttributes.h"

#include <algorithm>

namespace zolt {
namespace {

// One page colour behind every element, so that the text between tokens and past the line's
// end matches them whatever the desktop's palette.
constexpr TColor kLightPage = RGBColor(255, 255, 255);
constexpr TColor kDarkPage = RGBColor(28, 31, 36);

// Light and Dark differ only in the page colour they pair with the given foreground and style.
constexpr TAttributeLook Light(int red, int green, int blue, TFontStyles style = 0) {
  return {RGBColor(red, green, blue), kLightPage, style};
}
constexpr TAttributeLook Dark(int red, int green, int blue, TFontStyles style = 0) {
  return {RGBColor(red, green, blue), kDarkPage, style};
}

}  // namespace

// Each foreground reaches a contrast of at least 4.5 to 1 against its page (NamedSchemesTest).
const std::array<TSynIrcAttribute, 11> kSynIrcAttributes = {{
    {"CommentAttri", "Comment", skComment, fsItalic, "Comments", 0, Light(60, 122, 46, fsItalic),
     Dark(127, 175, 106, fsItalic)},
    {"IdentifierAttri", "Identifier", skIdentifier, 0, "Identifiers", 1, Light(30, 30, 30),
     Dark(218, 218, 218)},
    {"KeyAttri", "Reserved word", skKey, fsBold, "Reserved Words", 2, Light(26, 58, 143, fsBold),
     Dark(108, 168, 240, fsBold)},
    {"IRCCommandsAttri", "IRCCommands", skIRCCommand, 0, "IRC Commands", 9,
     Light(138, 31, 138, fsBold), Dark(217, 155, 214, fsBold)},
    {"NumberAttri", "Number", skNumber, 0, "Numbers", 3, Light(160, 82, 26), Dark(200, 217, 160)},
    {"PreprocessorAttri",
     "Preprocessor",
     skPreprocessor,
     0,
     {},
     -1,
     Light(92, 92, 92),
     Dark(168, 168, 168)},
    {"SpaceAttri", "Space", skSpace, 0, "Whitespace", 4, Light(30, 30, 30), Dark(218, 218, 218)},
    {"StringAttri", "String", skString, 0, "Strings", 5, Light(163, 21, 21), Dark(232, 163, 127)},
    {"SymbolAttri", "Symbol", skSymbol, 0, "Symbols", 6, Light(74, 74, 74), Dark(192, 192, 192)},
    {"DollarIdentAttri", "DollarIdent", skDollarIdent, 0, "$ Identifiers", 7, Light(11, 106, 120),
     Dark(95, 208, 190)},
    {"VariableAttri", "Variables", skVariable, 0, "Variables", 8, Light(122, 82, 0),
     Dark(240, 198, 116)},
}};

const TSynIrcAttribute* FindSynIrcAttribute(std::string_view property) {
  // A linear, case-sensitive search over the eleven entries, so "commentattri" finds nothing and
  // yields null.
  const auto* found = std::find_if(
      kSynIrcAttributes.begin(), kSynIrcAttributes.end(),
      [property](const TSynIrcAttribute& entry) { return entry.Property == property; });
  return found != kSynIrcAttributes.end() ? found : nullptr;
}

const std::vector<const TSynIrcAttribute*>& SchemeDialogElements() {
  // The language initialises this static once, on the first call, and every later call returns
  // that same vector. PreprocessorAttri, with no caption, is left out, which leaves ten entries.
  static const std::vector<const TSynIrcAttribute*> elements = [] {
    std::vector<const TSynIrcAttribute*> offered;
    for (const TSynIrcAttribute& entry : kSynIrcAttributes) {
      if (!entry.Element.empty()) offered.push_back(&entry);
    }
    // std::sort is not stable, but rows 0 to 9 are distinct among the offered entries, so the
    // order is fixed. IRCCommandsAttri, fourth in the table, ends last at row 9.
    std::sort(offered.begin(), offered.end(),
              [](const TSynIrcAttribute* a, const TSynIrcAttribute* b) {
                return a->ElementRow < b->ElementRow;
              });
    return offered;
  }();
  return elements;
}

}  // namespace zolt
