// The search-pattern language of the search across scripts: a term (literals, ".", "^", "$",
// "*", classes with ranges and negation, backslash escapes) compiles once into a compact byte
// form, which then finds the leftmost match in each script line. Both functions keep nothing
// between calls, so any thread may call them.
//
// A term is bytes, one character each, or characters (UTF-8 text), which compile once for each
// encoding of the text they are matched in: as that text holds them. UTF-8 text is matched
// character by character ("." and a class take one whole character); offsets and lengths stay
// in bytes.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/TextEncoding.h"

namespace zolt {

enum class TCaseMode { Sensitive, IgnoreCase };

// The compiled form of term: a sequence of elements, each a code byte ("@" literal, "." any
// character, "^" start, "$" end, "[" class, "!" negated class, "*" repeat the next element)
// followed by its operands. Never fails: an ill-formed term yields a shorter or empty pattern.
std::string CompilePattern(std::string_view term);

// The compiled form of a term of characters (valid UTF-8) for text in encoding. For ANSI text a
// character Windows-1252 lacks is an element that never matches, and is left out of a class.
// For UTF-8 text a character is its byte sequence, a class lists sequences, and a class too
// long for the count byte is a long class ("{", or "}" negated, a four-byte length). Ignoring
// case, a letter beyond ASCII compiles to a class of its case variants, as the matcher folds
// only ASCII letters. A term of ASCII only compiles as CompilePattern does, for both encodings.
std::string CompileCharacterPattern(std::string_view utf8Term, TTextEncoding encoding,
                                    TCaseMode caseMode);

// Finds the first match of compiled in text. position in: 0 returns 0 at once; otherwise its
// magnitude is the 1-based start of the search and its sign the case mode (negative: an ASCII
// letter also matches its other case). position out: the start of the match, or the text's
// length + 1 (the start, if beyond the text) when there is none. Returns the match's length; a
// first match of length 0 returns 0 and ends the search. Throws "Invalid pattern!" when
// matching meets, while text is left, a byte that is no element code or an element cut off by
// the end of compiled (CompilePattern makes neither). Costs at most (elements x text length).
// encoding: how text holds its characters, one per byte or as UTF-8 (where a byte that starts
// no well-formed sequence is a character of its own, and a match starts only at a character).
int FindPattern(std::string_view text, std::string_view compiled, int& position,
                TTextEncoding encoding = TTextEncoding::Ansi);

struct TPatternElements;

// A compiled pattern read once for text in one encoding, for matching many lines: FindPattern
// then reads none of the compiled form again for each. Copies share what was read.
class TPattern {
 public:
  TPattern(std::string compiled, TTextEncoding encoding);

  const std::string& Compiled() const;
  TTextEncoding Encoding() const;

 private:
  friend int FindPattern(std::string_view text, const TPattern& pattern, int& position);

  std::shared_ptr<const TPatternElements> FElements;
};

// FindPattern as above, in the pattern's encoding.
int FindPattern(std::string_view text, const TPattern& pattern, int& position);

// The longest run of literal elements of compiled that every match must contain, as the text
// shows it (letter case aside in the case-folding mode); empty when there is none, or when
// compiled holds an invalid element, whose error only matching each line can raise.
std::string RequiredLiteral(std::string_view compiled,
                            TTextEncoding encoding = TTextEncoding::Ansi);

// Whether matching compiled (a term of ASCII) may depend on the text's encoding: it holds "." or
// a negated class not starred, which take one character; its other elements take one byte
// alike in both, and a starred run covers the same bytes either way.
bool MatchesCharacterWidths(std::string_view compiled);

}  // namespace zolt
