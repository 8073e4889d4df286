// The literal every match of a term must contain, and the search for it in a block of bytes.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "grep/LiteralFinder.h"
#include "grep/PatternMatch.h"

namespace zolt {
namespace {

struct RequiredCase {
  const char* name;
  const char* term;
  std::string literal;
};

class RequiredLiteralOf : public testing::TestWithParam<RequiredCase> {};

// RequiredLiteral reads the compiled form, so each term is compiled first.
TEST_P(RequiredLiteralOf, IsTheLongestRunOfLiteralsOutsideStars) {
  EXPECT_EQ(RequiredLiteral(CompilePattern(GetParam().term)), GetParam().literal);
}

// In "ab*cd" the star makes "b" optional, leaving the runs "a" and "cd", and the longer run wins.
// "echo.*nick" has two runs of four, and the first is kept. Anchors, classes and "." cut runs, and
// an escape counts as the character it stands for.
INSTANTIATE_TEST_SUITE_P(
    Terms, RequiredLiteralOf,
    testing::Values(RequiredCase{"Plain", "Welcome", "Welcome"},
                    RequiredCase{"AnchorsAreNoPart", "^msg $", "msg "},
                    RequiredCase{"ClassesAndDotsCut", "n[io]ck.ba", "ck"},
                    RequiredCase{"TheFirstOfEqualRuns", "echo.*nick", "echo"},
                    RequiredCase{"AStarredLiteralMayBeAbsent", "ab*cd", "cd"},
                    RequiredCase{"EscapesAreTheirCharacters", "a\\.b\\t", "a.b\t"},
                    RequiredCase{"NoLiteral", ".*[ab]", ""}, RequiredCase{"EmptyTerm", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Compiled bytes go straight in. A byte that is no element code, or a star with nothing after it,
// makes the whole result empty rather than a partial run.
TEST(RequiredLiteral, NoneWhenAnElementIsInvalid) {
  EXPECT_EQ(RequiredLiteral(std::string("@a@b\x01", 5)), "");
  EXPECT_EQ(RequiredLiteral("@a*"), "");
}

struct FindCase {
  const char* name;
  std::string text;
  std::string literal;
  bool foldCase;
  std::size_t from;
  std::size_t found;
};

class Finding : public testing::TestWithParam<FindCase> {};

TEST_P(Finding, GivesTheFirstOccurrenceFromAnOffset) {
  const FindCase& c = GetParam();
  EXPECT_EQ(TLiteralFinder(c.literal, c.foldCase).Find(c.text, c.from), c.found);
}

constexpr std::size_t npos = TLiteralFinder::npos;
// Holds "Welcome" at 40 and "welcome" at 87 (40 + 7 + 40), both past the first sixteen bytes.
const std::string kLong = std::string(40, 'x') + "Welcome" + std::string(40, 'x') + "welcome";

// Find returns the first offset at or after from, or npos. An empty literal matches at from
// itself. With foldCase only A-Z and a-z fold, so 0xC9 and 0xE9 stay apart. "[{@`", the bytes
// beside the ASCII letters, match only themselves.
INSTANTIATE_TEST_SUITE_P(
    Cases, Finding,
    testing::Values(FindCase{"AtTheStart", "abc", "ab", false, 0, 0},
                    FindCase{"AtTheVeryEnd", "xxab", "ab", false, 0, 2},
                    FindCase{"Absent", "abc", "abd", false, 0, npos},
                    FindCase{"LongerThanTheText", "ab", "abc", false, 0, npos},
                    FindCase{"FromAnOffset", "abab", "ab", false, 1, 2},
                    FindCase{"EmptyLiteralAtTheOffset", "abc", "", false, 2, 2},
                    FindCase{"PastWideBlocks", kLong, "Welcome", false, 0, 40},
                    FindCase{"CaseCountsByDefault", kLong, "welcome", false, 0, 87},
                    FindCase{"FoldedLetters", kLong, "WELCOME", true, 41, 87},
                    FindCase{"OnlyAsciiLettersFold", "\xC9t\xE9", "\xE9T", true, 0, npos},
                    FindCase{"OtherBytesStayExact", "[{@`", "{@", true, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Against the plain search, on texts that cross the finder's sixteen-byte steps.
TEST(LiteralFinder, FindsWhatAByteByByteSearchFinds) {
  // The fixed seed gives the same 20000 cases on every run, so a failure repeats. Texts run up to
  // 70 bytes and literals up to 4, and case folding alternates from case to case.
  std::mt19937 random(42);
  // '[' and '{' lie 32 apart, like an upper and lower case letter, so they check that only letters
  // fold.
  const std::string alphabet = "aAbB[{";
  const auto make = [&](std::size_t maxLength) {
    std::string text(std::uniform_int_distribution<std::size_t>(0, maxLength)(random), ' ');
    for (char& c : text)
      c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
    return text;
  };
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  for (int i = 0; i < 20000; ++i) {
    const std::string text = make(70);
    const std::string literal = make(4);
    const bool foldCase = i % 2 == 1;
    // from may be one past the end. Then the reference loop never runs and npos is expected, even
    // for an empty literal.
    const std::size_t from = std::uniform_int_distribution<std::size_t>(0, text.size() + 1)(random);
    std::size_t expected = npos;
    // The reference is the first s, starting at from, where every byte of the literal matches,
    // compared folded when asked.
    for (std::size_t s = from; s + literal.size() <= text.size() && expected == npos; ++s) {
      bool same = true;
      for (std::size_t k = 0; k < literal.size() && same; ++k) {
        same = foldCase ? fold(text[s + k]) == fold(literal[k]) : text[s + k] == literal[k];
      }
      if (same) expected = s;
    }
    ASSERT_EQ(TLiteralFinder(literal, foldCase).Find(text, from), expected)
        << "text " << text << ", literal " << literal << ", from " << from << ", fold " << foldCase;
  }
}

}  // namespace
}  // namespace zolt
