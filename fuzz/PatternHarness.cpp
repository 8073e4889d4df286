// The pattern language on any input: byte 0 picks the mode and the start position, byte 1 the
// length of the term, the term follows and the rest is the text. The term is compiled, or in
// raw mode used as compiled bytes as they are. Both case modes are searched, and the answers
// are checked against what any search must satisfy: a match lies inside the text at or after
// the start, a search started anywhere between the start and the answer gives the same answer,
// and in the case-ignoring mode flipping the letter case of the text changes nothing. The term
// is also taken as characters and matched in ANSI and in UTF-8 text.
#include <optional>
#include <string>

#include "FuzzHarness.h"
#include "grep/PatternMatch.h"

namespace zolt::fuzz {
namespace {

constexpr unsigned kRawMode = 0x01;
constexpr unsigned kLaterStart = 0x02;

struct TOutcome {
  int Result = 0;
  int Position = 0;
  friend bool operator==(const TOutcome&, const TOutcome&) = default;
};

// nullopt when the search raised "Invalid pattern!".
std::optional<TOutcome> Search(std::string_view text, std::string_view compiled, int position) {
  TOutcome outcome;
  if (!ExpectHandled([&] { outcome.Result = FindPattern(text, compiled, position); },
                     [](std::string_view error) { return error == "Invalid pattern!"; })) {
    return std::nullopt;
  }
  outcome.Position = position;
  return outcome;
}

bool IsElementCode(char c) {
  return c == '@' || c == '.' || c == '^' || c == '$' || c == '[' || c == '!' || c == '*';
}

// What a compiled term looks like: whole elements, "^" only first, "$" only last, and every
// star in front of a one-character element.
void CheckCompiledForm(std::string_view compiled) {
  for (std::size_t k = 0; k < compiled.size();) {
    const char code = compiled[k];
    Check(IsElementCode(code), "every element starts with a code");
    Check(code != '^' || k == 0, "the start anchor stands first");
    Check(code != '$' || k + 1 == compiled.size(), "the end anchor stands last");
    if (code == '*') {
      Check(k + 1 < compiled.size() &&
                std::string_view("@.[!").find(compiled[k + 1]) != std::string_view::npos,
            "a star repeats a one-character element");
      ++k;
      continue;
    }
    std::size_t width = 1;
    if (code == '@') width = 2;
    if (code == '[' || code == '!') {
      Check(k + 1 < compiled.size(), "a class has its count");
      width = 2 + static_cast<unsigned char>(compiled[k + 1]);
    }
    Check(k + width <= compiled.size(), "an element is whole");
    k += width;
  }
}

void CheckOutcome(const TOutcome& outcome, std::size_t start, std::size_t length) {
  const auto position = static_cast<std::size_t>(outcome.Position);
  Check(outcome.Result >= 0 && outcome.Position >= 1, "result and position are not negative");
  Check(position >= start, "nothing is found before the start");
  if (outcome.Result > 0) {
    Check(position + static_cast<std::size_t>(outcome.Result) - 1 <= length,
          "a match lies inside the text");
  } else {
    Check(position <= std::max(start, length + 1), "the position stays within the text");
  }
}

std::string FlipLetterCase(std::string_view text) {
  std::string flipped(text);
  for (char& c : flipped) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) c = static_cast<char>(c ^ 0x20);
  }
  return flipped;
}

void SearchBothModes(std::string_view text, std::string_view compiled, std::size_t start,
                     bool mayRaise) {
  for (const int sign : {1, -1}) {
    const std::optional<TOutcome> outcome = Search(text, compiled, sign * static_cast<int>(start));
    Check(outcome || mayRaise, "a compiled term never raises");
    if (!outcome) continue;
    CheckOutcome(*outcome, start, text.size());
    // The searches from every later start up to the answer skip only positions without a match.
    const std::size_t last = std::min<std::size_t>(outcome->Position, text.size());
    for (const std::size_t later : {start + 1, (start + last) / 2, last}) {
      if (later < start || later > last) continue;
      Check(Search(text, compiled, sign * static_cast<int>(later)) == outcome,
            "a later start up to the answer finds the same");
    }
    if (sign < 0) {
      Check(Search(FlipLetterCase(text), compiled, -static_cast<int>(start)) == outcome,
            "letter case does not count when ignored");
    }
  }
}

// The term read as characters (an ill-formed byte stands for U+FFFD), compiled for each encoding
// and matched in the text as that encoding holds it: a match lies inside the text, and in UTF-8
// text it starts and ends where characters do (an ill-formed byte is a character of its own).
void SearchAsCharacters(std::string_view text, std::string_view term) {
  for (const TTextEncoding encoding : {TTextEncoding::Ansi, TTextEncoding::Utf8}) {
    for (const TCaseMode caseMode : {TCaseMode::Sensitive, TCaseMode::IgnoreCase}) {
      const std::string compiled = CompileCharacterPattern(term, encoding, caseMode);
      int position = caseMode == TCaseMode::IgnoreCase ? -1 : 1;
      const int result = FindPattern(text, compiled, position, encoding);
      Check(position >= 1 && result >= 0 &&
                static_cast<std::size_t>(position + result) <= text.size() + 1,
            "a match of characters lies inside the text");
      if (encoding == TTextEncoding::Ansi || result == 0) continue;
      std::size_t at = 0;
      while (at + 1 < static_cast<std::size_t>(position))
        at += Utf8SequenceLength(text, at);
      Check(at + 1 == static_cast<std::size_t>(position), "a UTF-8 match starts at a character");
      while (at + 1 < static_cast<std::size_t>(position + result))
        at += Utf8SequenceLength(text, at);
      Check(at + 1 == static_cast<std::size_t>(position + result),
            "a UTF-8 match ends at a character");
    }
  }
}

}  // namespace

void FuzzPattern(std::string_view bytes) {
  if (bytes.size() < 2) return;
  const auto mode = static_cast<unsigned char>(bytes[0]);
  const std::string_view rest = bytes.substr(2);
  const std::string_view term = rest.substr(0, static_cast<unsigned char>(bytes[1]));
  const std::string_view text = rest.substr(term.size());
  // The search across scripts starts at the first character; other starts may lie anywhere up
  // to one beyond the position after the text.
  const std::size_t start = (mode & kLaterStart) ? 1 + (mode >> 2) % (text.size() + 2) : 1;

  int zero = 0;
  Check(FindPattern(text, term, zero) == 0 && zero == 0, "position 0 returns at once");
  if (mode & kRawMode) {
    SearchBothModes(text, term, start, true);
  } else {
    const std::string compiled = CompilePattern(term);
    CheckCompiledForm(compiled);
    SearchBothModes(text, compiled, start, false);
    SearchAsCharacters(text, term);
  }
}

}  // namespace zolt::fuzz
