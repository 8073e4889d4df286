// The one list of TSynIrc's attributes: for each, its name in the scheme file and its look in
// each named scheme drawn up for it (the "Classic" look is the main window's settings).
#pragma once

#include <array>
#include <string_view>

#include "highlighter/SynIrc.h"

namespace zolt {

struct TAttributeLook {
  TColor Foreground;
  TColor Background;
  TFontStyles Style;
};

struct TSynIrcAttribute {
  std::string_view Property;  // the scheme file's name: "CommentAttri"
  TSynHighlighterAttributes* (TSynIrc::*Get)() const;
  TAttributeLook Light;
  TAttributeLook Dark;
};

// Every attribute once, in the order the scheme file holds them.
extern const std::array<TSynIrcAttribute, 11> kSynIrcAttributes;

// The entry of that scheme-file name; none for a name that is no attribute.
const TSynIrcAttribute* FindSynIrcAttribute(std::string_view property);

}  // namespace zolt
