// The scanner: one table of lines and the tokens they give, then the contract the editor
// relies on (contiguous tokens, the range byte, attributes per kind).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "highlighter/SynIrc.h"

namespace zolt {
namespace {

// Kind and text of one token, compared as a pair so a case's expected list can be matched with
// ElementsAreArray; the stream operator prints the kind through TokenKindName, so a failed match
// shows kind names rather than numbers.
struct Token {
  int kind;
  std::string text;
  friend bool operator==(const Token&, const Token&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Token& token) {
    return out << TokenKindName(token.kind) << " \"" << token.text << "\"";
  }
};

// The tokens before skLineEnd; fails the test unless they cover the line up to its end (or up
// to its first NUL) without a gap.
std::vector<Token> Scan(TSynIrc& syn, std::string_view line) {
  std::vector<Token> tokens;
  int expectedStart = 0;
  // BeginLine already positions the scanner on the first token, so the loop reads that token
  // before the first NextToken. On an empty line AtLineEnd holds at once and no token is taken.
  for (syn.BeginLine(line, 0); !syn.AtLineEnd(); syn.NextToken()) {
    // Each token must start where the previous one ended, and its text must be the slice of the
    // line at that start. Together these prove the tokens are contiguous, e.g. "/msg" then " "
    // must start at 0 and 4.
    EXPECT_EQ(syn.TokenStart(), expectedStart);
    EXPECT_EQ(syn.TokenText(),
              line.substr(static_cast<std::size_t>(syn.TokenStart()), syn.TokenText().size()));
    tokens.push_back({syn.TokenKind(), std::string(syn.TokenText())});
    expectedStart += static_cast<int>(syn.TokenText().size());
  }
  // The line end token sits just past the last token. That end must be the first NUL or, if there
  // is none, the line's length: for "ab\0;cd" it is 2, so nothing after the NUL is scanned.
  EXPECT_EQ(syn.TokenStart(), expectedStart);
  EXPECT_EQ(static_cast<std::size_t>(expectedStart), std::min(line.find('\0'), line.size()));
  EXPECT_TRUE(syn.TokenText().empty());
  return tokens;
}

class ScannerTest : public testing::Test {
 protected:
  // Starts from the main window's lists and adds "both" as a reserved word and "BOTH" as a
  // command, so one word is in both lists. It also adds "a-b", an entry no scanned word can equal
  // because '-' ends an identifier.
  ScannerTest() {
    ApplyMainWindowSettings(FSyn);
    FSyn.KeyWords().Add("both");
    FSyn.KeyWords().Add("a-b");
    FSyn.IRCCommands().Add("BOTH");
  }
  TSynIrc FSyn;
};

// One table row: the test name, the line, the preprocessor flag to set first, and the tokens
// expected before the line end.
struct ScanCase {
  const char* name;
  std::string line;
  bool detectPreprocessor;
  std::vector<Token> tokens;
};

class Scanning : public ScannerTest, public testing::WithParamInterface<ScanCase> {};

TEST_P(Scanning, SplitsTheLineIntoTokens) {
  // Set for every case, since the flag decides how far a '#' token reaches.
  FSyn.SetDetectPreprocessor(GetParam().detectPreprocessor);
  EXPECT_THAT(Scan(FSyn, GetParam().line), testing::ElementsAreArray(GetParam().tokens));
}

// '{' and '(' are symbols but '}' and ')' are other characters. Without the flag, '#' takes only
// following digits; with it, everything up to a line break. '""' is an empty string, but '"""'
// opens one that ends at the next quote, and an unclosed string takes a line break. A second dot
// in a row ends a number, bytes above 127 end a word, control bytes join spaces, \r\n pairs and a
// NUL ends the line and any comment. The lambda turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, Scanning,
    testing::Values(
        ScanCase{"EmptyLine", "", false, {}},
        ScanCase{"CommandHashAndWords",
                 "/msg #chan hi",
                 false,
                 {{skIRCCommand, "/msg"},
                  {skSpace, " "},
                  {skString, "#"},
                  {skIdentifier, "chan"},
                  {skSpace, " "},
                  {skIdentifier, "hi"}}},
        ScanCase{"ListsIgnoreAsciiCase",
                 "/MSG /Msg Finger",
                 false,
                 {{skIRCCommand, "/MSG"},
                  {skSpace, " "},
                  {skIRCCommand, "/Msg"},
                  {skSpace, " "},
                  {skKey, "Finger"}}},
        ScanCase{"SlashIsPartOfTheWord",
                 "msg //msg",
                 false,
                 {{skIdentifier, "msg"}, {skSpace, " "}, {skIdentifier, "//msg"}}},
        ScanCase{"ReservedWordWinsOverCommand", "BoTh", false, {{skKey, "BoTh"}}},
        ScanCase{"EntryWithHyphenNeverMatches",
                 "a-b",
                 false,
                 {{skIdentifier, "a"}, {skOtherChar, "-"}, {skIdentifier, "b"}}},
        ScanCase{
            "DollarIdentThenSymbol", "$nick(", false, {{skDollarIdent, "$nick"}, {skSymbol, "("}}},
        ScanCase{"LoneDollar", "$$x", false, {{skDollarIdent, "$"}, {skDollarIdent, "$x"}}},
        ScanCase{"VariableTakesSlashes", "%a/b", false, {{skVariable, "%a/b"}}},
        ScanCase{
            "CommentToTheEnd",
            "echo x;y \"z",
            false,
            {{skIdentifier, "echo"}, {skSpace, " "}, {skIdentifier, "x"}, {skComment, ";y \"z"}}},
        ScanCase{"OpeningAndClosingBraces",
                 "{}()",
                 false,
                 {{skSymbol, "{"}, {skOtherChar, "}"}, {skSymbol, "("}, {skOtherChar, ")"}}},
        ScanCase{"HashTakesDigits", "#123x", false, {{skString, "#123"}, {skIdentifier, "x"}}},
        ScanCase{
            "HashTakesTheLineAsPreprocessor", "#123x ;y", true, {{skPreprocessor, "#123x ;y"}}},
        ScanCase{"PreprocessorStopsAtLineBreak",
                 "#a\rb",
                 true,
                 {{skPreprocessor, "#a"}, {skSpace, "\r"}, {skIdentifier, "b"}}},
        ScanCase{"SemicolonInsideString",
                 "\"a;b\" c",
                 false,
                 {{skString, "\"a;b\""}, {skSpace, " "}, {skIdentifier, "c"}}},
        ScanCase{"UnclosedString",
                 "x \"abc",
                 false,
                 {{skIdentifier, "x"}, {skSpace, " "}, {skString, "\"abc"}}},
        ScanCase{"EmptyString", "\"\"x", false, {{skString, "\"\""}, {skIdentifier, "x"}}},
        ScanCase{"TripleQuoteEndsAtTheNextQuote",
                 "\"\"\"abc\"d",
                 false,
                 {{skString, "\"\"\"abc\""}, {skIdentifier, "d"}}},
        ScanCase{"LoneTripleQuote", "\"\"\"", false, {{skString, "\"\"\""}}},
        ScanCase{"UnclosedStringTakesTheLineBreak",
                 "\"ab\rc",
                 false,
                 {{skString, "\"ab\r"}, {skIdentifier, "c"}}},
        ScanCase{"Numbers",
                 "1.2.3 1e 12.5E3",
                 false,
                 {{skNumber, "1.2.3"},
                  {skSpace, " "},
                  {skNumber, "1e"},
                  {skSpace, " "},
                  {skNumber, "12.5E3"}}},
        ScanCase{"TwoDotsEndANumber",
                 "1..5",
                 false,
                 {{skNumber, "1"}, {skOtherChar, "."}, {skOtherChar, "."}, {skNumber, "5"}}},
        ScanCase{"HexIsNumberThenWord", "0x1F", false, {{skNumber, "0"}, {skIdentifier, "x1F"}}},
        ScanCase{"LetterAbove127EndsAWord",
                 "caf\xe9s",
                 false,
                 {{skIdentifier, "caf"}, {skOtherChar, "\xe9"}, {skIdentifier, "s"}}},
        ScanCase{"TabsAndControlCharsAreSpace",
                 "a \t\x01\x1f b",
                 false,
                 {{skIdentifier, "a"}, {skSpace, " \t\x01\x1f "}, {skIdentifier, "b"}}},
        ScanCase{"LineBreaks",
                 "a\r\n\n\r\rb",
                 false,
                 {{skIdentifier, "a"},
                  {skSpace, "\r\n"},
                  {skSpace, "\n"},
                  {skSpace, "\r"},
                  {skSpace, "\r"},
                  {skIdentifier, "b"}}},
        ScanCase{"NulEndsTheLine", std::string("ab\0;cd", 6), false, {{skIdentifier, "ab"}}},
        ScanCase{"NulEndsAComment",
                 std::string("x;c\0d", 5),
                 false,
                 {{skIdentifier, "x"}, {skComment, ";c"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Once the line end is reached, further NextToken calls stay there. The kind stays skLineEnd, the
// start stays at the line's length (1 for "x"), and there is no attribute to paint with.
TEST_F(ScannerTest, LineEndRepeatsOnceReached) {
  FSyn.BeginLine("x", 0);
  FSyn.NextToken();
  ASSERT_TRUE(FSyn.AtLineEnd());
  FSyn.NextToken();
  EXPECT_TRUE(FSyn.AtLineEnd());
  EXPECT_EQ(FSyn.TokenKind(), skLineEnd);
  EXPECT_EQ(FSyn.TokenStart(), 1);
  EXPECT_EQ(FSyn.TokenAttribute(), nullptr);
}

// A fresh scanner reports 4. A restored 9 is still 9 after a plain line, a line with a ';' comment
// leaves 4, and ClearRange gives 4 whatever was restored.
TEST_F(ScannerTest, RangeIsNothingOpenExceptWhatWasRestored) {
  EXPECT_EQ(FSyn.CurrentRange(), 4);
  FSyn.RestoreRange(9);
  Scan(FSyn, "a b");
  EXPECT_EQ(FSyn.CurrentRange(), 9);  // no rule but the comment touches the range
  Scan(FSyn, "a ;b");
  EXPECT_EQ(FSyn.CurrentRange(), 4);
  FSyn.RestoreRange(1);
  FSyn.ClearRange();
  EXPECT_EQ(FSyn.CurrentRange(), 4);
}

// The attribute follows from the kind but need not share its name: ')' has kind skOtherChar yet
// paints as "Symbol", and '#1' without the flag paints as "String". Space tokens are left out of
// the list, and "ping" is a reserved word through the main window's keyword list.
TEST_F(ScannerTest, EachKindPaintsWithItsAttribute) {
  FSyn.BeginLine("ping /ctcp x 1 $a %b \"s\" ( ) #1 ;c", 0);
  std::vector<std::string> names;
  for (; !FSyn.AtLineEnd(); FSyn.NextToken()) {
    if (FSyn.TokenKind() != skSpace) names.push_back(FSyn.TokenAttribute()->Name());
  }
  EXPECT_THAT(names, testing::ElementsAre("Reserved word", "IRCCommands", "Identifier", "Number",
                                          "DollarIdent", "Variables", "String", "Symbol", "Symbol",
                                          "String", "Comment"));
  FSyn.SetDetectPreprocessor(true);
  // BeginLine already sets the first token, so its attribute is read without a NextToken.
  FSyn.BeginLine("#x", 0);
  EXPECT_EQ(FSyn.TokenAttribute()->Name(), "Preprocessor");
  FSyn.BeginLine(" ", 0);
  EXPECT_EQ(FSyn.TokenAttribute()->Name(), "Space");
}

// DefaultAttribute maps 0 to 4 to the comment, identifier, key, string and space attributes, and
// gives null from 5 on. SetIdentifierChars keeps each byte once and reads back in byte order:
// "ba_a" becomes "_ab".
TEST_F(ScannerTest, EditorFacingProperties) {
  EXPECT_EQ(FSyn.DefaultAttribute(0), FSyn.CommentAttri());
  EXPECT_EQ(FSyn.DefaultAttribute(1), FSyn.IdentifierAttri());
  EXPECT_EQ(FSyn.DefaultAttribute(2), FSyn.KeyAttri());
  EXPECT_EQ(FSyn.DefaultAttribute(3), FSyn.StringAttri());
  EXPECT_EQ(FSyn.DefaultAttribute(4), FSyn.SpaceAttri());
  EXPECT_EQ(FSyn.DefaultAttribute(5), nullptr);
  EXPECT_EQ(FSyn.LanguageLabel(), "General");
  FSyn.SetIdentifierChars("ba_a");
  TSynIdentChars expected;
  expected.set('_').set('a').set('b');
  EXPECT_EQ(FSyn.WordCharSet(), expected);
  EXPECT_EQ(FSyn.IdentifierChars(), "_ab");
}

// 10u << 20 is 10,485,760 bytes. Each line must come out as one token from start to end: a run of
// letters, a run of spaces, a string opened by '"' that never closes, and a comment whose quotes
// start no string. One NextToken then reaches the line end.
TEST_F(ScannerTest, TenMegabyteLinesScanInOneToken) {
  const std::size_t size = 10u << 20;
  for (const auto& [first, fill, kind] :
       {std::tuple{'a', 'a', skIdentifier}, std::tuple{' ', ' ', skSpace},
        std::tuple{'"', 'x', skString}, std::tuple{';', '"', skComment}}) {
    std::string line(size, fill);
    line[0] = first;
    FSyn.BeginLine(line, 0);
    EXPECT_EQ(FSyn.TokenKind(), kind);
    EXPECT_EQ(FSyn.TokenText().size(), size);
    FSyn.NextToken();
    EXPECT_TRUE(FSyn.AtLineEnd());
  }
}

}  // namespace
}  // namespace zolt
