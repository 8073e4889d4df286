// FindPattern against a plain backtracking matcher that follows the pattern language's
// matching rules step by step, on many generated terms, compiled forms and texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "grep/LiteralFinder.h"
#include "grep/PatternMatch.h"
#include "platform/TextEncoding.h"

namespace zolt {
namespace {

struct Outcome {
  bool raises = false;
  int result = 0;
  int position = 0;

  friend bool operator==(const Outcome&, const Outcome&) = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
  if (outcome.raises) return out << "raises";
  return out << outcome.result << " at " << outcome.position;
}

// Greedy repetition with backtracking, exponential on purpose: it is the reference.
class BacktrackingMatcher {
 public:
  BacktrackingMatcher(std::string_view text, std::string_view pattern, bool foldCase)
      : FText(text), FPattern(pattern), FFoldCase(foldCase) {}

  // The element's width; 0 for a byte that is no code or an element cut off by the end.
  std::size_t Width(std::size_t k) const {
    if (k >= FPattern.size()) return 0;
    switch (FPattern[k]) {
      case '.':
      case '^':
      case '$':
      case '*':
        return 1;
      case '@':
        return k + 2 <= FPattern.size() ? 2 : 0;
      case '[':
      case '!': {
        if (k + 1 >= FPattern.size()) return 0;
        const std::size_t width = static_cast<unsigned char>(FPattern[k + 1]) + 2u;
        return k + width <= FPattern.size() ? width : 0;
      }
      default:
        return 0;
    }
  }

  bool Same(char textChar, char patternChar) const {
    if (textChar == patternChar) return true;
    const auto c = static_cast<unsigned char>(patternChar);
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return FFoldCase && letter && textChar == static_cast<char>(c ^ 0x20);
  }

  bool Listed(char c, std::size_t k) const {
    const auto count = static_cast<unsigned char>(FPattern[k + 1]);
    for (std::size_t i = 0; i < count; ++i) {
      if (Same(c, FPattern[k + 2 + i])) return true;
    }
    return false;
  }

  // The step (0 or 1) of element k at p, or nullopt when it fails.
  std::optional<std::size_t> MatchElement(std::size_t p, std::size_t k) const {
    if (p > FText.size()) {
      if (Width(k) > 0 && FPattern[k] == '$') return 0;
      return std::nullopt;
    }
    if (Width(k) == 0) throw std::runtime_error("Invalid pattern!");
    const char c = FText[p - 1];
    switch (FPattern[k]) {
      case '@':
        return Same(c, FPattern[k + 1]) ? std::optional<std::size_t>(1) : std::nullopt;
      case '.':
        return 1;
      case '[':
        return Listed(c, k) ? std::optional<std::size_t>(1) : std::nullopt;
      case '!':
        return Listed(c, k) ? std::nullopt : std::optional<std::size_t>(1);
      case '^':
        return p == 1 ? std::optional<std::size_t>(0) : std::nullopt;
      default:
        return std::nullopt;
    }
  }

  std::size_t MatchFrom(std::size_t p, std::size_t k) const {
    while (k < FPattern.size()) {
      if (FPattern[k] == '*') {
        const std::size_t repeated = k + 1;
        std::size_t q = p;
        while (q <= FText.size() && MatchElement(q, repeated))
          ++q;
        for (std::size_t back = q + 1; back-- > p;) {
          if (const std::size_t end = MatchFrom(back, repeated + Width(repeated))) return end;
        }
        return 0;
      }
      const auto step = MatchElement(p, k);
      if (!step) return 0;
      p += *step;
      k += Width(k);
    }
    return p;
  }

  Outcome Find(int position) const {
    if (position == 0) return {};
    const std::size_t start = static_cast<std::size_t>(std::abs(position));
    try {
      for (std::size_t s = start; s <= FText.size(); ++s) {
        if (const std::size_t end = MatchFrom(s, 0))
          return {false, static_cast<int>(end - s), static_cast<int>(s)};
      }
    } catch (const std::runtime_error&) {
      return {true};
    }
    return {false, 0, static_cast<int>(std::max(start, FText.size() + 1))};
  }

 private:
  std::string_view FText;
  std::string_view FPattern;
  bool FFoldCase;
};

Outcome Find(std::string_view text, std::string_view compiled, int position) {
  try {
    const int result = FindPattern(text, compiled, position);
    return {false, result, position};
  } catch (const std::runtime_error&) {
    return {true};
  }
}

std::string RandomString(std::mt19937& random, std::string_view alphabet, std::size_t maxLength) {
  std::string text(std::uniform_int_distribution<std::size_t>(0, maxLength)(random), ' ');
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  for (char& c : text)
    c = alphabet[pick(random)];
  return text;
}

void ExpectSameOutcomes(std::mt19937& random, std::string_view compiled) {
  for (int i = 0; i < 6; ++i) {
    const std::string text = RandomString(random, "aabAB-*", 10);
    const int reach = static_cast<int>(text.size()) + 2;
    const int position = std::uniform_int_distribution<int>(-reach, reach)(random);
    const bool foldCase = position < 0;
    ASSERT_EQ(Find(text, compiled, position),
              BacktrackingMatcher(text, compiled, foldCase).Find(position))
        << "compiled " << testing::PrintToString(compiled) << ", text \"" << text << "\", position "
        << position;
  }
}

TEST(PatternProperty, CompiledTermsMatchLikeTheBacktrackingSearch) {
  std::mt19937 random(20240601);
  for (int i = 0; i < 20000; ++i) {
    const std::string term = RandomString(random, "aabA.**^$[]-\\t", 9);
    ASSERT_NO_FATAL_FAILURE(ExpectSameOutcomes(random, CompilePattern(term))) << "term " << term;
  }
}

// Raw compiled forms also reach bytes that are no element code and elements cut off by the end.
TEST(PatternProperty, ArbitraryCompiledFormsMatchAndRaiseLikeTheBacktrackingSearch) {
  std::mt19937 random(7);
  const std::string bytes = std::string("@.^$[!*aAbx-") + '\x01' + '\x02';
  for (int i = 0; i < 20000; ++i) {
    ASSERT_NO_FATAL_FAILURE(ExpectSameOutcomes(random, RandomString(random, bytes, 8)));
  }
}

// The search across scripts skips every text without the required literal: no text it skips
// may hold a match of length above 0.
TEST(PatternProperty, EveryMatchHoldsTheRequiredLiteral) {
  std::mt19937 random(1999);
  for (int i = 0; i < 20000; ++i) {
    const std::string term = RandomString(random, "aabA.**^$[]-\\t", 9);
    const std::string compiled = CompilePattern(term);
    const std::string literal = RequiredLiteral(compiled);
    for (const int start : {1, -1}) {
      const TLiteralFinder finder(literal, start < 0);
      for (int j = 0; j < 6; ++j) {
        const std::string text = RandomString(random, "aabAB-*", 10);
        int position = start;
        if (FindPattern(text, compiled, position) > 0) {
          ASSERT_NE(finder.Find(text), TLiteralFinder::npos)
              << "term " << term << ", text \"" << text << "\", start " << start;
        }
      }
    }
  }
}

// A term of characters stands in for a byte term in which each of a few characters is a byte of
// its own: é É ж Ж as e E z Z (so that ASCII folding folds them as the letters they stand for),
// € and an emoji as # and %. Matched in UTF-8 text and in ANSI text (which lacks ж, Ж and the
// emoji), each must find what the byte term finds in the stand-in text, in bytes.
struct StandIn {
  char byte;
  const char* utf8;
  int ansi;  // its Windows-1252 byte, -1 for none
};
constexpr StandIn kStandIns[] = {{'e', "\u00e9", 0xE9}, {'E', "\u00c9", 0xC9},
                                 {'z', "\u0436", -1},   {'Z', "\u0416", -1},
                                 {'#', "\u20ac", 0x80}, {'%', "\U0001F600", -1}};

std::string Real(std::string_view standIn, bool utf8) {
  std::string real;
  for (const char c : standIn) {
    const auto found = std::find_if(std::begin(kStandIns), std::end(kStandIns),
                                    [c](const StandIn& s) { return s.byte == c; });
    if (found == std::end(kStandIns)) {
      real += c;
    } else if (utf8) {
      real += found->utf8;
    } else {
      real += static_cast<char>(found->ansi);
    }
  }
  return real;
}

// The offset in the real text of each stand-in character, and of the text's end.
std::vector<int> RealOffsets(std::string_view standIn, bool utf8) {
  std::vector<int> offsets{0};
  for (const char c : standIn)
    offsets.push_back(offsets.back() + static_cast<int>(Real(std::string(1, c), utf8).size()));
  return offsets;
}

TEST(PatternProperty, CharacterTermsMatchAsTheirStandInsDo) {
  std::mt19937 random(30);
  for (int i = 0; i < 20000; ++i) {
    const std::string standInTerm = RandomString(random, "aA.**^$[]\\teEzZ#%", 9);
    const std::string standInCompiled = CompilePattern(standInTerm);
    for (const bool utf8 : {true, false}) {
      const TTextEncoding encoding = utf8 ? TTextEncoding::Utf8 : TTextEncoding::Ansi;
      const std::string text = RandomString(random, utf8 ? "aAteEzZ#%" : "aAteE#", 8);
      const std::vector<int> offsets = RealOffsets(text, utf8);
      for (const TCaseMode mode : {TCaseMode::Sensitive, TCaseMode::IgnoreCase}) {
        const int start = mode == TCaseMode::IgnoreCase ? -1 : 1;
        int expectedPosition = start;
        const int expectedLength = FindPattern(text, standInCompiled, expectedPosition);
        const std::size_t from = static_cast<std::size_t>(expectedPosition - 1);
        const int bytesBefore = offsets[from];
        const int bytesMatched =
            offsets[from + static_cast<std::size_t>(expectedLength)] - bytesBefore;
        const std::string compiled =
            CompileCharacterPattern(Real(standInTerm, true), encoding, mode);
        int position = start;
        const std::string realText = Real(text, utf8);
        ASSERT_EQ(FindPattern(realText, compiled, position, encoding), bytesMatched)
            << "term " << standInTerm << ", text " << text << (utf8 ? " in UTF-8" : " in ANSI")
            << (start < 0 ? ", ignoring case" : "");
        ASSERT_EQ(position, bytesBefore + 1) << "term " << standInTerm << ", text " << text;
        if (bytesMatched > 0) {
          ASSERT_NE(TLiteralFinder(RequiredLiteral(compiled, encoding), start < 0).Find(realText),
                    TLiteralFinder::npos)
              << "term " << standInTerm << ", text " << text;
        }
      }
    }
  }
}

// In UTF-8 text that is not all well-formed (a file with a byte order mark may hold any bytes),
// a match still starts and ends where characters do, each ill-formed byte a character of its
// own.
TEST(PatternProperty, Utf8MatchesStartAndEndAtCharacters) {
  std::mt19937 random(8);
  const std::string textBytes = "a\xC3\xA9\xE2\x82\xAC\x80\xC3\xF0\x9F\x98\x80";
  for (int i = 0; i < 20000; ++i) {
    const std::string term = Real(RandomString(random, "a.*^$[]\\eEzZ#%", 8), true);
    const std::string text = RandomString(random, textBytes, 12);
    std::vector<bool> atCharacter(text.size() + 2, false);
    for (std::size_t at = 0; at <= text.size();
         at += std::max<std::size_t>(1, Utf8SequenceLength(text, at)))
      atCharacter[at + 1] = true;
    for (const TCaseMode mode : {TCaseMode::Sensitive, TCaseMode::IgnoreCase}) {
      int position = mode == TCaseMode::IgnoreCase ? -1 : 1;
      const int length = FindPattern(text, CompileCharacterPattern(term, TTextEncoding::Utf8, mode),
                                     position, TTextEncoding::Utf8);
      ASSERT_TRUE(atCharacter[static_cast<std::size_t>(position)]) << "term " << term;
      ASSERT_TRUE(atCharacter[static_cast<std::size_t>(position + length)]) << "term " << term;
    }
  }
}

// A term of ASCII compiles once. Where it is said not to depend on the text's encoding, it
// matches UTF-8 text a byte at a time exactly as a character at a time.
TEST(PatternProperty, AsciiTermsThatIgnoreWidthsMatchAlikeInBothEncodings) {
  std::mt19937 random(9);
  const std::string textBytes = "ab\xC3\xA9\xE2\x82\xAC\x80\xC3\xF0\x9F\x98\x80";
  int compared = 0;
  for (int i = 0; i < 40000; ++i) {
    const std::string compiled = CompilePattern(RandomString(random, "ab.**^$[]^", 8));
    if (MatchesCharacterWidths(compiled)) continue;
    ++compared;
    const std::string text = RandomString(random, textBytes, 12);
    for (const int start : {1, -1}) {
      int bytePosition = start;
      int characterPosition = start;
      ASSERT_EQ(FindPattern(text, compiled, bytePosition, TTextEncoding::Ansi),
                FindPattern(text, compiled, characterPosition, TTextEncoding::Utf8))
          << testing::PrintToString(compiled) << " " << testing::PrintToString(text);
      ASSERT_EQ(bytePosition, characterPosition) << testing::PrintToString(compiled);
    }
  }
  EXPECT_GT(compared, 10000);
}

}  // namespace
}  // namespace zolt
