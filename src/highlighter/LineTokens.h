// A line's tokens as the scanner finds them, with the characters of a UTF-8 line kept whole:
// the scanner knows no character above 127 and steps over one a byte at a time, so a token that
// ends inside a character takes in the tokens up to the character's end. For the tools that
// list or export tokens; a Windows-1252 line's tokens are the scanner's, unchanged.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/TextEncoding.h"

namespace zolt {

class TSynIrc;

struct TLineToken {
  int Kind = 0;
  std::size_t Start = 0;  // bytes
  std::size_t Length = 0;

  friend bool operator==(const TLineToken&, const TLineToken&) = default;
};

// Every token of the line in order, the final skLineEnd included (a NUL ends the scan).
std::vector<TLineToken> ScanLineTokens(TSynIrc& syn, std::string_view line, int lineIndex,
                                       TTextEncoding encoding);

// The same tokens with starts and lengths counted in characters of a UTF-8 line.
std::vector<TLineToken> InCharacters(std::vector<TLineToken> tokens, std::string_view line);

}  // namespace zolt
