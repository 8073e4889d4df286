/*
 * Tests the pattern compiler and the matcher. CompilePattern turns a term into compiled bytes,
 * compared here as hex, and FindPattern runs compiled bytes over one line. FindPattern takes a
 * 1-based start whose sign picks the case mode, negative meaning ASCII letters fold. It returns
 * the match length and moves the position to the match, or past the text on a miss.
 * CompileCharacterPattern compiles a UTF-8 term for Windows-1252 or UTF-8 text, and FindPattern
 * given that encoding steps whole characters.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "grep/PatternMatch.h"

namespace zolt {
namespace {

// Each byte is read as unsigned, so bytes above 0x7F print as two digits, not as a sign-extended
// value.
std::string Hex(std::string_view bytes) {
  std::string hex;
  char digits[3];
  for (const char c : bytes) {
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(c));
    hex += digits;
  }
  return hex;
}

// Reads pairs of hex digits. A lone last digit is ignored.
std::string Unhex(std::string_view hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return bytes;
}

// A class body listing every byte once, with "]", "\" and "-" escaped.
std::string EveryByte() {
  std::string body;
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    // These three are escaped so they stay members instead of closing the class, escaping the next
    // byte or making a range.
    if (c == ']' || c == '\\' || c == '-') body += '\\';
    body += c;
  }
  return body;
}

std::string Repeat(std::string_view part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i)
    text += part;
  return text;
}

struct CompileCase {
  const char* name;
  std::string term;
  std::string hex;
};

class Compiling : public testing::TestWithParam<CompileCase> {};

TEST_P(Compiling, GivesTheCompiledBytes) {
  EXPECT_EQ(Hex(CompilePattern(GetParam().term)), GetParam().hex);
}

// A second star in a row empties the whole compiled form, and so does a star right after "^". A
// leading star, a "^" that is not first and a "$" that is not last are literals. An unclosed class
// drops itself and all after it. 255 members fit, but ten copies of "a-z" make 260 and shrink to
// the 26 distinct letters. A class of all 256 bytes acts as ".", and its negation becomes an empty
// class.
INSTANTIATE_TEST_SUITE_P(
    Cases, Compiling,
    testing::Values(
        CompileCase{"EmptyTerm", "", ""}, CompileCase{"Literals", "abc", "406140624063"},
        CompileCase{"AnchorsAndAny", "^a.b$", "5e40612e406224"},
        CompileCase{"CaretNotFirstIsLiteral", "a^", "4061405e"},
        CompileCase{"DollarNotLastIsLiteral", "a$b", "406140244062"},
        CompileCase{"LeadingStarIsLiteral", "*a", "402a4061"},
        CompileCase{"StarRepeatsTheElementBefore", "ab*", "40612a4062"},
        CompileCase{"StarRepeatsAClass", "[ab]*c", "2a5b0261624063"},
        CompileCase{"SecondStarEmptiesEverything", "xa**b", ""},
        CompileCase{"SecondStarAfterAny", ".**", ""},
        CompileCase{"StarAfterStartAnchor", "^*a", ""},
        CompileCase{"EscapedStarRepeated", "\\**", "2a402a"},
        CompileCase{"StarAfterALiteralStar", "\\*a*", "402a2a4061"},
        CompileCase{"Escapes", "\\t\\n\\.\\\\\\[\\$", "4009406e402e405c405b4024"},
        CompileCase{"TrailingBackslash", "a\\", "4061405c"},
        CompileCase{"UnclosedClassDropsTheRest", "ab[cd", "40614062"},
        CompileCase{"UnclosedClassFirst", "[ab", ""},
        CompileCase{"UnclosedClassAfterStar", "a*[b]*[c", "2a40612a5b0162"},
        CompileCase{"EscapedCloseLeavesClassOpen", "a[b\\]", "4061"},
        CompileCase{"Range", "[a-e]", "5b056162636465"},
        CompileCase{"ReversedRangeEndsWithSecondEnd", "[e-a]", "5b056562636461"},
        CompileCase{"ChainedRanges", "[a-c-e]", "5b056162636465"},
        CompileCase{"EscapedFirstEndIsTheRawLetter", "[\\t-z]", "5b070975767778797a"},
        CompileCase{"RangeFromSpace", "[ -0]", "5b11202122232425262728292a2b2c2d2e2f30"},
        CompileCase{"EqualEnds", "[a-a]", "5b0161"}, CompileCase{"HyphenFirst", "[-a]", "5b022d61"},
        CompileCase{"HyphenLast", "[a-]", "5b02612d"},
        CompileCase{"HyphenBesidePunctuation", "[+-z]", "5b032b2d7a"},
        CompileCase{"EscapedHyphen", "[a\\-z]", "5b03612d7a"},
        CompileCase{"NegatedClass", "[^ab]", "21026162"}, CompileCase{"EmptyClass", "[]", "5b00"},
        CompileCase{"EmptyNegatedClass", "[^]", "2100"},
        CompileCase{"EmptyClassThenLiterals", "[]a]", "5b004061405d"},
        CompileCase{"SpecialsInAClass", "[.*$[a^]", "5b062e2a245b615e"},
        CompileCase{"EscapedCloseInAClass", "[\\]]", "5b015d"},
        CompileCase{"RepeatsKept", "[aa]", "5b026161"},
        CompileCase{"TwoHundredFiftyFiveFit", "[" + std::string(255, 'a') + "]",
                    "5bff" + Repeat("61", 255)},
        CompileCase{"LongerListDropsRepeats", "[" + Repeat("a-z", 10) + "]",
                    "5b1a6162636465666768696a6b6c6d6e6f707172737475767778797a"},
        CompileCase{"EveryByteIsAnyCharacter", "x[" + EveryByte() + "a]*", "40782a2e"},
        CompileCase{"EveryByteNegatedMatchesNothing", "[^" + EveryByte() + "]", "5b00"}),
    [](const auto& info) { return std::string(info.param.name); });

struct FindCase {
  const char* name;
  std::string term;
  std::string text;
  // The start is 1-based, and a negative value ignores ASCII case.
  int positionIn;
  int result;
  int positionOut;
};

class Finding : public testing::TestWithParam<FindCase> {};

TEST_P(Finding, GivesLengthAndPosition) {
  const FindCase& c = GetParam();
  int position = c.positionIn;
  EXPECT_EQ(FindPattern(c.text, CompilePattern(c.term), position), c.result);
  EXPECT_EQ(position, c.positionOut);
}

// "abc" in "xxabcxx" from 1 gives 3 at position 3. A miss leaves the position one past the text, 5
// for "xabc". An empty match at the start ends the search, so "a*" on "bab" gives 0 at 1. From -3,
// "b" in "abab" is found at 4. A start past the text stays put, INT_MIN comes back as INT_MAX, and
// 0 stays 0. The last cases are long terms and lines, such as eight stars over a megabyte with no
// "b".
INSTANTIATE_TEST_SUITE_P(
    Cases, Finding,
    testing::Values(FindCase{"LiteralInside", "abc", "xxabcxx", 1, 3, 3},
                    FindCase{"StartAnchorMisses", "^abc", "xabc", 1, 0, 5},
                    FindCase{"StartAnchorHits", "^abc", "abc", 1, 3, 1},
                    FindCase{"StartAnchorFromALaterStart", "^abc", "abc", 2, 0, 4},
                    FindCase{"AnyTakesOneCharacter", "a.c", "abc", 1, 3, 1},
                    FindCase{"AnyNeedsACharacter", "a.c", "ac", 1, 0, 3},
                    FindCase{"StarGivesBack", "x*y", "zxxy", 1, 3, 2},
                    FindCase{"AnyStarTakesAll", ".*", "hello", 1, 5, 1},
                    FindCase{"StarIsGreedy", "a*", "aab", 1, 2, 1},
                    FindCase{"EmptyFirstMatchEndsTheSearch", "a*", "bab", 1, 0, 1},
                    FindCase{"LongestRepetitionFirst", "a*ab", "xaaab", 1, 4, 2},
                    FindCase{"TwoStars", "a*b*c", "xaabbbc", 1, 6, 2},
                    FindCase{"StarBeforeEndAnchor", "a*$", "baa", 1, 2, 2},
                    FindCase{"StarredClass", "[0-9]*x", "a12x", 1, 3, 2},
                    FindCase{"LiteralStar", "*a", "x*a", 1, 2, 2},
                    FindCase{"RepeatedLiteralStar", "\\**b", "a**b", 1, 3, 2},
                    FindCase{"EmptyPatternFromStarStar", "a**", "abc", 1, 0, 1},
                    FindCase{"UnclosedClassMatchesLikeThePrefix", "ab[cd", "xab", 1, 2, 2},
                    FindCase{"ChainedRange", "[a-c-e]", "d", 1, 1, 1},
                    FindCase{"ReversedRangeInside", "[z-a]", "m", 1, 1, 1},
                    FindCase{"ReversedRangeOutside", "[z-a]", "{", 1, 0, 2},
                    FindCase{"ReversedDigitsStayDigits", "[9-0]", ":", 1, 0, 2},
                    FindCase{"HyphenBesidePunctuationIsListed", "[+-z]", "-", 1, 1, 1},
                    FindCase{"HyphenBesidePunctuationIsNoRange", "[+-z]", ",", 1, 0, 2},
                    FindCase{"EmptyClassNeverMatches", "[]a]", "a]", 1, 0, 3},
                    FindCase{"EscapedCloseInAClass", "[\\]]", "x]", 1, 1, 2},
                    FindCase{"TabEscape", "\\t", "a\tb", 1, 1, 2},
                    FindCase{"BackslashNIsTheLetter", "\\n", "a\nn", 1, 1, 3},
                    FindCase{"DollarInsideIsLiteral", "a$b", "xa$b", 1, 3, 2},
                    FindCase{"LoneDollarNeverHits", "$", "abc", 1, 0, 4},
                    FindCase{"LoneCaretHasLengthZero", "^", "abc", 1, 0, 1},
                    FindCase{"EndAnchorNeedsNoCharacterLeft", "abc$", "abcd", 1, 0, 5},
                    FindCase{"EndAnchorAtTheEnd", "abc$", "xabc", 1, 3, 2},
                    FindCase{"NegatedClassAtTheLastCharacter", "[^a]", "b", 1, 1, 1},
                    FindCase{"NegatedClassAfterALiteral", "x[^y]", "xz", 1, 2, 1},
                    FindCase{"NegatedClassRejectsListed", "[^a]", "aab", 1, 1, 3},
                    FindCase{"CaseCounts", "ABC", "abc", 1, 0, 4},
                    FindCase{"CaseIgnored", "ABC", "abc", -1, 3, 1},
                    FindCase{"ClassIgnoresCase", "[a-c]", "B", -1, 1, 1},
                    FindCase{"ClassKeepsCase", "[a-c]", "B", 1, 0, 2},
                    FindCase{"NegatedClassIgnoresCase", "[^a]", "AAb", -1, 1, 3},
                    FindCase{"LiteralAfterAStarIgnoresCase", "x*Y", "XXy", -1, 3, 1},
                    FindCase{"AccentedLettersNeverFold", "\xE9", "\xC9", -1, 0, 2},
                    FindCase{"PositionZero", "a", "a", 0, 0, 0},
                    FindCase{"EmptyText", "a*", "", 1, 0, 1},
                    FindCase{"EmptyTermOnEmptyText", "", "", 1, 0, 1},
                    FindCase{"EmptyTermAtTheStart", "", "abc", 2, 0, 2},
                    FindCase{"StartInside", "a", "aba", 2, 1, 3},
                    FindCase{"NegativeStartInside", "b", "abab", -3, 1, 4},
                    FindCase{"StartBeyondTheText", "a", "abc", 7, 0, 7},
                    FindCase{"NegativeStartBeyondTheText", "a*", "abc", -7, 0, 7},
                    FindCase{"LowestStart", "a", "abc", INT_MIN, 0, INT_MAX},
                    FindCase{"EveryByteClass", "[" + EveryByte() + "]", "\xFF", 1, 1, 1},
                    FindCase{"EveryByteNegatedClass", "[^" + EveryByte() + "]", "abc", 1, 0, 4},
                    FindCase{"TermOfBackslashes", std::string(10000, '\\'),
                             "x" + std::string(5000, '\\'), 1, 5000, 2},
                    FindCase{"TermOfBrackets", Repeat("[]", 3000) + "[", "[]", 1, 0, 3},
                    FindCase{"ManyStarsOnALongLine", Repeat("a*", 5000) + "b",
                             std::string(2000, 'a') + "b", 1, 2001, 1},
                    FindCase{"AdversarialStarsOnAMegabyte", "a*a*a*a*a*a*a*a*[b]",
                             std::string(1 << 20, 'a'), 1, 0, (1 << 20) + 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Compiled forms that CompilePattern never makes: a byte that is no element code, or an element
// cut off by the end, raises "Invalid pattern!" only when matching reaches it with text left.
struct CompiledCase {
  const char* name;
  const char* hex;
  std::string text;
  bool raises;
  // Raising cases leave these at zero and check only the message.
  int result = 0;
  int positionOut = 0;
};

class MatchingCompiledForms : public testing::TestWithParam<CompiledCase> {};

TEST_P(MatchingCompiledForms, RaisesOnlyWhenAnInvalidElementMeetsText) {
  const CompiledCase& c = GetParam();
  int position = 1;
  if (c.raises) {
    try {
      FindPattern(c.text, Unhex(c.hex), position);
      FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "Invalid pattern!");
    }
    return;
  }
  EXPECT_EQ(FindPattern(c.text, Unhex(c.hex), position), c.result);
  EXPECT_EQ(position, c.positionOut);
}

// The compiled "a" followed by an unknown code raises on "ab" because the bad code is reached with
// "b" left. On "a" it ends with 0 at 2 instead, since no text remains there. A cut-off class or
// literal, or a star with nothing to repeat, raises once any text is present. An empty text is
// never tried.
INSTANTIATE_TEST_SUITE_P(
    Cases, MatchingCompiledForms,
    testing::Values(CompiledCase{"UnknownCodeWithTextLeft", "4061ff", "ab", true},
                    CompiledCase{"UnknownCodeAtTheEndOfText", "4061ff", "a", false, 0, 2},
                    CompiledCase{"UnknownCodeNeverReached", "4062ff", "ab", false, 0, 3},
                    CompiledCase{"UnknownCodeBehindAStar", "2a4061ff", "aab", true},
                    CompiledCase{"StarWithNothingToRepeat", "2a", "a", true},
                    CompiledCase{"EmptyTextIsNeverTried", "2a", "", false, 0, 1},
                    CompiledCase{"ClassCutOff", "5b0561", "a", true},
                    CompiledCase{"LiteralCutOff", "40", "a", true},
                    CompiledCase{"StarInAnElementsPlaceFails", "2a2a4061", "ba", false, 1, 2},
                    CompiledCase{"RepeatedStartAnchorStepsOne", "2a5e4062", "b", false, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Terms of characters, matched in each encoding's text ----

constexpr auto kAnsi = TTextEncoding::Ansi;
constexpr auto kUtf8 = TTextEncoding::Utf8;

struct CharacterCompileCase {
  const char* name;
  std::string term;  // UTF-8
  TTextEncoding encoding;
  TCaseMode caseMode;
  std::string hex;
};

class CompilingCharacters : public testing::TestWithParam<CharacterCompileCase> {};

TEST_P(CompilingCharacters, GivesTheBytesOfTheTextsEncoding) {
  const CharacterCompileCase& c = GetParam();
  EXPECT_EQ(Hex(CompileCharacterPattern(c.term, c.encoding, c.caseMode)), c.hex);
}

// In ANSI, "é" compiles to one literal byte. In UTF-8, a literal "é" becomes two literal bytes,
// but starred it becomes a class holding that one character. A character Windows-1252 lacks, such
// as "ж", compiles to an empty class, or is left out of a class. With IgnoreCase, non-ASCII
// letters become classes of their case forms, while ASCII letters stay plain for the matcher's own
// folding.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompilingCharacters,
    testing::Values(CharacterCompileCase{"AnsiLiteral", "caf\u00e9", kAnsi, TCaseMode::Sensitive,
                                         "40634061406640e9"},
                    CharacterCompileCase{"Utf8LiteralIsARunOfBytes", "\u00e9", kUtf8,
                                         TCaseMode::Sensitive, "40c340a9"},
                    CharacterCompileCase{"Utf8StarredIsAClassOfOne", "\u00e9*", kUtf8,
                                         TCaseMode::Sensitive, "2a5b02c3a9"},
                    CharacterCompileCase{"Utf8Class", "[\u00e9a]", kUtf8, TCaseMode::Sensitive,
                                         "5b03c3a961"},
                    CharacterCompileCase{"AnsiLacksTheCharacter", "\u0436", kAnsi,
                                         TCaseMode::Sensitive, "5b00"},
                    CharacterCompileCase{"AnsiClassLeavesItOut", "[^\u0436a]", kAnsi,
                                         TCaseMode::Sensitive, "210161"},
                    CharacterCompileCase{"AnsiFoldsWindows1252Letters", "\u00e9\u0161", kAnsi,
                                         TCaseMode::IgnoreCase, "5b02e9c95b029a8a"},
                    CharacterCompileCase{"Utf8FoldsCyrillic", "\u0436", kUtf8,
                                         TCaseMode::IgnoreCase, "5b04d0b6d096"},
                    CharacterCompileCase{"AsciiLettersFoldInTheMatcher", "a[b]", kUtf8,
                                         TCaseMode::IgnoreCase, "40615b0162"},
                    CharacterCompileCase{"EscapedAndAnchored", "^\\\u00e9$", kUtf8,
                                         TCaseMode::Sensitive, "5e40c340a924"}),
    [](const auto& info) { return std::string(info.param.name); });

// For terms made only of ASCII, the character compile equals CompilePattern for both encodings and
// both case modes. This includes the empty, unclosed and trailing-backslash forms.
TEST(CompilingCharacters, AsciiTermsCompileAsBytesDo) {
  for (const std::string term : {"a*[b-d]", "^x.y$", "[^a-c\\]]*z", "a**", "[ab", "\\t\\", "**"}) {
    for (const TTextEncoding encoding : {kAnsi, kUtf8}) {
      for (const TCaseMode mode : {TCaseMode::Sensitive, TCaseMode::IgnoreCase})
        EXPECT_EQ(CompileCharacterPattern(term, encoding, mode), CompilePattern(term)) << term;
    }
  }
}

// 130 two-byte characters take 260 bytes: more than the count byte holds.
TEST(CompilingCharacters, ALongUtf8ClassKeepsEveryCharacter) {
  std::string cyrillic;
  // Builds the two-byte UTF-8 form of every code point from U+0400 up to U+0481.
  for (char32_t c = 0x400; c < 0x482; ++c) {
    cyrillic += static_cast<char>(0xC0 | c >> 6);
    cyrillic += static_cast<char>(0x80 | (c & 0x3F));
  }
  for (const std::string prefix : {"[", "[^"}) {
    const std::string compiled =
        CompileCharacterPattern(prefix + cyrillic + "]x", kUtf8, TCaseMode::Sensitive);
    // U+0481 and U+0400 are the last and first members, and U+0482 lies just past them. The set
    // and the negated class must give opposite answers, so members beyond what one count byte
    // spans still count.
    for (const auto& [text, matches] : {std::pair<std::string, bool>{"\xD2\x81x", true},
                                        {"\xD0\x80x", true},
                                        {"\xD2\x82x", false},
                                        {"ax", false}}) {
      int position = 1;
      // A length above zero means a match. For "[^" the expected answer flips.
      EXPECT_EQ(FindPattern(text, compiled, position, kUtf8) > 0, matches == (prefix == "["))
          << prefix << " " << Hex(text);
    }
  }
}

struct Utf8FindCase {
  const char* name;
  std::string term;  // UTF-8
  TCaseMode caseMode;
  std::string text;  // UTF-8
  int result;        // in bytes
  int positionOut;
};

class FindingInUtf8 : public testing::TestWithParam<Utf8FindCase> {};

TEST_P(FindingInUtf8, TakesWholeCharacters) {
  const Utf8FindCase& c = GetParam();
  // The matcher reads the case mode from the start's sign, so IgnoreCase starts at -1.
  int position = c.caseMode == TCaseMode::IgnoreCase ? -1 : 1;
  EXPECT_EQ(
      FindPattern(c.text, CompileCharacterPattern(c.term, kUtf8, c.caseMode), position, kUtf8),
      c.result);
  EXPECT_EQ(position, c.positionOut);
}

// "a.b" in "xaéb" gives 4 bytes at 2, since "." takes the two bytes of "é". "a..b" needs two
// characters there and misses. A stray 0xE9 counts as one character. A match never starts inside a
// character, so "[^é]$" on "é" misses with position 3 rather than matching its second byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindingInUtf8,
    testing::Values(
        Utf8FindCase{"AnyIsOneCharacter", "a.b", TCaseMode::Sensitive, "xa\u00e9b", 4, 2},
        Utf8FindCase{"AnyIsNotTwoBytes", "a..b", TCaseMode::Sensitive, "a\u00e9b", 0, 5},
        Utf8FindCase{"ClassIsOneCharacter", "[\u00e9\u20ac]$", TCaseMode::Sensitive, "x\u20ac", 3,
                     2},
        Utf8FindCase{"NegatedClassTakesTheWholeCharacter", "[^a]b", TCaseMode::Sensitive,
                     "\U0001F600b", 5, 1},
        Utf8FindCase{"StarRepeatsTheCharacter", "x\u00e9*y", TCaseMode::Sensitive, "x\u00e9\u00e9y",
                     6, 1},
        Utf8FindCase{"StarGivesBackACharacter", ".*\u00e9", TCaseMode::Sensitive, "\u00e9\u00e9z",
                     4, 1},
        Utf8FindCase{"FoldsAccentedLetters", "\u00c9t\u00c9", TCaseMode::IgnoreCase,
                     "\u00e9T\u00e9", 5, 1},
        Utf8FindCase{"FoldsCyrillicInAClass", "[\u0416]", TCaseMode::IgnoreCase, "a\u0436", 2, 2},
        Utf8FindCase{"CaseCountsWithoutI", "\u00c9", TCaseMode::Sensitive, "\u00e9", 0, 3},
        Utf8FindCase{"AStrayByteIsACharacter", "a.b", TCaseMode::Sensitive,
                     "a\xE9"
                     "b",
                     3, 1},
        Utf8FindCase{"AMatchStartsOnlyAtACharacter", "[^\u00e9]$", TCaseMode::Sensitive, "\u00e9",
                     0, 3},
        Utf8FindCase{"AStarredMatchStartsOnlyAtACharacter", "x*[^\u00e9]$", TCaseMode::Sensitive,
                     "\u00e9", 0, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// A term compiled without an encoding still steps whole characters when matched as UTF-8: "."
// takes both bytes of "é", giving 4.
TEST(FindingInUtf8, AsciiTermsAsTheyCompile) {
  int position = 1;
  EXPECT_EQ(FindPattern("a\xC3\xA9"
                        "b",
                        CompilePattern("a.b"), position, kUtf8),
            4);
  // In these cases true goes with an unstarred "." or negated class. False goes with terms where
  // such elements are all starred or absent.
  EXPECT_TRUE(MatchesCharacterWidths(CompilePattern("a.b")));
  EXPECT_TRUE(MatchesCharacterWidths(CompilePattern("[^a]")));
  EXPECT_FALSE(MatchesCharacterWidths(CompilePattern("^a*[b.]\\.$")));
  EXPECT_FALSE(MatchesCharacterWidths(CompilePattern("echo.*nick")));
  EXPECT_FALSE(MatchesCharacterWidths(CompilePattern("a[^b]*c")));
}

}  // namespace
}  // namespace zolt
