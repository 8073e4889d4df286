// The highlighting schemes offered by name, in CONFIG and by "zoltscript scheme defaults
// --named": "Classic" is the main window's settings; "Light" and "Dark" give every element a
// colour of its own on one page colour, readable at a contrast of at least 4.5 to 1, and take
// their word lists from the help file.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Graphics.h"

namespace zolt {

class TSynIrc;

// In the order the drop-down offers them.
std::vector<std::string_view> NamedSchemeNames();

// Gives syn the colours, styles and word lists of the scheme; its other settings stay. Raises
// "Unknown scheme NAME ..." for a name that is none of them.
//
// helpWords are the help file's words as completion offers them (BuiltInCompletionWords, in
// Windows-1252). Light and Dark list every command among them as an IRC command, with "/" and,
// where the help writes it so, without; a word that the help never writes with "/" ("if",
// "while") is a reserved word. Identifiers and variables are not listed: the scanner paints every
// "$" and "%" word with an element of its own, whatever the lists hold.
void ApplyNamedScheme(TSynIrc& syn, std::string_view name, std::span<const std::string> helpWords);

// The contrast ratio of two colours by their relative luminance (WCAG 2.x): from 1 for equal
// colours to 21 for black on white. A system colour counts in the classic desktop palette;
// clNone, which has no colour of its own, raises an error.
double ContrastRatio(TColor first, TColor second);

}  // namespace zolt
