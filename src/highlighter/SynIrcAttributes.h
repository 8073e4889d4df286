// The one list of TSynIrc's attributes: for each, its name in the scheme file, the highlighter
// and the scheme dialog, the token kind it paints, its built-in style, and its look in each
// named scheme drawn up for it (the "Classic" look is the main window's settings).
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "highlighter/SynIrc.h"

namespace zolt {

struct TAttributeLook {
  TColor Foreground;
  TColor Background;
  TFontStyles Style;
};

struct TSynIrcAttribute {
  std::string_view Property;  // the scheme file's name: "CommentAttri"
  std::string_view Name;      // the highlighter's own name: "Comment"
  TScriptTokenKind Kind;      // the highlighter keeps it as the attribute of this kind
  TFontStyles BuiltInStyle;
  // The scheme dialog's caption and row in its list; no caption where the list leaves it out.
  std::string_view Element;
  int ElementRow;
  TAttributeLook Light;
  TAttributeLook Dark;
};

// Every attribute once, in the order the scheme file holds them.
extern const std::array<TSynIrcAttribute, 11> kSynIrcAttributes;

// The entry of that scheme-file name; none for a name that is no attribute.
const TSynIrcAttribute* FindSynIrcAttribute(std::string_view property);

// The attributes the scheme dialog offers, in the order of its list.
const std::vector<const TSynIrcAttribute*>& SchemeDialogElements();

}  // namespace zolt
