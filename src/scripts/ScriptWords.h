// Reading a script line word by word: words are separated by blanks (space, tab), the blanks
// the client drops before a line.
#pragma once

#include <string_view>

#include "platform/Blanks.h"

namespace zolt {

// "-l", "-u10": a switch given to a command before its operands.
constexpr bool IsOption(std::string_view word) {
  return word.size() > 1 && word.front() == '-';
}

// Takes the words of a text from the front.
class TWordReader {
 public:
  constexpr explicit TWordReader(std::string_view text) : FRest(text) {}

  // The next word, or empty at the end.
  constexpr std::string_view Next() {
    SkipBlanks();
    std::size_t end = 0;
    while (end < FRest.size() && !IsBlank(FRest[end]))
      ++end;
    const std::string_view word = FRest.substr(0, end);
    FRest.remove_prefix(end);
    return word;
  }
  // The next word that does not start with "-": options such as "-l" are skipped.
  constexpr std::string_view NextAfterOptions() {
    std::string_view word = Next();
    while (IsOption(word))
      word = Next();
    return word;
  }
  // What follows the words taken so far, without leading blanks.
  constexpr std::string_view Rest() {
    SkipBlanks();
    return FRest;
  }

 private:
  constexpr void SkipBlanks() {
    while (!FRest.empty() && IsBlank(FRest.front()))
      FRest.remove_prefix(1);
  }

  std::string_view FRest;
};

}  // namespace zolt
