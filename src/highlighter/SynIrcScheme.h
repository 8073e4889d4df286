// A readable listing of the settings the scheme file carries (TSynIrc::LoadSchemeFromFile and
// SaveSchemeToFile are defined beside it, in SynIrcScheme.cpp).
#pragma once

#include <string>

namespace zolt {

class TSynIrc;

// "Property = value" lines in the scheme file's order, every property listed, defaults too:
// colours by name where they have one, styles as [fsBold, ...], texts in single quotes (a quote
// inside doubled), word lists as ('A', 'B'), booleans as True / False.
std::string DescribeScheme(const TSynIrc& syn);

}  // namespace zolt
