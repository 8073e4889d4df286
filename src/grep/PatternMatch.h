// The search-pattern language of the search across scripts: a term (literals, ".", "^", "$",
// "*", classes with ranges and negation, backslash escapes) compiles once into a compact byte
// form, which then finds the leftmost match in each script line. Both functions keep nothing
// between calls, so any thread may call them.
#pragma once

#include <string>
#include <string_view>

namespace zolt {

// The compiled form of term: a sequence of elements, each a code byte ("@" literal, "." any
// character, "^" start, "$" end, "[" class, "!" negated class, "*" repeat the next element)
// followed by its operands. Never fails: an ill-formed term yields a shorter or empty pattern.
std::string CompilePattern(std::string_view term);

// Finds the first match of compiled in text. position in: 0 returns 0 at once; otherwise its
// magnitude is the 1-based start of the search and its sign the case mode (negative: an ASCII
// letter also matches its other case). position out: the start of the match, or the text's
// length + 1 (the start, if beyond the text) when there is none. Returns the match's length; a
// first match of length 0 returns 0 and ends the search. Throws "Invalid pattern!" when
// matching meets, while text is left, a byte that is no element code or an element cut off by
// the end of compiled (CompilePattern makes neither). Costs at most (elements x text length).
int FindPattern(std::string_view text, std::string_view compiled, int& position);

// The longest run of literal elements of compiled that every match must contain, as the text
// shows it (letter case aside in the case-folding mode); empty when there is none, or when
// compiled holds an invalid element, whose error only matching each line can raise.
std::string RequiredLiteral(std::string_view compiled);

}  // namespace zolt
