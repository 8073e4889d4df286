// The editor control driven through simulated keys and mouse, offscreen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

#include "editor/SynEdit.h"
#include "platform/AnsiCodec.h"
#include "support/EditorDriver.h"

namespace zolt {
namespace {

using testing::ElementsAre;
using Lines = std::vector<std::string>;

// Shorthand modifier sets for the key tables and the Key calls below.
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kAltShift = Qt::AltModifier | Qt::ShiftModifier;

// Splits a line into runs of letters ("Word") and runs of anything else ("Space"); a word is
// every character from "!" up, as the main window sets it.
class TRunHighlighter : public TSynCustomHighlighter {
 public:
  // AddAttribute takes ownership of each attribute; the returned pointers are kept so tests can
  // change the colours of words and of the space between them.
  TRunHighlighter() {
    Word = AddAttribute(std::make_unique<TSynHighlighterAttributes>("Word"));
    Space = AddAttribute(std::make_unique<TSynHighlighterAttributes>("Space"));
  }
  // Only the whitespace default is given; every other default index yields null.
  TSynHighlighterAttributes* DefaultAttribute(int index) const override {
    return index == SYN_ATTR_WHITESPACE ? Space : nullptr;
  }
  // Every byte from '!' to 255 counts as a word character, so with this highlighter '/' and '.'
  // join words: "/alias" and "a.b" are single words in WordAtTheCaret and in the double-click
  // test.
  TSynIdentChars WordCharSet() const override {
    TSynIdentChars chars;
    for (int c = '!'; c < 256; ++c)
      chars[static_cast<std::size_t>(c)] = true;
    return chars;
  }
  std::string LanguageLabel() const override { return "Runs"; }
  // The line ends once the current token starts at or past its size; an empty line is at its end
  // right after BeginLine.
  bool AtLineEnd() const override { return FStart >= static_cast<int>(FLine.size()); }
  int CurrentRange() const override { return 0; }
  // The current token is the range [FStart, FEnd).
  std::string_view TokenText() const override {
    return FLine.substr(static_cast<std::size_t>(FStart), static_cast<std::size_t>(FEnd - FStart));
  }
  TSynHighlighterAttributes* TokenAttribute() const override {
    return IsLetter(FStart) ? Word : Space;
  }
  // Letter runs are kind 1 and all other runs are kind 0.
  int TokenKind() const override { return IsLetter(FStart) ? 1 : 0; }
  int TokenStart() const override { return FStart; }
  // Starts the next token where the last one ended and extends it while each byte keeps the same
  // letter-ness. On "aaa   bbb" the tokens are [0,3), [3,6) and [6,9).
  void NextToken() override {
    FStart = FEnd;
    const bool letter = IsLetter(FStart);
    while (FEnd < static_cast<int>(FLine.size()) && IsLetter(FEnd) == letter)
      ++FEnd;
  }
  // The line is held as a view and is not copied, so its text must outlive the tokenising; the
  // first token is computed at once, so TokenText is valid straight after this call.
  void BeginLine(std::string_view line, int) override {
    FLine = line;
    FStart = FEnd = 0;
    NextToken();
  }
  // No state carries from one line to the next, which is why CurrentRange is always 0 and both
  // range calls do nothing.
  void RestoreRange(int) override {}
  void ClearRange() override {}

  TSynHighlighterAttributes* Word;
  TSynHighlighterAttributes* Space;

 private:
  // Indices past the end count as non-letters, which ends the scan in NextToken at the line's end.
  bool IsLetter(int i) const {
    return i < static_cast<int>(FLine.size()) &&
           std::isalpha(static_cast<unsigned char>(FLine[static_cast<std::size_t>(i)]));
  }
  std::string_view FLine;
  int FStart = 0;
  int FEnd = 0;
};

class SynEditTest : public testing::Test, protected test::EditorDriver {
 protected:
  // With WantTabs on, Tab types a tab character (TabInsertsATab); TabWithoutWantTabsIsNotTyped
  // turns it off again.
  SynEditTest() { Editor.SetWantTabs(true); }

  // Drops text dragged from another window on the cell of pos.
  void Drop(const QString& text, TBufferCoord pos) {
    // The mime data lives on the stack and has to stay alive through all three events, which refer
    // to it.
    QMimeData data;
    data.setText(text);
    // All three events go to the viewport at the same point: enter, then move, then drop, carrying
    // a copy action.
    const QPoint point = CellPoint(pos);
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Editor.viewport(), &enter);
    QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Editor.viewport(), &move);
    QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Editor.viewport(), &drop);
  }

  // Compares the ordered ends of the selection, whichever way it was made.
  void ExpectSelection(TBufferCoord begin, TBufferCoord end) const {
    EXPECT_EQ(Editor.BlockBegin(), begin);
    EXPECT_EQ(Editor.BlockEnd(), end);
  }
};

// ---- the model through the control ----------------------------------------------------------

TEST_F(SynEditTest, TypingEditsThroughTheControlAndRaisesChanged) {
  // The spy exists before Load, so the expectation just below checks that loading raises no
  // changed signal.
  QSignalSpy changed(&Editor, &TSynEdit::changed);
  Load({"hello", "world"});
  EXPECT_EQ(changed.count(), 0);
  EXPECT_FALSE(Editor.Modified());

  Key(Qt::Key_End);
  QTest::keyClicks(&Editor, "!");
  Key(Qt::Key_Return);
  Key(Qt::Key_Down);
  Key(Qt::Key_Delete);
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Text(), (Lines{"hello!", "orld"}));
  EXPECT_EQ(Editor.CaretXY(), (TBufferCoord{1, 2}));
  EXPECT_TRUE(Editor.Modified());
  EXPECT_EQ(changed.count(), 4);

  // Changes the program makes through Lines() neither set Modified nor raise changed, even after
  // the flag was cleared.
  Editor.SetModified(false);
  Editor.Lines().Add("programmatic");
  Editor.Lines().Put(0, "changed");
  EXPECT_FALSE(Editor.Modified());
  EXPECT_EQ(changed.count(), 4);
}

// Updates nest: the inner EndUpdate fires nothing, and the outer one fires a single changed for
// both edits. The two insertions at the caret give "xyabc".
TEST_F(SynEditTest, ChangeEventsWaitForTheLastEndUpdate) {
  QSignalSpy changed(&Editor, &TSynEdit::changed);
  Load({"abc"});
  Editor.Lines().BeginUpdate();
  Editor.Lines().BeginUpdate();
  Editor.SetSelText("x");
  Editor.SetSelText("y");
  Editor.Lines().EndUpdate();
  EXPECT_EQ(changed.count(), 0);
  Editor.Lines().EndUpdate();
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(Text(), (Lines{"xyabc"}));
}

// Assign throws away the undo history, so Ctrl+Z cannot undo the typing that came before it.
TEST_F(SynEditTest, ProgrammaticChangesDropTheUndoHistory) {
  Load({""});
  QTest::keyClicks(&Editor, "abc");
  Editor.Lines().Assign({"new"});
  Key(Qt::Key_Z, kCtrl);
  EXPECT_EQ(Text(), (Lines{"new"}));
  EXPECT_FALSE(Editor.CanUndo());

  // An undo after the program changed the line would delete the wrong characters.
  QTest::keyClicks(&Editor, "xy");
  Editor.Lines().Put(0, "other");
  EXPECT_FALSE(Editor.CanUndo());
}

// Column 0 and negative values become 1, a line past the end becomes the last line, and a column
// past the line's end is kept. Setting the caret never leaves a selection behind.
TEST_F(SynEditTest, CaretSettingIsClamped) {
  Load({"one", "two", "three"});
  const struct {
    const char* Name;
    TBufferCoord Set;
    TBufferCoord Expected;
  } cases[] = {
      {"ColumnZeroBecomesOne", {0, 2}, {1, 2}},
      {"LinePastTheEndBecomesTheLast", {4, 99}, {4, 3}},
      {"PastTheEndOfALineStays", {20, 1}, {20, 1}},
      {"NegativeValues", {-5, -1}, {1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Editor.SetCaretXY(c.Set);
    EXPECT_EQ(Editor.CaretXY(), c.Expected);
    EXPECT_FALSE(Editor.SelAvail());
  }
}

// The two ends are set in reverse order, yet BlockBegin and BlockEnd come back ordered, and
// SelText joins the lines with CRLF.
TEST_F(SynEditTest, BlockBeginAndEndAsTheSearchUsesThem) {
  Load({"abcdef", "ghij"});
  Editor.SetBlockBegin({5, 2});
  Editor.SetBlockEnd({2, 1});
  ExpectSelection({2, 1}, {5, 2});
  EXPECT_EQ(Editor.SelText(), "bcdef\r\nghij");
  // Collapsing as a failed backward search does: the end moves to the begin.
  Editor.SetBlockEnd(Editor.BlockBegin());
  EXPECT_FALSE(Editor.SelAvail());
  ExpectSelection({2, 1}, {2, 1});
}

TEST_F(SynEditTest, WordAtTheCaret) {
  Load({"  /alias  x", "", "a.b"});
  const struct {
    const char* Name;
    TBufferCoord Caret;
    std::string Word;
  } plain[] = {
      {"InsideAWord", {6, 1}, "alias"},  // the slash is no word character without a highlighter
      {"RightAfterAWord", {9, 1}, "alias"},
      {"OnBlanksBetweenWords", {10, 1}, ""},
      {"OneColumnPastTheEnd", {12, 1}, "x"},
      {"MoreThanOnePastTheEnd", {13, 1}, ""},
      {"EmptyLine", {1, 2}, ""},
  };
  for (const auto& c : plain) {
    SCOPED_TRACE(c.Name);
    Editor.SetCaretXY(c.Caret);
    EXPECT_EQ(Editor.WordAtCursor(), c.Word);
  }
  EXPECT_EQ(Editor.WordAt({1, 7}), "");  // no such line

  // With the highlighter's word set, '/' and '.' belong to words, so the whole runs "/alias" and
  // "a.b" are returned.
  TRunHighlighter highlighter;
  Editor.SetHighlighter(&highlighter);
  Editor.SetCaretXY({4, 1});
  EXPECT_EQ(Editor.WordAtCursor(), "/alias");
  EXPECT_EQ(Editor.WordAt({2, 3}), "a.b");
}

// ---- the key table --------------------------------------------------------------------------

struct TMoveCase {
  const char* Name;
  int Key;
  Qt::KeyboardModifiers Modifiers;
  TBufferCoord Start;
  TBufferCoord Caret;
  TBufferCoord SelBegin;  // the selection afterwards; equal to the caret when none
};

class SynEditMoveKeys : public SynEditTest, public testing::WithParamInterface<TMoveCase> {};

TEST_P(SynEditMoveKeys, MoveTheCaretAndExtendTheSelection) {
  const TMoveCase& c = GetParam();
  Load({"alpha beta_2 gamma", "  x", "", "last line here"}, c.Start);
  Key(c.Key, c.Modifiers);
  EXPECT_EQ(Editor.CaretXY(), c.Caret);
  // A Shift move leaves the anchor at SelBegin; min and max order it against the caret before the
  // comparison.
  ExpectSelection(std::min(c.SelBegin, c.Caret), std::max(c.SelBegin, c.Caret));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SynEditMoveKeys,
    testing::Values(
        TMoveCase{"Up", Qt::Key_Up, kNone, {10, 2}, {10, 1}, {10, 1}},
        TMoveCase{"DownKeepsTheColumnPastTheEnd", Qt::Key_Down, kNone, {10, 1}, {10, 2}, {10, 2}},
        TMoveCase{"ShiftDownExtends", Qt::Key_Down, kShift, {3, 1}, {3, 2}, {3, 1}},
        TMoveCase{"ShiftUpExtends", Qt::Key_Up, kShift, {3, 2}, {3, 1}, {3, 2}},
        TMoveCase{"LeftAtALineStartGoesUp", Qt::Key_Left, kNone, {1, 2}, {19, 1}, {19, 1}},
        TMoveCase{"RightPastTheEnd", Qt::Key_Right, kNone, {4, 2}, {5, 2}, {5, 2}},
        TMoveCase{"ShiftLeftExtends", Qt::Key_Left, kShift, {3, 1}, {2, 1}, {3, 1}},
        TMoveCase{"ShiftRightExtends", Qt::Key_Right, kShift, {3, 1}, {4, 1}, {3, 1}},
        TMoveCase{"CtrlRightToTheNextWord", Qt::Key_Right, kCtrl, {1, 1}, {7, 1}, {7, 1}},
        TMoveCase{"CtrlLeftToTheWordStart", Qt::Key_Left, kCtrl, {13, 1}, {7, 1}, {7, 1}},
        TMoveCase{"CtrlShiftRightExtends", Qt::Key_Right, kCtrlShift, {7, 1}, {14, 1}, {7, 1}},
        TMoveCase{"CtrlShiftLeftExtends", Qt::Key_Left, kCtrlShift, {3, 2}, {1, 2}, {3, 2}},
        TMoveCase{"Home", Qt::Key_Home, kNone, {3, 2}, {1, 2}, {1, 2}},
        TMoveCase{"ShiftHome", Qt::Key_Home, kShift, {3, 2}, {1, 2}, {3, 2}},
        TMoveCase{"End", Qt::Key_End, kNone, {1, 2}, {4, 2}, {4, 2}},
        TMoveCase{"ShiftEnd", Qt::Key_End, kShift, {3, 1}, {19, 1}, {3, 1}},
        TMoveCase{"CtrlHome", Qt::Key_Home, kCtrl, {3, 4}, {1, 1}, {1, 1}},
        TMoveCase{"CtrlShiftHome", Qt::Key_Home, kCtrlShift, {3, 2}, {1, 1}, {3, 2}},
        TMoveCase{"CtrlEnd", Qt::Key_End, kCtrl, {1, 1}, {15, 4}, {15, 4}},
        TMoveCase{"CtrlShiftEnd", Qt::Key_End, kCtrlShift, {1, 1}, {15, 4}, {1, 1}},
        TMoveCase{"ShiftTabToThePreviousStop", Qt::Key_Backtab, kShift, {12, 1}, {9, 1}, {9, 1}}),
    [](const testing::TestParamInfo<TMoveCase>& info) { return info.param.Name; });

TEST_F(SynEditTest, PageKeysAndScrollingKeepTheCaretInView) {
  Load(Lines(200, "line"));
  const int page = Editor.LinesInWindow();
  ASSERT_GT(page, 5);
  Key(Qt::Key_PageDown);
  EXPECT_EQ(Editor.CaretXY().Line, 1 + page);
  EXPECT_EQ(Editor.TopLine(), 1 + page);
  Key(Qt::Key_PageDown, kShift);
  ExpectSelection({1, 1 + page}, {1, 1 + 2 * page});
  Key(Qt::Key_PageUp, kShift);
  EXPECT_FALSE(Editor.SelAvail());
  Key(Qt::Key_PageUp);
  EXPECT_EQ(Editor.CaretXY().Line, 1);

  Key(Qt::Key_PageDown, kCtrl);
  EXPECT_EQ(Editor.CaretXY().Line, page);
  Key(Qt::Key_PageUp, kCtrlShift);
  ExpectSelection({1, 1}, {1, page});
  Key(Qt::Key_PageDown, kCtrlShift);
  EXPECT_EQ(Editor.CaretXY().Line, page);

  // Scrolling down by a line pushes the caret on the top line down with the view.
  Key(Qt::Key_Home, kCtrl);
  Key(Qt::Key_Down, kCtrl);
  EXPECT_EQ(Editor.TopLine(), 2);
  EXPECT_EQ(Editor.CaretXY().Line, 2);
  Key(Qt::Key_Up, kCtrl);
  EXPECT_EQ(Editor.TopLine(), 1);
  EXPECT_EQ(Editor.CaretXY().Line, 2);
}

struct TEditKeyCase {
  const char* Name;
  Lines Before;
  TBufferCoord Start;
  int Key;
  Qt::KeyboardModifiers Modifiers;
  Lines After;
  TBufferCoord Caret;
};

class SynEditEditKeys : public SynEditTest, public testing::WithParamInterface<TEditKeyCase> {};

// Each edit key makes exactly one undo step: one Undo brings back both the text and the caret's
// starting position.
TEST_P(SynEditEditKeys, EditAndUndoAsOneStep) {
  const TEditKeyCase& c = GetParam();
  Load(c.Before, c.Start);
  Key(c.Key, c.Modifiers);
  EXPECT_EQ(Text(), c.After);
  EXPECT_EQ(Editor.CaretXY(), c.Caret);
  Editor.Undo();
  EXPECT_EQ(Text(), c.Before);
  EXPECT_EQ(Editor.CaretXY(), c.Start);
}

// Worked cases: Enter at (4,1) in "  abc" copies the two-space indent, so the caret lands at
// (3,2). Ctrl+N breaks the line but leaves the caret at (2,1). Delete at (4,1) on "ab" first pads
// the one missing column with a space and then joins, giving "ab cd". Ctrl+T deletes from the
// caret to the word's end, "oo". Ctrl+Y on the last line moves the caret up to (1,1).
INSTANTIATE_TEST_SUITE_P(
    Keys, SynEditEditKeys,
    testing::Values(
        TEditKeyCase{"EnterKeepsTheIndent",
                     {"  abc"},
                     {4, 1},
                     Qt::Key_Return,
                     kNone,
                     {"  a", "  bc"},
                     {3, 2}},
        TEditKeyCase{"ShiftEnter", {"ab"}, {2, 1}, Qt::Key_Return, kShift, {"a", "b"}, {1, 2}},
        TEditKeyCase{"CtrlM", {"ab"}, {2, 1}, Qt::Key_M, kCtrl, {"a", "b"}, {1, 2}},
        TEditKeyCase{"EnterPastTheEndAddsNoBlanks",
                     {"ab"},
                     {6, 1},
                     Qt::Key_Return,
                     kNone,
                     {"ab", ""},
                     {1, 2}},
        TEditKeyCase{"CtrlNBreaksWithoutMovingTheCaret",
                     {"abc"},
                     {2, 1},
                     Qt::Key_N,
                     kCtrl,
                     {"a", "bc"},
                     {2, 1}},
        TEditKeyCase{"BackspaceJoinsLines",
                     {"ab", "cd"},
                     {1, 2},
                     Qt::Key_Backspace,
                     kNone,
                     {"abcd"},
                     {3, 1}},
        TEditKeyCase{"ShiftBackspace", {"ab"}, {3, 1}, Qt::Key_Backspace, kShift, {"a"}, {2, 1}},
        TEditKeyCase{"DeleteJoinsAtAPaddedCaret",
                     {"ab", "cd"},
                     {4, 1},
                     Qt::Key_Delete,
                     kNone,
                     {"ab cd"},
                     {4, 1}},
        TEditKeyCase{"CtrlBackspaceDeletesTheWordBefore",
                     {"foo bar"},
                     {8, 1},
                     Qt::Key_Backspace,
                     kCtrl,
                     {"foo "},
                     {5, 1}},
        TEditKeyCase{
            "CtrlTDeletesToTheWordEnd", {"foo bar"}, {2, 1}, Qt::Key_T, kCtrl, {"f bar"}, {2, 1}},
        TEditKeyCase{
            "CtrlYDeletesTheLine", {"a", "b", "c"}, {1, 2}, Qt::Key_Y, kCtrl, {"a", "c"}, {1, 2}},
        TEditKeyCase{"CtrlYOnTheLastLine", {"a", "b"}, {2, 2}, Qt::Key_Y, kCtrl, {"a"}, {1, 1}},
        TEditKeyCase{"CtrlShiftYDeletesToTheLineEnd",
                     {"abcdef"},
                     {3, 1},
                     Qt::Key_Y,
                     kCtrlShift,
                     {"ab"},
                     {3, 1}},
        TEditKeyCase{"TabInsertsATab", {"ab"}, {2, 1}, Qt::Key_Tab, kNone, {"a\tb"}, {3, 1}}),
    [](const testing::TestParamInfo<TEditKeyCase>& info) { return info.param.Name; });

// Backspace in the space past the line's end moves the caret left by one column, changes no text,
// and leaves Modified false.
TEST_F(SynEditTest, BackspacePastTheEndOnlyMovesTheCaret) {
  Load({"ab"}, {6, 1});
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Text(), (Lines{"ab"}));
  EXPECT_EQ(Editor.CaretXY(), (TBufferCoord{5, 1}));
  EXPECT_FALSE(Editor.Modified());
}

TEST_F(SynEditTest, TabWithoutWantTabsIsNotTyped) {
  Editor.SetWantTabs(false);
  Load({"ab"}, {2, 1});
  Key(Qt::Key_Tab);
  EXPECT_EQ(Text(), (Lines{"ab"}));
}

// In overwrite mode "XYZW" from column 2 overwrites "bcd" and then appends "W". A second Insert
// turns insert mode back on, and "!" is added at the caret.
TEST_F(SynEditTest, InsertTogglesOverwrite) {
  Load({"abcd"}, {2, 1});
  Key(Qt::Key_Insert);
  EXPECT_FALSE(Editor.InsertMode());
  QTest::keyClicks(&Editor, "XYZW");
  EXPECT_EQ(Text(), (Lines{"aXYZW"}));
  Key(Qt::Key_Insert);
  QTest::keyClicks(&Editor, "!");
  EXPECT_EQ(Text(), (Lines{"aXYZW!"}));
}

// Typing "abc" forms one undo group, and "X" typed after the caret moved forms another. Ctrl+Z
// removes only "X" and puts the caret back at 3. Alt+Backspace is a second undo key and removes
// "abc". Ctrl+Shift+Z and Alt+Shift+Backspace redo both groups in turn.
TEST_F(SynEditTest, UndoAndRedoKeysWithTypingGrouped) {
  Load({""});
  QTest::keyClicks(&Editor, "abc");
  Key(Qt::Key_Left);
  QTest::keyClicks(&Editor, "X");
  EXPECT_EQ(Text(), (Lines{"abXc"}));
  Key(Qt::Key_Z, kCtrl);
  EXPECT_EQ(Text(), (Lines{"abc"}));
  EXPECT_EQ(Editor.CaretXY(), (TBufferCoord{3, 1}));
  Key(Qt::Key_Backspace, kAlt);
  EXPECT_EQ(Text(), (Lines{""}));
  Key(Qt::Key_Z, kCtrlShift);
  EXPECT_EQ(Text(), (Lines{"abc"}));
  Key(Qt::Key_Backspace, kAltShift);
  EXPECT_EQ(Text(), (Lines{"abXc"}));
  EXPECT_EQ(Editor.CaretXY(), (TBufferCoord{4, 1}));
}

TEST_F(SynEditTest, BlockIndentAndUnindentAreOneUndoStep) {
  Load({"one", "two", "", "  four"});
  Editor.SetBlockBegin({2, 1});
  Editor.SetBlockEnd({1, 4});  // ends at the start of line 4: line 4 stays
  Key(Qt::Key_I, kCtrlShift);
  EXPECT_EQ(Text(), (Lines{"  one", "  two", "", "  four"}));
  ExpectSelection({4, 1}, {1, 4});
  Key(Qt::Key_Z, kCtrl);
  EXPECT_EQ(Text(), (Lines{"one", "two", "", "  four"}));

  Editor.SetCaretXY({5, 4});
  Key(Qt::Key_U, kCtrlShift);
  Key(Qt::Key_U, kCtrlShift);
  EXPECT_EQ(Text(), (Lines{"one", "two", "", "four"}));
  EXPECT_EQ(Editor.CaretXY(), (TBufferCoord{3, 4}));
}

// Copying puts LF between lines on the clipboard ("ab\ncd"), while SelText uses CRLF. Later
// Shift+Insert pastes the cut "cd" back and Shift+Home with Shift+Delete cuts it again, so the
// text is unchanged; Ctrl+Insert then copies "cdab".
TEST_F(SynEditTest, ClipboardKeys) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  Load({"ab", "cd"});
  Key(Qt::Key_A, kCtrl);
  Key(Qt::Key_C, kCtrl);
  EXPECT_EQ(clipboard->text(), QStringLiteral("ab\ncd"));
  Key(Qt::Key_End, kCtrl);
  Key(Qt::Key_V, kCtrl);
  EXPECT_EQ(Text(), (Lines{"ab", "cdab", "cd"}));

  Key(Qt::Key_Home);
  Key(Qt::Key_End, kShift);
  Key(Qt::Key_X, kCtrl);
  EXPECT_EQ(clipboard->text(), QStringLiteral("cd"));
  EXPECT_EQ(Text(), (Lines{"ab", "cdab", ""}));
  Key(Qt::Key_Insert, kShift);
  Key(Qt::Key_Home, kShift);
  Key(Qt::Key_Delete, kShift);
  EXPECT_EQ(Text(), (Lines{"ab", "cdab", ""}));
  Key(Qt::Key_Up);
  Key(Qt::Key_End, kShift);
  Key(Qt::Key_Insert, kCtrl);
  EXPECT_EQ(clipboard->text(), QStringLiteral("cdab"));
}

// In column mode the selection from (2,1) covers columns 2 and 3 on three lines; "ij" is shorter
// and gives only "j". Delete takes those columns from every line.
TEST_F(SynEditTest, ColumnAndLineSelection) {
  Load({"abcd", "efgh", "ij"}, {2, 1});
  Key(Qt::Key_C, kCtrlShift);
  EXPECT_EQ(Editor.SelectionMode(), TSynSelectionMode::smColumn);
  Key(Qt::Key_Down, kShift);
  Key(Qt::Key_Down, kShift);
  Key(Qt::Key_Right, kShift);
  Key(Qt::Key_Right, kShift);
  EXPECT_EQ(Editor.SelText(), "bc\r\nfg\r\nj");
  Key(Qt::Key_Delete);
  EXPECT_EQ(Text(), (Lines{"ad", "eh", "i"}));
  EXPECT_EQ(Editor.CaretXY(), (TBufferCoord{2, 1}));
  // A column paste fills the rows below the caret.
  QGuiApplication::clipboard()->setText(QStringLiteral("12\n34\n56"));
  // Each line of the clipboard goes in at column 2 on successive rows, starting at the caret's
  // row.
  Key(Qt::Key_V, kCtrl);
  EXPECT_EQ(Text(), (Lines{"a12d", "e34h", "i56"}));

  Key(Qt::Key_L, kCtrlShift);
  Editor.SetBlockBegin({3, 1});
  Editor.SetBlockEnd({1, 2});
  EXPECT_EQ(Editor.SelText(), "a12d\r\ne34h\r\n");
  Key(Qt::Key_Delete);
  EXPECT_EQ(Text(), (Lines{"i56"}));

  Key(Qt::Key_N, kCtrlShift);
  EXPECT_EQ(Editor.SelectionMode(), TSynSelectionMode::smNormal);
}

TEST_F(SynEditTest, ColumnBlockDeleteTakesTheSameColumnsFromEveryLine) {
  const struct {
    const char* Name;
    Lines Before;
    TBufferCoord Anchor;
    TBufferCoord End;
    Lines After;
    TBufferCoord Caret;
  } cases[] = {
      {"NoTabs", {"abcd", "efgh", "ij"}, {2, 1}, {4, 3}, {"ad", "eh", "i"}, {2, 1}},
      // Columns 2 to 9 of the top line are its tab and the "b" after it.
      {"TabOnTheTopLineSelectedFromTheTopRight",
       {"a\tbcdefghijk", "abcdefghijkl"},
       {4, 1},
       {2, 2},
       {"acdefghijk", "ajkl"},
       {2, 1}},
      {"TabOnTheTopLineSelectedFromTheTopLeft",
       {"a\tbc", "abcdefghijkl"},
       {3, 1},
       {11, 2},
       {"a\t", "abcdefghkl"},
       {3, 1}},
  };
  // Column mode is switched on once; it stays on through every Load in the loop.
  Key(Qt::Key_C, kCtrlShift);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Tab stops fall every 8 columns, so a tab after "a" fills display columns 2 to 8. In the
    // second case the anchor before 'c' (character 4) is display column 10, which gives display
    // columns 2 to 9 on both lines: the tab and "b" above, "bcdefghi" below. In the third, 'b' at
    // (3,1) is display column 9 and the end (11,2) is column 11, so "bc" and "ij" go, and the
    // caret ends at the block's top left.
    Load(c.Before);
    Editor.SetBlockBegin(c.Anchor);
    Editor.SetBlockEnd(c.End);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Text(), c.After);
    EXPECT_EQ(Editor.CaretXY(), c.Caret);
  }
}

TEST_F(SynEditTest, BookmarksFollowTheirLine) {
  Load({"a", "b", "c", "d"}, {1, 3});
  Key(Qt::Key_3, kCtrlShift);
  TBufferCoord mark;
  ASSERT_TRUE(Editor.GetBookmark(3, mark));
  EXPECT_EQ(mark.Line, 3);
  Editor.SetCaretXY({1, 1});
  Key(Qt::Key_Return);  // line 3 becomes line 4
  Key(Qt::Key_3, kCtrl);
  EXPECT_EQ(Editor.CaretXY(), (TBufferCoord{1, 4}));
  Key(Qt::Key_3, kCtrlShift);  // again on its line: cleared
  EXPECT_FALSE(Editor.GetBookmark(3, mark));
  Key(Qt::Key_3, kCtrlShift);
  Key(Qt::Key_Y, kCtrl);  // deleting the line deletes the mark
  EXPECT_FALSE(Editor.GetBookmark(3, mark));
}

TEST_F(SynEditTest, ProblemMarksFollowTheirLineAndAreVisitedInOrderRoundTheEnd) {
  Load({"a", "b", "c", "d"});
  const auto error = TSynProblemSeverity::Error;
  // The marks are given out of order; ProblemMarks lists them sorted by position.
  Editor.SetProblemMarks({{{1, 4}, 1, error, "last"}, {{2, 2}, 0, error, "first"}});
  Editor.SetCaretXY({1, 1});
  Key(Qt::Key_Return);  // lines 2 and 4 become 3 and 5
  const auto begins = [this] {
    std::vector<TBufferCoord> found;
    for (const TSynProblemMark& mark : Editor.ProblemMarks())
      found.push_back(mark.Begin);
    return found;
  };
  EXPECT_THAT(begins(), ElementsAre(TBufferCoord{2, 3}, TBufferCoord{1, 5}));
  // NextProblemMark returns the first mark after the given position and wraps to the first mark
  // from the last one. With the flag set it looks the other way: from the first mark it wraps
  // round to the last.
  EXPECT_EQ(Editor.NextProblemMark({1, 1}, false)->Message, "first");
  EXPECT_EQ(Editor.NextProblemMark({2, 3}, false)->Message, "last");
  EXPECT_EQ(Editor.NextProblemMark({1, 5}, false)->Message, "first");  // round the end
  EXPECT_EQ(Editor.NextProblemMark({2, 3}, true)->Message, "last");
  Editor.SetCaretXY({1, 3});
  Key(Qt::Key_Y, kCtrl);  // deleting the line deletes its mark
  EXPECT_THAT(begins(), ElementsAre(TBufferCoord{1, 4}));
  Editor.SetProblemMarks({});
  EXPECT_EQ(Editor.NextProblemMark({1, 1}, false), nullptr);
}

TEST_F(SynEditTest, OwnerKeyHandlerRunsFirstAndMayConsumeTheKey) {
  Load({"abc"});
  std::vector<std::pair<int, Qt::KeyboardModifiers>> seen;
  // The handler sees each key before the editor does; setting the key to 0 consumes it. The
  // consumed keys are Ctrl+Shift+F, Ctrl+Y (so the line stays) and the typed "f" (so nothing is
  // typed).
  Editor.OnKeyDown = [&](int& key, Qt::KeyboardModifiers modifiers) {
    const bool modifierKey =
        key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta;
    if (!modifierKey) seen.emplace_back(key, modifiers);
    if (key == Qt::Key_F || key == Qt::Key_Y) key = 0;
  };
  Key(Qt::Key_F, kCtrlShift);
  Key(Qt::Key_Y, kCtrl);
  QTest::keyClicks(&Editor, "f");
  // The handler receives End with no modifiers: the keypad and Meta flags do not reach it. End
  // still moves the caret to (4,1), and that gives four recorded keys.
  Key(Qt::Key_End, Qt::KeypadModifier | Qt::MetaModifier);
  EXPECT_EQ(Text(), (Lines{"abc"}));
  EXPECT_EQ(Editor.CaretXY(), (TBufferCoord{4, 1}));
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], std::make_pair(int(Qt::Key_F), kCtrlShift));
  EXPECT_EQ(seen[3], std::make_pair(int(Qt::Key_End), kNone));
}

void ClickAt(TSynEdit& editor, TBufferCoord pos) {
  // Converts the cell's editor-relative position into viewport coordinates and clicks one pixel
  // inside it.
  const QPoint cell = editor.RowColumnToPixels(pos) - editor.viewport()->pos();
  QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, cell + QPoint(1, 1));
}

struct TCaretCase {
  const char* Name;
  std::function<void(TSynEdit&)> Prepare;
  std::function<void(TSynEdit&)> Act;
};

class SynEditCaretMoved : public SynEditTest, public testing::WithParamInterface<TCaretCase> {};

// Whoever follows the caret (the status bar, brace marks) hears of every way it can move.
TEST_P(SynEditCaretMoved, IsToldWhenTheCaretMayHaveMoved) {
  // Each case starts from the same text with the caret at (2,2) and may prepare the editor before
  // the spy begins to count.
  Load({"abc", "  def", "ghi"}, {2, 2});
  if (GetParam().Prepare) GetParam().Prepare(Editor);
  QSignalSpy moved(&Editor, &TSynEdit::caretMoved);
  GetParam().Act(Editor);
  EXPECT_GT(moved.count(), 0);
}

void KeyIn(TSynEdit& editor, Qt::Key key, Qt::KeyboardModifiers modifiers = kNone) {
  QTest::keyClick(&editor, key, modifiers);
}

// The ways covered: keys, typing, undo, select-all, block unindent, a mouse click, a direct
// SetCaretXY, lines deleted by the program, and new text assigned by the program.
INSTANTIATE_TEST_SUITE_P(
    Ways, SynEditCaretMoved,
    testing::Values(
        TCaretCase{"ArrowKey", {}, [](TSynEdit& e) { KeyIn(e, Qt::Key_Right); }},
        TCaretCase{"Typing", {}, [](TSynEdit& e) { QTest::keyClicks(&e, "x"); }},
        TCaretCase{"Undo", [](TSynEdit& e) { QTest::keyClicks(&e, "x"); },
                   [](TSynEdit& e) { KeyIn(e, Qt::Key_Z, kCtrl); }},
        TCaretCase{"SelectAll", {}, [](TSynEdit& e) { KeyIn(e, Qt::Key_A, kCtrl); }},
        TCaretCase{"BlockUnindent", {}, [](TSynEdit& e) { KeyIn(e, Qt::Key_U, kCtrlShift); }},
        TCaretCase{"Click",
                   {},
                   [](TSynEdit& e) {
                     ClickAt(e, {1, 3});
                   }},
        TCaretCase{"SetCaretXY",
                   {},
                   [](TSynEdit& e) {
                     e.SetCaretXY({1, 1});
                   }},
        TCaretCase{"LinesDeletedByProgram", {}, [](TSynEdit& e) { e.Lines().Delete(2); }},
        TCaretCase{"NewText", {}, [](TSynEdit& e) { e.Lines().Assign({"new"}); }}),
    [](const testing::TestParamInfo<TCaretCase>& info) { return info.param.Name; });

// A Ctrl+click that selects nothing emits clicked with the cell and the modifiers. A press, move
// and release that ends with a selection emits no further clicked.
TEST_F(SynEditTest, AClickThatSelectsNothingIsToldWithItsModifiers) {
  Load({"alias hello", "echo"});
  QSignalSpy clicked(&Editor, &TSynEdit::clicked);
  QTest::mouseClick(Editor.viewport(), Qt::LeftButton, kCtrl, CellPoint({8, 1}));
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_EQ(clicked[0][0].value<TBufferCoord>(), (TBufferCoord{8, 1}));
  EXPECT_EQ(clicked[0][1].value<Qt::KeyboardModifiers>(), kCtrl);

  QTest::mousePress(Editor.viewport(), Qt::LeftButton, kCtrl, CellPoint({2, 1}));
  QTest::mouseMove(Editor.viewport(), CellPoint({3, 2}));
  QTest::mouseRelease(Editor.viewport(), Qt::LeftButton, kCtrl, CellPoint({3, 2}));
  EXPECT_TRUE(Editor.SelAvail());
  EXPECT_EQ(clicked.count(), 1);  // a drag that selected is no click
}

// In read-only mode typing, Delete, Return, cut and undo leave the text unchanged. Moving and
// selecting still work, and the copy succeeds.
TEST_F(SynEditTest, ReadOnlyRefusesEditsButMovesAndCopies) {
  Load({"abc"});
  Editor.SetReadOnly(true);
  QTest::keyClicks(&Editor, "x");
  Key(Qt::Key_Delete);
  Key(Qt::Key_Return);
  Key(Qt::Key_End, kShift);
  Key(Qt::Key_X, kCtrl);
  Key(Qt::Key_Z, kCtrl);
  EXPECT_EQ(Text(), (Lines{"abc"}));
  Key(Qt::Key_C, kCtrl);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("abc"));
  EXPECT_FALSE(Editor.Modified());
}

TEST_F(SynEditTest, TextWindows1252CannotHoldIsRefusedWhole) {
  QSignalSpy messages(&Editor, &TSynEdit::statusMessage);
  Load({"ab"}, {2, 1});
  // Both characters exist in the single-byte encoding, and each is stored as one byte.
  Type(QStringLiteral("\u00E9"));
  Type(QStringLiteral("\u20AC"));
  EXPECT_EQ(Text(), (Lines{"a\xE9\x80"
                           "b"}));
  EXPECT_EQ(messages.count(), 0);

  const QString star = QStringLiteral("\u2605");
  // The star has no byte in the encoding, so typing it inserts nothing. The paste of "ok " plus
  // the star is refused whole, not shortened to "ok ". Each refusal raises one status message, and
  // the second names the pasted text with 3, the star's index in it.
  Type(star);
  QGuiApplication::clipboard()->setText(QStringLiteral("ok ") + star);
  Key(Qt::Key_V, kCtrl);
  EXPECT_EQ(Text(), (Lines{"a\xE9\x80"
                           "b"}));
  ASSERT_EQ(messages.count(), 2);
  EXPECT_EQ(messages[1][0].toString(), UnencodableTextMessage(QStringLiteral("ok ") + star, 3));
}

// ---- mouse ----------------------------------------------------------------------------------

TEST_F(SynEditTest, ClickDragAndShiftClickSelect) {
  // A click at (6,1) past the end of "ab" puts the caret in the space after the line; typing there
  // pads the line with three spaces before the "x".
  Load({"ab", "cdefgh"});
  QTest::mouseClick(Editor.viewport(), Qt::LeftButton, {}, CellPoint({6, 1}));
  EXPECT_EQ(Editor.CaretXY(), (TBufferCoord{6, 1}));
  QTest::keyClicks(&Editor, "x");
  EXPECT_EQ(Text(), (Lines{"ab   x", "cdefgh"}));

  QTest::mousePress(Editor.viewport(), Qt::LeftButton, {}, CellPoint({2, 1}));
  QTest::mouseMove(Editor.viewport(), CellPoint({4, 2}));
  QTest::mouseRelease(Editor.viewport(), Qt::LeftButton, {}, CellPoint({4, 2}));
  ExpectSelection({2, 1}, {4, 2});
  // Shift+click extends from the anchor kept by the drag, so the begin stays at (2,1).
  QTest::mouseClick(Editor.viewport(), Qt::LeftButton, kShift, CellPoint({6, 2}));
  ExpectSelection({2, 1}, {6, 2});
  // A click inside the selection without dragging just places the caret.
  QTest::mouseClick(Editor.viewport(), Qt::LeftButton, {}, CellPoint({3, 2}));
  EXPECT_FALSE(Editor.SelAvail());
  EXPECT_EQ(Editor.CaretXY(), (TBufferCoord{3, 2}));
}

TEST_F(SynEditTest, DoubleClickSelectsTheWordAndTellsTheOwner) {
  TRunHighlighter highlighter;
  Editor.SetHighlighter(&highlighter);
  QSignalSpy doubleClicked(&Editor, &TSynEdit::doubleClicked);
  Load({"echo /alias x"});
  // The double-click at column 8 falls inside "/alias", which is one word under the highlighter's
  // word set, and the owner is told once.
  QTest::mouseDClick(Editor.viewport(), Qt::LeftButton, {}, CellPoint({8, 1}));
  EXPECT_EQ(Editor.SelText(), "/alias");
  EXPECT_EQ(doubleClicked.count(), 1);
}

TEST_F(SynEditTest, DroppedTextIsInsertedWhereItFalls) {
  Load({"abc", "def"});
  // Dropped text splits the line at the drop point: "d" and "ef" frame the two dropped lines.
  Drop(QStringLiteral("1\n2"), {2, 2});
  EXPECT_EQ(Text(), (Lines{"abc", "d1", "2ef"}));
  EXPECT_TRUE(Editor.Modified());
}

TEST_F(SynEditTest, TextDroppedAtTheCaretLeavesTheSelectionAlone) {
  Load({"abc", "def"});
  Key(Qt::Key_Right, kShift);
  Key(Qt::Key_Right, kShift);  // "ab" selected, the caret at its end
  // The drop point (3,1) is the caret at the end of the selected "ab". The text goes in there
  // without replacing the selection, and the caret ends after it with nothing selected.
  Drop(QStringLiteral("X"), {3, 1});
  EXPECT_EQ(Text(), (Lines{"abXc", "def"}));
  EXPECT_EQ(Editor.CaretXY(), (TBufferCoord{4, 1}));
  EXPECT_FALSE(Editor.SelAvail());
}

TEST_F(SynEditTest, TheHorizontalScrollRangeFollowsALineThatGrowsInView) {
  QScrollBar* horizontal = Editor.horizontalScrollBar();
  const int columns = horizontal->pageStep();
  ASSERT_GT(columns, 20);
  // The line is two columns short of a page, so at first there is nothing to scroll.
  Load({std::string(static_cast<std::size_t>(columns - 2), 'x')});
  EXPECT_EQ(horizontal->maximum(), 0);
  // The caret stays in view throughout, so only the edits themselves can widen the range; it
  // covers the longest line and one cell past its end.
  QTest::keyClicks(&Editor, "abcd");
  // Four typed characters make the line columns + 2 long, and the range covers it plus one cell:
  // columns + 3 cells against a page of columns, so the maximum is 3. Pasting ten more gives 13,
  // with the caret at 1 + 4 + 10 = 15.
  EXPECT_EQ(horizontal->maximum(), 3);
  QGuiApplication::clipboard()->setText(QStringLiteral("0123456789"));
  Key(Qt::Key_V, kCtrl);
  EXPECT_EQ(horizontal->maximum(), 13);
  EXPECT_EQ(Editor.CaretXY(), (TBufferCoord{15, 1}));
}

// SetTopLine is clamped so the last line sits at the bottom of the view: with 100 lines the top
// line is at most 100 - LinesInWindow() + 1.
TEST_F(SynEditTest, PixelsAndPositionsConvertBothWays) {
  Load(Lines(100, "text"));
  Editor.SetTopLine(10);
  EXPECT_EQ(Editor.TopLine(), 10);
  const QPoint top = Editor.RowColumnToPixels({3, 12});
  EXPECT_EQ(Editor.RowColumnToPixels({3, 13}).y() - top.y(), Editor.LineHeight());
  EXPECT_EQ(Editor.PixelsToRowColumn(top + QPoint(1, 1)), (TBufferCoord{3, 12}));
  Editor.SetTopLine(1000);
  EXPECT_EQ(Editor.TopLine(), 100 - Editor.LinesInWindow() + 1);
}

// ---- the highlighter plug -------------------------------------------------------------------

class SynEditPaintTest : public SynEditTest {
 protected:
  // Grabbing the viewport renders it again, so each call reflects the state at that moment.
  QColor PixelAt(QPoint point) { return Editor.viewport()->grab().toImage().pixelColor(point); }
  // The top left corner of a cell, where no glyph reaches.
  QPoint CellCorner(TBufferCoord pos) {
    return Editor.RowColumnToPixels(pos) - Editor.viewport()->pos() + QPoint(1, 0);
  }
};

// Only word cells take the red background at first; space cells show the palette's Base colour.
// Once Space has a yellow background, the area below the last line and the margin next to the
// gutter take it too.
TEST_F(SynEditPaintTest, TokensAndTheSpaceBackgroundArePainted) {
  TRunHighlighter highlighter;
  highlighter.Word->SetBackground(clRed);
  Editor.SetHighlighter(&highlighter);
  Load({"aaa   bbb"});
  EXPECT_EQ(PixelAt(CellCorner({2, 1})), QColor(Qt::red));
  EXPECT_EQ(PixelAt(CellCorner({5, 1})), Editor.palette().color(QPalette::Base));

  highlighter.Space->SetBackground(clYellow);
  EXPECT_EQ(PixelAt(CellCorner({5, 1})), QColor(Qt::yellow));
  const QPoint belowText = CellCorner({1, 5});
  EXPECT_EQ(PixelAt(belowText), QColor(Qt::yellow));
  const QPoint besideGutter = CellCorner({1, 1}) - QPoint(2, 0);
  EXPECT_EQ(PixelAt(besideGutter), QColor(Qt::yellow));
}

// A scroll value of 4 starts the view at column 5, inside the tab that fills columns 1 to 8. That
// column shows Base, while the letters after the tab are red right up to the view's last column, 5
// + columns - 1, which is character lastVisibleColumn - 7.
TEST_F(SynEditPaintTest, ALongLineScrolledSidewaysIsPaintedToTheViewsEdge) {
  TRunHighlighter highlighter;
  highlighter.Word->SetBackground(clRed);
  Editor.SetHighlighter(&highlighter);
  Load({"\t" + std::string(1000, 'a')});
  QScrollBar* horizontal = Editor.horizontalScrollBar();
  horizontal->setValue(4);  // the view starts inside the tab
  ASSERT_EQ(horizontal->value(), 4);
  const int columns = horizontal->pageStep();
  // The tab takes columns 1 to 8, so character n stands at column n + 7.
  const QPoint firstVisible = CellCorner({2, 1}) - QPoint(4 * Editor.CharWidth(), 0);
  EXPECT_EQ(PixelAt(firstVisible), Editor.palette().color(QPalette::Base));
  EXPECT_EQ(PixelAt(CellCorner({2, 1})), QColor(Qt::red));
  const int lastVisibleColumn = 5 + columns - 1;
  EXPECT_EQ(PixelAt(CellCorner({lastVisibleColumn - 7, 1})), QColor(Qt::red));
}

// A Frame mark draws its edge in the token's foreground colour, blue, and keeps the yellow
// background inside. An Inverse mark swaps the two colours. Cell (5,1), outside the one-cell mark,
// keeps yellow.
TEST_F(SynEditPaintTest, MarkedSpansTakeTheColoursOfTheTextUnderThem) {
  TRunHighlighter highlighter;
  highlighter.Word->SetForeground(clBlue);
  highlighter.Word->SetBackground(clYellow);
  Editor.SetHighlighter(&highlighter);
  Load({"ab cd", "ef"}, {1, 2});
  Editor.SetMarkedSpans({{{1, 1}, 1, TSynMarkStyle::Frame}, {{4, 1}, 1, TSynMarkStyle::Inverse}});
  const QPoint insideTheFrame = CellCorner({1, 1}) + QPoint(1, 2);
  EXPECT_EQ(PixelAt(CellCorner({1, 1})), QColor(Qt::blue));  // the frame's top edge
  EXPECT_EQ(PixelAt(insideTheFrame), QColor(Qt::yellow));
  EXPECT_EQ(PixelAt(CellCorner({4, 1})), QColor(Qt::blue));  // colours swapped
  EXPECT_EQ(PixelAt(CellCorner({5, 1})), QColor(Qt::yellow));

  // Inside the selection a mark takes the selection's colours.
  Editor.SetBlockBegin({1, 1});
  Editor.SetBlockEnd({3, 1});
  const QPalette::ColorGroup group = Editor.hasFocus() ? QPalette::Active : QPalette::Inactive;
  // The selection's colours depend on whether the editor has focus, so the group is picked from
  // hasFocus.
  EXPECT_EQ(PixelAt(CellCorner({1, 1})), Editor.palette().color(group, QPalette::HighlightedText));

  Editor.SetMarkedSpans({});
  EXPECT_EQ(PixelAt(CellCorner({4, 1})), QColor(Qt::yellow));
}

TEST_F(SynEditPaintTest, ProblemsAreUnderlinedMarkedInTheGutterAndExplainedInATip) {
  Load({"ab cd", "ef"}, {1, 2});
  // Where the wave starts: the cell's left edge, on the line's bottom row.
  const QPoint underC = CellCorner({4, 1}) + QPoint(-1, Editor.LineHeight() - 1);
  EXPECT_EQ(PixelAt(underC), Editor.palette().color(QPalette::Base));
  // Two marks start at (4,1): the error covers two cells and the warning one cell.
  Editor.SetProblemMarks({{{4, 1}, 2, TSynProblemSeverity::Error, "unmatched }"},
                          {{4, 1}, 1, TSynProblemSeverity::Warning, "unclosed ("}});
  EXPECT_EQ(PixelAt(underC), QColor(0xE0, 0x10, 0x10));  // the error's colour over the warning's
  const QPoint gutterMark(8, Editor.LineHeight() / 2);
  EXPECT_NE(PixelAt(gutterMark), PixelAt(QPoint(8, Editor.LineHeight() * 3 / 2)));

  const QPoint onC = Editor.RowColumnToPixels({4, 1}) + QPoint(1, 1);
  const QPoint onD = Editor.RowColumnToPixels({5, 1}) + QPoint(1, 1);
  // ProblemTextAt takes editor coordinates, unlike PixelAt, which takes viewport ones. It joins
  // the messages of every mark covering the cell with newlines, the error's first. Cell (5,1) is
  // covered only by the two-cell error, and a point in the gutter yields all of that line's
  // messages.
  EXPECT_EQ(Editor.ProblemTextAt(onC), "unmatched }\nunclosed (");
  EXPECT_EQ(Editor.ProblemTextAt(onD), "unmatched }");
  EXPECT_EQ(Editor.ProblemTextAt(Editor.RowColumnToPixels({1, 1}) + QPoint(1, 1)), "");
  EXPECT_EQ(Editor.ProblemTextAt(Editor.viewport()->pos() + gutterMark), "unmatched }\nunclosed (");
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  // Returning false lets every event through; paints are only counted.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++Paints;
    return false;
  }
  int Paints = 0;
};

// Two editors share one highlighter, and changing its attribute repaints both. Once the first
// editor switches to another highlighter, only the second still repaints. Destroying the shared
// highlighter leaves the second editor with no highlighter, and it can still paint.
TEST_F(SynEditPaintTest, NotificationsRepaintOnlyTheEditorsThatHookedTheHighlighter) {
  auto shared = std::make_unique<TRunHighlighter>();
  TRunHighlighter other;
  Load({"aaa"});
  Editor.SetHighlighter(shared.get());
  TSynEdit second;
  second.SetHighlighter(shared.get());
  second.show();
  QCoreApplication::processEvents();
  PaintCounter firstPaints(Editor.viewport());
  PaintCounter secondPaints(second.viewport());

  shared->Word->SetForeground(clBlue);
  QCoreApplication::processEvents();
  EXPECT_GT(firstPaints.Paints, 0);
  EXPECT_GT(secondPaints.Paints, 0);

  Editor.SetHighlighter(&other);
  QCoreApplication::processEvents();
  const int firstBefore = firstPaints.Paints;
  const int secondBefore = secondPaints.Paints;
  shared->Word->SetForeground(clGreen);
  QCoreApplication::processEvents();
  EXPECT_EQ(firstPaints.Paints, firstBefore);
  EXPECT_GT(secondPaints.Paints, secondBefore);

  shared.reset();
  EXPECT_EQ(second.Highlighter(), nullptr);
  second.grab();  // paints without a highlighter
}

// The highlighter calls its editors one after the other, so a destroyed editor still hooked
// would be called before the living one that follows it.
TEST_F(SynEditPaintTest, AnEditorGoneBeforeItsHighlighterIsNotCalled) {
  TRunHighlighter highlighter;
  Load({"aaa"});
  {
    TSynEdit temporary;
    // The temporary editor hooks the highlighter and is destroyed at the end of this block, before
    // the highlighter. The notification below must then reach only the living editor.
    temporary.SetHighlighter(&highlighter);
  }
  Editor.SetHighlighter(&highlighter);
  QCoreApplication::processEvents();
  PaintCounter paints(Editor.viewport());

  highlighter.Word->SetForeground(clBlue);
  QCoreApplication::processEvents();
  EXPECT_GT(paints.Paints, 0);
}

}  // namespace
}  // namespace zolt
