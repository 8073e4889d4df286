// The search-and-replace engine over a plain line list, and its adapter on the editor control.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <optional>

#include "editor/SynEdit.h"
#include "editor/SynEditSearch.h"
#include "editor/SynEditSearchTarget.h"

namespace zolt {
namespace {

using testing::ElementsAre;

// Records one AskReplace call together with the text selected at that moment; the defaulted
// operator== lets ElementsAre compare whole records.
struct TQuestion {
  std::string Search;
  std::string Replace;
  int Line;
  int Column;
  std::string Selected;  // what was selected when the question came
  friend bool operator==(const TQuestion&, const TQuestion&) = default;
};

// A target over a line list that answers the questions from a script and logs the pass.
class FakeTarget : public TSynSearchTarget {
 public:
  // Starts with an empty selection; Anchor and Caret keep their default value until a test calls
  // Select.
  explicit FakeTarget(std::vector<std::string> lines) { Lines.Assign(std::move(lines)); }

  int LineCount() const override { return Lines.Count(); }
  TTextEncoding Encoding() const override { return TextEncoding; }
  // Line numbers from the engine are 1-based, while Lines.Get counts from 0.
  std::string_view Line(int line) const override { return Lines.Get(line - 1); }
  TBufferCoord CaretXY() const override { return Caret; }
  // Min and max order the two ends, so a selection made backwards (anchor after caret) still
  // yields a begin before its end.
  TBufferCoord BlockBegin() const override { return std::min(Anchor, Caret); }
  TBufferCoord BlockEnd() const override { return std::max(Anchor, Caret); }
  void SetSelection(TBufferCoord anchor, TBufferCoord caret) override {
    Anchor = anchor;
    Caret = caret;
  }
  // Deletes the range, inserts the replacement, and collapses the selection to the end of the
  // inserted text, returning that point. Each call is logged so the undo-block test can see where
  // replacements fall between begin and end.
  TBufferCoord ReplaceRange(TBufferCoord begin, TBufferCoord end,
                            const std::string& text) override {
    Log.push_back("replace");
    Lines.DeleteText(begin, end);
    Anchor = Caret = Lines.InsertText(begin, {text}).End;
    return Caret;
  }
  void BeginUndoBlock() override { Log.push_back("begin"); }
  void EndUndoBlock() override { Log.push_back("end"); }
  // Logs the question, then answers with the next scripted reply; once the script runs out it
  // answers raCancel, so a pass given too few answers stops instead of looping.
  TSynReplaceAction AskReplace(const std::string& search, const std::string& replace, int line,
                               int column) override {
    Questions.push_back({search, replace, line, column, Selected()});
    if (Answers.empty()) return TSynReplaceAction::raCancel;
    const TSynReplaceAction answer = Answers.front();
    Answers.pop_front();
    return answer;
  }

  void Select(TBufferCoord anchor, TBufferCoord caret) { SetSelection(anchor, caret); }
  // Returns the selected text when it lies on one line, and "<lines>" when the selection spans
  // several pieces.
  std::string Selected() const {
    const TSynTextPieces pieces = Lines.GetText(BlockBegin(), BlockEnd());
    return pieces.size() == 1 ? pieces.front() : "<lines>";
  }
  std::vector<std::string> Text() const {
    std::vector<std::string> text;
    for (int i = 0; i < Lines.Count(); ++i)
      text.push_back(Lines.Get(i));
    return text;
  }

  TSynEditLines Lines;
  TTextEncoding TextEncoding = TTextEncoding::Ansi;
  TBufferCoord Anchor;
  TBufferCoord Caret;
  std::deque<TSynReplaceAction> Answers;
  std::vector<TQuestion> Questions;
  std::vector<std::string> Log;
};

// A pass that replaces, keeps going after the first match, and asks before each replacement.
constexpr TSynSearchOptions kReplacePass = ssoReplace | ssoReplaceAll | ssoPrompt;

// ---- scope and direction of a plain search ---------------------------------------------------

struct ScopeCase {
  // The row's name, used by PrintTo and as the gtest parameter name.
  const char* Name;
  TBufferCoord Anchor;  // the selection before the search, caret at Caret
  TBufferCoord Caret;
  std::string Search;
  TSynSearchOptions Options;
  int Found;
  TBufferCoord SelectedFrom;  // the selection after it; the caret ends at SelectedTo
  TBufferCoord SelectedTo;
};

// Makes gtest print only the row's name when a parameterised case fails, instead of dumping its
// fields.
void PrintTo(const ScopeCase& row, std::ostream* out) {
  *out << row.Name;
}

class SearchScope : public testing::TestWithParam<ScopeCase> {};

// foo at (1,1) and (9,1); in "xfoo" at (2,2); Foo at (6,2); foo at (5,3).
const std::vector<std::string> kScopeText = {"foo bar foo", "xfoo Foo", "bar foo"};

// A plain search must only move the selection: the text stays as it was and the log stays empty,
// so no undo block is opened and nothing is replaced.
TEST_P(SearchScope, SelectsTheFirstMatchInTheSearchDirection) {
  const ScopeCase& row = GetParam();
  FakeTarget target(kScopeText);
  target.Select(row.Anchor, row.Caret);
  // There is no ssoReplace, so the replacement text is never used.
  EXPECT_EQ(SearchReplace(target, row.Search, "unused", row.Options), row.Found);
  EXPECT_EQ(target.Anchor, row.SelectedFrom);
  EXPECT_EQ(target.Caret, row.SelectedTo);
  EXPECT_EQ(target.Text(), kScopeText);
  EXPECT_THAT(target.Log, testing::IsEmpty());
}

// Columns count from 1, and a selection ends one column past the match. In ForwardIntoNextLines
// the caret at (10,1) lies inside the "foo" at column 9, which therefore does not count; the next
// match is in "xfoo", giving (2,2) to (5,2). A backward hit leaves the anchor at the match's end
// and the caret at its start, as BackwardMatchAcrossCaretIsOut shows: the caret at 11 cuts the
// second "foo", so (4,1) to (1,1) is chosen.
INSTANTIATE_TEST_SUITE_P(
    Rows, SearchScope,
    testing::Values(
        ScopeCase{"ForwardFromCaret", {5, 1}, {5, 1}, "foo", 0, 1, {9, 1}, {12, 1}},
        ScopeCase{"ForwardMatchAtCaret", {9, 1}, {9, 1}, "foo", 0, 1, {9, 1}, {12, 1}},
        ScopeCase{"ForwardIntoNextLines", {10, 1}, {10, 1}, "foo", 0, 1, {2, 2}, {5, 2}},
        ScopeCase{"ForwardCaretPastLineEnd", {30, 1}, {30, 1}, "foo", 0, 1, {2, 2}, {5, 2}},
        ScopeCase{"ForwardEntireScope", {5, 2}, {5, 2}, "foo", ssoEntireScope, 1, {1, 1}, {4, 1}},
        ScopeCase{"ForwardNothingAfterCaret", {6, 3}, {6, 3}, "foo", 0, 0, {6, 3}, {6, 3}},
        ScopeCase{"BackwardMatchEndingAtCaret",
                  {12, 1},
                  {12, 1},
                  "foo",
                  ssoBackwards,
                  1,
                  {12, 1},
                  {9, 1}},
        ScopeCase{"BackwardMatchAcrossCaretIsOut",
                  {11, 1},
                  {11, 1},
                  "foo",
                  ssoBackwards,
                  1,
                  {4, 1},
                  {1, 1}},
        ScopeCase{
            "BackwardIntoEarlierLines", {4, 3}, {4, 3}, "foo", ssoBackwards, 1, {9, 2}, {6, 2}},
        ScopeCase{"BackwardEntireScope",
                  {1, 1},
                  {1, 1},
                  "foo",
                  ssoBackwards | ssoEntireScope,
                  1,
                  {8, 3},
                  {5, 3}},
        ScopeCase{
            "BackwardNothingBeforeCaret", {3, 1}, {3, 1}, "foo", ssoBackwards, 0, {3, 1}, {3, 1}},
        ScopeCase{"MatchCase", {1, 1}, {1, 1}, "Foo", ssoMatchCase, 1, {6, 2}, {9, 2}},
        ScopeCase{"IgnoreCase", {10, 1}, {10, 1}, "FOO", 0, 1, {2, 2}, {5, 2}},
        ScopeCase{
            "WholeWordSkipsPartOfAWord", {10, 1}, {10, 1}, "foo", ssoWholeWord, 1, {6, 2}, {9, 2}},
        ScopeCase{"SelectionIsTheScope",
                  {2, 1},
                  {5, 2},
                  "foo",
                  ssoSelectedOnly | ssoEntireScope,
                  1,
                  {9, 1},
                  {12, 1}},
        ScopeCase{"SelectionScopeNotCutAtCaret",
                  {1, 1},
                  {12, 1},
                  "foo",
                  ssoSelectedOnly,
                  1,
                  {1, 1},
                  {4, 1}},
        ScopeCase{"SelectionScopeBackward",
                  {2, 1},
                  {5, 2},
                  "foo",
                  ssoSelectedOnly | ssoBackwards,
                  1,
                  {5, 2},
                  {2, 2}},
        ScopeCase{"MatchLeavingSelectionIsOut",
                  {1, 3},
                  {7, 3},
                  "foo",
                  ssoSelectedOnly,
                  0,
                  {1, 3},
                  {7, 3}},
        ScopeCase{"SelectedOnlyWithoutSelection",
                  {1, 3},
                  {1, 3},
                  "foo",
                  ssoSelectedOnly,
                  1,
                  {5, 3},
                  {8, 3}},
        // F3 then Shift+F3 (and the other way round) goes on past the match just found.
        ScopeCase{
            "BackwardAfterAForwardMatch", {9, 1}, {12, 1}, "foo", ssoBackwards, 1, {4, 1}, {1, 1}},
        ScopeCase{"ForwardAfterABackwardMatch", {12, 1}, {9, 1}, "foo", 0, 1, {2, 2}, {5, 2}},
        ScopeCase{"EmptySearchText", {1, 1}, {1, 1}, "", ssoEntireScope, 0, {1, 1}, {1, 1}},
        ScopeCase{"SelectionIgnoredWithoutSelectedOnly",
                  {1, 2},
                  {1, 3},
                  "foo",
                  ssoEntireScope,
                  1,
                  {1, 1},
                  {4, 1}}),
    [](const testing::TestParamInfo<ScopeCase>& info) { return std::string(info.param.Name); });

// ---- what matches --------------------------------------------------------------------------

struct MatchCase {
  // The row's name, used by PrintTo and as the gtest parameter name.
  const char* Name;
  // The only line of text searched.
  std::string Line;
  std::string Search;
  TSynSearchOptions Options;
  // The expected return value of SearchReplace.
  int Found;
};

// Makes gtest print only the row's name when a case fails.
void PrintTo(const MatchCase& row, std::ostream* out) {
  *out << row.Name;
}

class SearchMatching : public testing::TestWithParam<MatchCase> {};

TEST_P(SearchMatching, FindsWhatTheOptionsAllow) {
  const MatchCase& row = GetParam();
  // Each row runs both forwards and backwards over the whole text, and both directions must return
  // the same count.
  for (const TSynSearchOptions direction : {0u, unsigned{ssoBackwards}}) {
    FakeTarget target({row.Line});
    EXPECT_EQ(SearchReplace(target, row.Search, "", row.Options | direction | ssoEntireScope),
              row.Found)
        << (direction ? "backward" : "forward");
  }
}

// The rows use single-byte text in the default encoding, where case folding and word boundaries
// are decided per byte. In PartialMatchRestartsInside, "aaab" against "aab" fails at its third
// byte when compared from index 0, yet the match starting at index 1 must still be found; a search
// that resumed after the failed part would miss it.
INSTANTIATE_TEST_SUITE_P(
    Rows, SearchMatching,
    testing::Values(MatchCase{"FoldsAccentedCapitals", "\xC4PFEL", "\xE4pfel", 0, 1},
                    MatchCase{"FoldsScaronAndYdiaeresis", "\x8A\x9F", "\x9A\xFF", 0, 1},
                    MatchCase{"KeepsCaseWhenAsked", "\xC4PFEL", "\xE4pfel", ssoMatchCase, 0},
                    MatchCase{"TimesIsNoCapitalOfDivide", "\xD7", "\xF7", 0, 0},
                    MatchCase{"WordAfterPunctuation", "(foo)-bar", "foo", ssoWholeWord, 1},
                    MatchCase{"WordAtBothLineEnds", "foo", "foo", ssoWholeWord, 1},
                    MatchCase{"UnderscoreJoinsWords", "foo_bar", "foo", ssoWholeWord, 0},
                    MatchCase{"DigitJoinsWords", "1foo", "foo", ssoWholeWord, 0},
                    MatchCase{"AccentedLetterJoinsWords", "foo\xE9", "foo", ssoWholeWord, 0},
                    MatchCase{"SecondCandidateIsAWord", "foox foo", "foo", ssoWholeWord, 1},
                    MatchCase{"PartialMatchRestartsInside", "aaab", "aab", 0, 1}),
    [](const testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.Name); });

// The same in UTF-8 lines.
class SearchMatchingUtf8 : public testing::TestWithParam<MatchCase> {};

// The same check as above, with the target switched to UTF-8 so that folding and word boundaries
// work on multibyte characters.
TEST_P(SearchMatchingUtf8, FindsWhatTheOptionsAllow) {
  const MatchCase& row = GetParam();
  for (const TSynSearchOptions direction : {0u, unsigned{ssoBackwards}}) {
    FakeTarget target({row.Line});
    target.TextEncoding = TTextEncoding::Utf8;
    EXPECT_EQ(SearchReplace(target, row.Search, "", row.Options | direction | ssoEntireScope),
              row.Found)
        << (direction ? "backward" : "forward");
  }
}

// The rows here are multibyte sequences: an accented letter joined to a word keeps the word from
// matching as whole, while a sign or an emoji next to it bounds the word.
INSTANTIATE_TEST_SUITE_P(
    Rows, SearchMatchingUtf8,
    testing::Values(
        MatchCase{"FoldsAccentedCapitals", "\xC3\x84PFEL", "\xC3\xA4pfel", 0, 1},
        MatchCase{"FoldsCyrillic", "\xD0\x96\xD0\xA3\xD0\x9A", "\xD0\xB6\xD1\x83\xD0\xBA", 0, 1},
        MatchCase{"KeepsCaseWhenAsked", "\xC3\x84PFEL", "\xC3\xA4pfel", ssoMatchCase, 0},
        // Folded as Windows-1252, the lead byte of \xC3\x89 would match that of \xE3\x89\x80.
        MatchCase{"LeadBytesAreNoWindows1252Capitals", "\xE3\x89\x80", "\xC3\x89", 0, 0},
        MatchCase{"FindsAnEmoji",
                  "a\xF0\x9F\x98\x80"
                  "b",
                  "\xF0\x9F\x98\x80", 0, 1},
        MatchCase{"AccentedLetterJoinsWords", "foo\xC3\xA9", "foo", ssoWholeWord, 0},
        MatchCase{"CopyrightSignBoundsAWord", "foo\xC2\xA9", "foo", ssoWholeWord, 1},
        MatchCase{"EmojiBoundsAWord",
                  "\xF0\x9F\x98\x80"
                  "foo",
                  "foo", ssoWholeWord, 1}),
    [](const testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.Name); });

// Two lines of 2^20 letters each, the second ending in "b", searched for 10000 letters followed by
// "b".
TEST(SearchMatchingLongText, LongSearchTextOverMegabyteLinesStaysLinear) {
  // A search that almost matches everywhere would cost line length times search length if
  // candidates were compared one by one.
  const std::string line(1 << 20, 'a');
  // The search text almost matches at every offset of the first line and fails only at its last
  // byte.
  const std::string nearly = std::string(10000, 'a') + "b";
  FakeTarget target({line, line + "b"});
  EXPECT_EQ(SearchReplace(target, nearly, "", ssoEntireScope), 1);
  // The second line holds 2^20 + 1 bytes, and the 10001-byte match ends at its end, so it starts
  // at 0-based index 2^20 - 10000, which is column 2^20 - 10000 + 1.
  EXPECT_EQ(target.Anchor, (TBufferCoord{(1 << 20) - 10000 + 1, 2}));
  // With ssoEntireScope the backward search covers the whole text again and finds the same single
  // match.
  EXPECT_EQ(SearchReplace(target, nearly, "", ssoEntireScope | ssoBackwards), 1);
  // Every run of 10000 letters lies inside a longer run of letters, so no whole-word match exists
  // and the count is 0.
  EXPECT_EQ(SearchReplace(target, std::string(10000, 'a'), "", ssoEntireScope | ssoWholeWord), 0);
}

// ---- replace passes ------------------------------------------------------------------------

TEST(SearchReplacePass, AsksAboutEachMatchWithItSelectedAndActsOnTheAnswer) {
  // The search ignores case, so "A" matches all three "a"s. The answers skip the first, replace
  // the second, and skip the third.
  FakeTarget target({"a x a", "a"});
  target.Answers = {TSynReplaceAction::raSkip, TSynReplaceAction::raReplace,
                    TSynReplaceAction::raSkip};
  // The count is the number of matches visited, skipped ones included, not the number replaced.
  EXPECT_EQ(SearchReplace(target, "A", "bb", kReplacePass | ssoEntireScope), 3);
  EXPECT_THAT(target.Questions,
              ElementsAre(TQuestion{"A", "bb", 1, 1, "a"}, TQuestion{"A", "bb", 1, 5, "a"},
                          TQuestion{"A", "bb", 2, 1, "a"}));
  EXPECT_THAT(target.Text(), ElementsAre("a x bb", "a"));
}

// The raReplaceAll answer to the first question replaces that match and the two after it without
// asking again, so only one question is recorded.
TEST(SearchReplacePass, ReplaceAllAnswerReplacesTheRestWithoutAsking) {
  FakeTarget target({"a a", "a"});
  target.Answers = {TSynReplaceAction::raReplaceAll};
  EXPECT_EQ(SearchReplace(target, "a", "b", kReplacePass | ssoEntireScope), 3);
  EXPECT_EQ(target.Questions.size(), 1u);
  EXPECT_THAT(target.Text(), ElementsAre("b b", "b"));
}

// The second question is cancelled, yet that match is still counted, giving 2. Only the first "a"
// is replaced, and the cancelled match at column 3 stays selected.
TEST(SearchReplacePass, CancelEndsThePassAndKeepsEarlierReplacements) {
  FakeTarget target({"a a a"});
  target.Answers = {TSynReplaceAction::raReplace, TSynReplaceAction::raCancel};
  EXPECT_EQ(SearchReplace(target, "a", "b", kReplacePass | ssoEntireScope), 2);
  EXPECT_THAT(target.Text(), ElementsAre("b a a"));
  EXPECT_EQ(target.Selected(), "a");
  EXPECT_EQ(target.Anchor, (TBufferCoord{3, 1}));
}

// Without ssoPrompt nothing is asked, and both replacements fall between one begin and one end,
// which makes the whole pass one undo step.
TEST(SearchReplacePass, IsOneUndoStep) {
  FakeTarget target({"a a"});
  EXPECT_EQ(SearchReplace(target, "a", "b", ssoReplace | ssoReplaceAll | ssoEntireScope), 2);
  EXPECT_THAT(target.Log, ElementsAre("begin", "replace", "replace", "end"));
}

// The replacement contains "foo" twice. If the pass searched its own output it would never end;
// instead exactly the three original matches are replaced.
TEST(SearchReplacePass, ReplacementHoldingTheSearchTextIsNotSearchedAgain) {
  FakeTarget target({"foo foo", "foo"});
  EXPECT_EQ(SearchReplace(target, "foo", "<foo foo>", ssoReplace | ssoReplaceAll), 3);
  EXPECT_THAT(target.Text(), ElementsAre("<foo foo> <foo foo>", "<foo foo>"));
  target.Caret = {1, 1};
  EXPECT_EQ(SearchReplace(target, "foo", "foofoo",
                          ssoReplace | ssoReplaceAll | ssoBackwards | ssoEntireScope),
            6);
}

TEST(SearchReplacePass, BackwardVisitsTheMatchesFromTheEnd) {
  FakeTarget target({"ab ab", "ab"});
  target.Select({3, 2}, {3, 2});
  target.Answers.assign(3, TSynReplaceAction::raReplace);
  EXPECT_EQ(SearchReplace(target, "ab", "xyz", kReplacePass | ssoBackwards), 3);
  EXPECT_THAT(target.Questions,
              ElementsAre(TQuestion{"ab", "xyz", 2, 1, "ab"}, TQuestion{"ab", "xyz", 1, 4, "ab"},
                          TQuestion{"ab", "xyz", 1, 1, "ab"}));
  EXPECT_THAT(target.Text(), ElementsAre("xyz xyz", "xyz"));
}

// The selection (1,1) to (6,1) covers the "a"s at columns 1, 3 and 5, and each "bbb" is two bytes
// longer than what it replaces. The scope's end has to move right after each replacement, or later
// matches would be judged by stale columns; the fourth "a" at column 7 stays outside.
TEST(SearchReplacePass, SelectionScopeFollowsReplacementsOnItsLastLine) {
  // The selection ends after the third "a"; each longer replacement pushes its end right.
  FakeTarget target({"a a a a"});
  target.Select({1, 1}, {6, 1});
  EXPECT_EQ(SearchReplace(target, "a", "bbb", ssoReplace | ssoReplaceAll | ssoSelectedOnly), 3);
  EXPECT_THAT(target.Text(), ElementsAre("bbb bbb bbb a"));
}

// Without ssoReplaceAll a pass ends after the first match. The prompted pass is answered raSkip
// and changes nothing; the unprompted one replaces only the first "a". Both calls return 1.
TEST(SearchReplacePass, WithoutReplaceAllStopsAfterTheFirstMatch) {
  FakeTarget target({"a a"});
  target.Answers = {TSynReplaceAction::raSkip};
  EXPECT_EQ(SearchReplace(target, "a", "b", ssoReplace | ssoPrompt | ssoEntireScope), 1);
  EXPECT_EQ(SearchReplace(target, "a", "b", ssoReplace | ssoEntireScope), 1);
  EXPECT_THAT(target.Text(), ElementsAre("b a"));
}

// ---- on the editor control -----------------------------------------------------------------

class EditorSearch : public testing::Test {
 protected:
  EditorSearch() {
    Editor.resize(400, 10 * Editor.LineHeight() + 2 * Editor.frameWidth() + 40);
    Editor.show();
    std::vector<std::string> lines(200, "text");
    lines[3] = "match";
    lines[150] = "match";
    Editor.Lines().Assign(std::move(lines));
  }

  TSynEdit Editor;
};

// The control's OnReplaceText handler answers the prompt. Lines().Text() joins lines with CRLF.
// One Undo restoring the text with nothing left to undo shows that the three replacements form one
// step; the Assign before them leaves no earlier history.
TEST_F(EditorSearch, WholeReplacePassUndoesInOneStep) {
  Editor.Lines().Assign({"a a", "a"});
  Editor.OnReplaceText = [](const std::string&, const std::string&, int, int) {
    return TSynReplaceAction::raReplaceAll;
  };
  EXPECT_EQ(SearchReplace(Editor, "a", "bc", kReplacePass | ssoEntireScope), 3);
  EXPECT_EQ(Editor.Lines().Text(), "bc bc\r\nbc");
  EXPECT_TRUE(Editor.Modified());
  Editor.Undo();
  EXPECT_EQ(Editor.Lines().Text(), "a a\r\na");
  EXPECT_FALSE(Editor.CanUndo());
}

TEST_F(EditorSearch, MatchOffScreenIsCentredAndMatchOnScreenLeavesTheView) {
  const int rows = Editor.LinesInWindow();
  ASSERT_GE(rows, 5);
  EXPECT_EQ(SearchReplace(Editor, "match", "", 0), 1);
  EXPECT_EQ(Editor.TopLine(), 1);
  EXPECT_EQ(Editor.CaretXY(), (TBufferCoord{6, 4}));
  EXPECT_EQ(Editor.SelText(), "match");

  EXPECT_EQ(SearchReplace(Editor, "match", "", 0), 1);
  EXPECT_EQ(Editor.CaretXY(), (TBufferCoord{6, 151}));
  EXPECT_EQ(Editor.TopLine(), 151 - rows / 2);
}

// SearchReplaceText converts the QString texts into the editor's encoding before searching. In the
// default single-byte encoding the accented letter is one byte, and a Cyrillic letter that the
// encoding cannot hold makes the call throw std::runtime_error. After switching to UTF-8 the same
// QString becomes a two-byte sequence, and the replacement is encoded the same way.
TEST_F(EditorSearch, TheDialogsTextsAreTakenInTheEditorsEncoding) {
  const QString accent = QStringLiteral("\u00E9");
  Editor.Lines().Assign({"caf\xE9"});
  EXPECT_EQ(SearchReplaceText(Editor, accent, QString(), ssoEntireScope), 1);
  EXPECT_EQ(Editor.SelText(), "\xE9");
  EXPECT_THROW(SearchReplaceText(Editor, QStringLiteral("\u0436"), QString(), ssoEntireScope),
               std::runtime_error);

  Editor.SetEncoding(TTextEncoding::Utf8);
  Editor.Lines().Assign({"caf\xC3\xA9 \xD0\x96"});
  EXPECT_EQ(SearchReplaceText(Editor, accent, QString(), ssoEntireScope), 1);
  EXPECT_EQ(Editor.SelText(), "\xC3\xA9");
  EXPECT_EQ(SearchReplaceText(Editor, QStringLiteral("\u0436"), QStringLiteral("\u00E9"),
                              ssoReplace | ssoReplaceAll | ssoEntireScope),
            1);
  EXPECT_EQ(Editor.Lines().Text(), "caf\xC3\xA9 \xC3\xA9");
}

// In line selection mode a replacement still replaces only the matched characters, not the whole
// line that holds the match.
TEST_F(EditorSearch, ReplacementInLineSelectionModeReplacesOnlyTheMatch) {
  Editor.Lines().Assign({"one two", "three"});
  Editor.SetSelectionMode(TSynSelectionMode::smLine);
  EXPECT_EQ(SearchReplace(Editor, "two", "2", ssoReplace | ssoReplaceAll | ssoEntireScope), 1);
  EXPECT_EQ(Editor.Lines().Text(), "one 2\r\nthree");
}

}  // namespace
}  // namespace zolt
