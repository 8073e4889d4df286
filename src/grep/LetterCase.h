// Letter case beyond ASCII for the search across scripts, without any text library (the
// command line loads none): the simple one-to-one case pairs of the alphabets scripts are
// written in (Latin, Greek, Cyrillic, Armenian, and the fullwidth Latin letters), which hold
// every letter of Windows-1252.
#pragma once

#include <string>

namespace zolt {

// Every character that is c but for letter case, c first; just c when it has no other case.
// Characters whose other case is an ASCII letter of another meaning (the dotted capital I, the
// dotless i, the long s, the Kelvin sign) are left alone, so that an ASCII letter only ever
// pairs with its ASCII partner.
std::u32string CaseVariants(char32_t c);

}  // namespace zolt
