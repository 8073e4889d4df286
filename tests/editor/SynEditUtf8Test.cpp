// The editor control reading its lines as UTF-8: one cell per character, the caret and the
// selection never inside one, typing, deleting and the clipboard by characters, and the way
// from Windows-1252 text to UTF-8 when a character needs it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

#include "editor/SynEdit.h"
#include "platform/AnsiCodec.h"
#include "support/EditorDriver.h"

namespace zolt {
namespace {

using Lines = std::vector<std::string>;

// Short names for the key modifiers that the move cases and key presses below combine.
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// "a é ─ 😀 z": characters of one, two, three and four bytes. Byte columns: a 1, é 3, ─ 6,
// 😀 10, z 15, the end 16; display columns 1, 3, 5, 7, 9, 10.
const std::string kMixed = "a \xC3\xA9 \xE2\x94\x80 \xF0\x9F\x98\x80 z";
// The same line as kMixed, held as UTF-16 with the emoji as a surrogate pair; the copy test
// expects this exact text on the clipboard.
const QString kMixedText =
    QStringLiteral("a \u00E9 \u2500 ") + QChar(0xD83D) + QChar(0xDE00) + QStringLiteral(" z");

// Every test built on this fixture starts with the editor in UTF-8. Derived fixtures set their own
// encoding in their constructors, which run after this one.
class SynEditUtf8Test : public testing::Test, protected test::EditorDriver {
 protected:
  SynEditUtf8Test() { Editor.SetEncoding(TTextEncoding::Utf8); }
};

// ---- moves ----------------------------------------------------------------------------------

struct TUtf8MoveCase {
  // Used as the test's name suffix, so it must be unique and contain only letters, digits and
  // underscores.
  const char* Name;
  int Key;
  Qt::KeyboardModifiers Modifiers;
  // Where the caret stands before the key: byte column first, then line, both counted from 1.
  TBufferCoord Start;
  TBufferCoord Caret;
  TBufferCoord SelBegin;  // the selection's other end; the caret when none
};

class SynEditUtf8Moves : public SynEditUtf8Test,
                         public testing::WithParamInterface<TUtf8MoveCase> {};

// The second line is plain ASCII, so byte and display columns agree there, and Up and Down show
// which display column was kept. The selection checks take the min and max because the block is
// ordered whichever way the caret moved. With no selection, both ends equal the caret.
TEST_P(SynEditUtf8Moves, NeverStopInsideACharacter) {
  const TUtf8MoveCase& c = GetParam();
  Load({kMixed, "0123456789abcdef"}, c.Start);
  Key(c.Key, c.Modifiers);
  EXPECT_EQ(Editor.CaretXY(), c.Caret);
  EXPECT_EQ(Editor.BlockBegin(), std::min(c.SelBegin, c.Caret));
  EXPECT_EQ(Editor.BlockEnd(), std::max(c.SelBegin, c.Caret));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SynEditUtf8Moves,
    testing::Values(
        TUtf8MoveCase{"RightOverTwoBytes", Qt::Key_Right, kNone, {3, 1}, {5, 1}, {5, 1}},
        TUtf8MoveCase{"RightOverThreeBytes", Qt::Key_Right, kNone, {6, 1}, {9, 1}, {9, 1}},
        TUtf8MoveCase{"RightOverFourBytes", Qt::Key_Right, kNone, {10, 1}, {14, 1}, {14, 1}},
        TUtf8MoveCase{"LeftOverFourBytes", Qt::Key_Left, kNone, {14, 1}, {10, 1}, {10, 1}},
        TUtf8MoveCase{"LeftOverTwoBytes", Qt::Key_Left, kNone, {5, 1}, {3, 1}, {3, 1}},
        TUtf8MoveCase{
            "ShiftRightSelectsTheWholeCharacter", Qt::Key_Right, kShift, {6, 1}, {9, 1}, {6, 1}},
        TUtf8MoveCase{
            "ShiftLeftSelectsTheWholeCharacter", Qt::Key_Left, kShift, {14, 1}, {10, 1}, {14, 1}},
        TUtf8MoveCase{"WordRightOverAccents", Qt::Key_Right, kCtrl, {3, 1}, {6, 1}, {6, 1}},
        TUtf8MoveCase{"WordRightOverTheEmoji", Qt::Key_Right, kCtrl, {10, 1}, {15, 1}, {15, 1}},
        TUtf8MoveCase{"WordLeftToTheEmoji", Qt::Key_Left, kCtrl, {15, 1}, {10, 1}, {10, 1}},
        TUtf8MoveCase{"WordLeftSelecting", Qt::Key_Left, kCtrlShift, {9, 1}, {6, 1}, {9, 1}},
        TUtf8MoveCase{"End", Qt::Key_End, kNone, {3, 1}, {16, 1}, {16, 1}},
        TUtf8MoveCase{"ShiftHome", Qt::Key_Home, kShift, {10, 1}, {1, 1}, {10, 1}},
        // The display column is kept: column 8 is the blank after the emoji, column 7 the emoji.
        TUtf8MoveCase{"UpToTheSameColumn", Qt::Key_Up, kNone, {8, 2}, {14, 1}, {14, 1}},
        TUtf8MoveCase{"DownFromTheEmoji", Qt::Key_Down, kNone, {10, 1}, {7, 2}, {7, 2}},
        TUtf8MoveCase{
            "ShiftUpSelectsToACharacterStart", Qt::Key_Up, kShift, {5, 2}, {6, 1}, {5, 2}}),
    [](const testing::TestParamInfo<TUtf8MoveCase>& info) { return info.param.Name; });

// Each asked column is inside a character: 4 is é's second byte, 7 and 8 are inside ─, and 11 and
// 13 are inside the emoji. Each snaps back to that character's first byte.
TEST_F(SynEditUtf8Test, PositionsSetFromOutsideGoBackToTheCharacterStart) {
  Load({kMixed});
  for (const auto& [asked, start] : {std::pair{4, 3}, {7, 6}, {8, 6}, {11, 10}, {13, 10}}) {
    Editor.SetCaretXY({asked, 1});
    EXPECT_EQ(Editor.CaretXY(), (TBufferCoord{start, 1})) << asked;
  }
  // The block ends move the same way: 4 goes back to 3 and 12 goes back to 10. The selection
  // therefore runs from é up to, but not including, the emoji.
  Editor.SetBlockBegin({4, 1});
  Editor.SetBlockEnd({12, 1});
  EXPECT_EQ(Editor.SelText(), "\xC3\xA9 \xE2\x94\x80 ");
}

TEST_F(SynEditUtf8Test, ClicksAndDragsLandOnCharacters) {
  Load({kMixed});
  // A click on the emoji's one cell puts the caret on its first byte.
  QTest::mouseClick(Editor.viewport(), Qt::LeftButton, {}, CellPoint({10, 1}));
  EXPECT_EQ(Editor.CaretXY(), (TBufferCoord{10, 1}));
  // The drag ends on byte 14, so the selection takes the emoji whole, from é through its last
  // byte.
  QTest::mousePress(Editor.viewport(), Qt::LeftButton, {}, CellPoint({3, 1}));
  QTest::mouseMove(Editor.viewport(), CellPoint({14, 1}));
  QTest::mouseRelease(Editor.viewport(), Qt::LeftButton, {}, CellPoint({14, 1}));
  EXPECT_EQ(Editor.SelText(), "\xC3\xA9 \xE2\x94\x80 \xF0\x9F\x98\x80");
  // Past the line's end a cell is a column again.
  QTest::mouseClick(Editor.viewport(), Qt::LeftButton, {}, CellPoint({18, 1}));
  EXPECT_EQ(Editor.CaretXY(), (TBufferCoord{18, 1}));
}

// ---- cells ----------------------------------------------------------------------------------

TEST(SynEditDisplayLine, Utf8TakesACellPerCharacterAndAnsiOnePerByte) {
  // The bytes are a, a tab, é, the emoji, z and a stray 0x80. Columns holds one entry per byte
  // plus one more for the line's end.
  const std::string text = "a\t\xC3\xA9\xF0\x9F\x98\x80z\x80";
  // The 100 is a column limit that nothing here reaches.
  const TDisplayLine utf8 = ExpandLine(text, 100, TTextEncoding::Utf8);
  // A tab reaches column 9; the bytes after a character's first take the column after it.
  EXPECT_EQ(utf8.Columns, (std::vector<int>{1, 2, 9, 10, 10, 11, 11, 11, 11, 12, 13}));
  // CellText takes a half-open range of display columns; é's single cell, 9 to 10, yields the
  // whole character.
  EXPECT_EQ(utf8.CellText(9, 10), QStringLiteral("\u00E9"));
  EXPECT_EQ(utf8.CellText(10, 11), QString(QChar(0xD83D)) + QChar(0xDE00));
  EXPECT_EQ(utf8.CellText(11, 13), QStringLiteral("z\u20AC"));  // a stray byte as in ANSI
  // The tab's first cell reads as a blank.
  EXPECT_EQ(utf8.CellText(1, 3), QStringLiteral("a "));

  const TDisplayLine ansi = ExpandLine(text, 100, TTextEncoding::Ansi);
  EXPECT_EQ(ansi.Columns, (std::vector<int>{1, 2, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
  // In ANSI each byte is its own cell, so é's two bytes read as two Windows-1252 characters.
  EXPECT_EQ(ansi.CellText(9, 11), QStringLiteral("\u00C3\u00A9"));
  EXPECT_TRUE(ansi.CellStarts.empty());

  // Only what starts before the limit.
  EXPECT_EQ(ExpandLine(text, 10, TTextEncoding::Utf8).Columns, (std::vector<int>{1, 2, 9, 10, 10}));
}

// One token a byte, none with colours of its own: boundaries inside every character.
class TByteHighlighter : public TSynCustomHighlighter {
 public:
  // Null attributes and no word characters: with this highlighter, nothing painted should differ
  // from having no highlighter at all.
  TSynHighlighterAttributes* DefaultAttribute(int) const override { return nullptr; }
  TSynIdentChars WordCharSet() const override { return {}; }
  std::string LanguageLabel() const override { return "Bytes"; }
  bool AtLineEnd() const override { return FStart >= FLine.size(); }
  int CurrentRange() const override { return 0; }
  // FStart is only ever read below FLine.size(), because callers check AtLineEnd before asking for
  // a token.
  std::string_view TokenText() const override { return FLine.substr(FStart, 1); }
  TSynHighlighterAttributes* TokenAttribute() const override { return nullptr; }
  int TokenKind() const override { return 0; }
  int TokenStart() const override { return static_cast<int>(FStart); }
  void NextToken() override { ++FStart; }
  // The view is kept without copying the bytes, so the line must outlive the tokens taken from it.
  void BeginLine(std::string_view line, int) override {
    FLine = line;
    FStart = 0;
  }
  void RestoreRange(int) override {}
  void ClearRange() override {}

 private:
  std::string_view FLine;
  std::size_t FStart = 0;
};

TEST_F(SynEditUtf8Test, ATokenBoundaryInsideACharacterPaintsItWhole) {
  // The added ж and © are two-byte characters, so byte tokens split them as well.
  Load({kMixed + " \xD0\xB6\xC2\xA9"}, {1, 2});
  const QImage plain = Editor.viewport()->grab().toImage();
  TByteHighlighter highlighter;
  Editor.SetHighlighter(&highlighter);
  // Pixel-identical output shows that no character was drawn as separate byte pieces.
  EXPECT_EQ(Editor.viewport()->grab().toImage(), plain);
  // The highlighter is a local, so it is detached before it goes out of scope and the editor holds
  // no pointer to it.
  Editor.SetHighlighter(nullptr);
}

// ---- columns --------------------------------------------------------------------------------

TEST_F(SynEditUtf8Test, CellsStandAtCharacterColumns) {
  Load({kMixed, "\t\xC3\xA9x"});
  const int left = Editor.RowColumnToPixels({1, 1}).x();
  // Converts a buffer position to a 1-based cell index by fixed-width pixel arithmetic from the
  // line's first cell.
  const auto cellOf = [&](TBufferCoord pos) {
    return (Editor.RowColumnToPixels(pos).x() - left) / Editor.CharWidth() + 1;
  };
  EXPECT_EQ(cellOf({3, 1}), 3);
  EXPECT_EQ(cellOf({6, 1}), 5);
  EXPECT_EQ(cellOf({10, 1}), 7);
  EXPECT_EQ(cellOf({15, 1}), 9);
  EXPECT_EQ(cellOf({16, 1}), 10);
  EXPECT_EQ(cellOf({4, 2}), 10);  // after a tab and é
  // A pixel just inside the emoji's cell maps back to its first byte, 10.
  EXPECT_EQ(Editor.PixelsToRowColumn(Editor.RowColumnToPixels({10, 1}) + QPoint(1, 1)),
            (TBufferCoord{10, 1}));

  // What the user is told: characters, a tab counting one.
  EXPECT_EQ(Editor.CharColumn({10, 1}), 7);
  EXPECT_EQ(Editor.CharColumn({16, 1}), 10);
  // Two bytes past the end counts as two more characters, giving 12.
  EXPECT_EQ(Editor.CharColumn({18, 1}), 12);
  // Counting the tab as one character and é as one, x is the 4th.
  EXPECT_EQ(Editor.CharColumn({5, 2}), 4);
  // In ANSI, bytes, characters and cells all coincide, so 10 stays 10 in every measure.
  Editor.SetEncoding(TTextEncoding::Ansi);
  EXPECT_EQ(Editor.CharColumn({10, 1}), 10);
  EXPECT_EQ(cellOf({10, 1}), 10);
}

TEST_F(SynEditUtf8Test, AProblemIsUnderTheCellsOfItsBytes) {
  Load({kMixed});
  // The mark starts at byte 10 and is 4 bytes long, exactly the emoji. Its message is UTF-8 and is
  // returned decoded.
  Editor.SetProblemMarks({{{10, 1}, 4, TSynProblemSeverity::Warning, "\xC3\xA9moji"}});
  EXPECT_EQ(Editor.ProblemTextAt(Editor.RowColumnToPixels({10, 1}) + QPoint(1, 1)),
            QStringLiteral("\u00E9moji"));
  // The blanks on either side, at bytes 14 and 9, are outside the mark even though they are its
  // neighbouring cells.
  EXPECT_EQ(Editor.ProblemTextAt(Editor.RowColumnToPixels({14, 1}) + QPoint(1, 1)), "");
  EXPECT_EQ(Editor.ProblemTextAt(Editor.RowColumnToPixels({9, 1}) + QPoint(1, 1)), "");
}

// ---- edits ----------------------------------------------------------------------------------

TEST_F(SynEditUtf8Test, DeleteAndBackspaceTakeWholeCharactersAndUndoBringsThemBack) {
  Load({kMixed}, {6, 1});
  // The caret is on ─, and Delete removes all three of its bytes.
  Key(Qt::Key_Delete);
  EXPECT_EQ(Text(), (Lines{"a \xC3\xA9  \xF0\x9F\x98\x80 z"}));
  // After the deletion, the emoji occupies bytes 7 to 10.
  Editor.SetCaretXY({11, 1});  // after the emoji
  // Backspace removes all four of the emoji's bytes and leaves the caret where it began.
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Text(), (Lines{"a \xC3\xA9   z"}));
  EXPECT_EQ(Editor.CaretXY(), (TBufferCoord{7, 1}));
  // Each undo reverses one edit, latest first. The redo then reapplies the Delete.
  Key(Qt::Key_Z, kCtrl);
  EXPECT_EQ(Text(), (Lines{"a \xC3\xA9  \xF0\x9F\x98\x80 z"}));
  Key(Qt::Key_Z, kCtrl);
  EXPECT_EQ(Text(), (Lines{kMixed}));
  Key(Qt::Key_Z, kCtrlShift);
  EXPECT_EQ(Text(), (Lines{"a \xC3\xA9  \xF0\x9F\x98\x80 z"}));
}

TEST_F(SynEditUtf8Test, AnyCharacterIsTypedAsItsBytes) {
  // Text that UTF-8 can store must go in without any status message.
  QSignalSpy messages(&Editor, &TSynEdit::statusMessage);
  Load({"ab"}, {2, 1});
  // ж adds 2 bytes, moving the caret to byte 4. The emoji then adds 4 bytes, moving it to byte 8.
  Type(QStringLiteral("\u0436"));
  Type(QString(QChar(0xD83D)) + QChar(0xDE00));
  EXPECT_EQ(Text(), (Lines{"a\xD0\xB6\xF0\x9F\x98\x80"
                           "b"}));
  EXPECT_EQ(Editor.CaretXY(), (TBufferCoord{8, 1}));
  EXPECT_EQ(Editor.CharColumn(Editor.CaretXY()), 4);
  EXPECT_EQ(messages.count(), 0);

  // Overwriting replaces characters, whatever their lengths.
  Editor.SetInsertMode(false);
  Editor.SetCaretXY({2, 1});
  Type(QStringLiteral("x\u00E9"));
  EXPECT_EQ(Text(), (Lines{"ax\xC3\xA9"
                           "b"}));
}

TEST_F(SynEditUtf8Test, ALoneSurrogateIsRefusedWithoutAnOfferToConvert) {
  QSignalSpy messages(&Editor, &TSynEdit::statusMessage);
  bool asked = false;
  // If the owner were asked, it would be told to go ahead. A lone surrogate has no UTF-8 form, so
  // the test expects no question and a single status message instead.
  Editor.OnUnstorableText = [&](const QString&, qsizetype) { return asked = true; };
  Load({"ab"}, {2, 1});
  Type(QString(QChar(0xD83D)));
  EXPECT_EQ(Text(), (Lines{"ab"}));
  EXPECT_FALSE(asked);
  EXPECT_EQ(messages.count(), 1);
}

TEST_F(SynEditUtf8Test, CopyAndPasteRoundTripTheCharacters) {
  Load({kMixed, ""});
  Key(Qt::Key_End, kShift);
  Key(Qt::Key_C, kCtrl);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), kMixedText);
  Editor.SetCaretXY({1, 2});
  // The second line is empty, so pasting there makes it a copy of the first.
  Key(Qt::Key_V, kCtrl);
  EXPECT_EQ(Text(), (Lines{kMixed, kMixed}));
  // Three Shift+Left presses select three characters (z, the blank and the emoji), not three
  // bytes.
  Key(Qt::Key_Left, kShift);
  Key(Qt::Key_Left, kShift);
  Key(Qt::Key_Left, kShift);
  Key(Qt::Key_X, kCtrl);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString(QChar(0xD83D)) + QChar(0xDE00) + " z");
  EXPECT_EQ(Text()[1], "a \xC3\xA9 \xE2\x94\x80 ");
}

// ---- text Windows-1252 cannot hold ----------------------------------------------------------

class SynEditUnstorableTest : public SynEditUtf8Test {
 protected:
  // Runs after the base constructor, so these tests begin in ANSI.
  SynEditUnstorableTest() { Editor.SetEncoding(TTextEncoding::Ansi); }
};

TEST_F(SynEditUnstorableTest, IsRefusedAsBeforeOnceTheOwnerSaysNo) {
  QSignalSpy messages(&Editor, &TSynEdit::statusMessage);
  std::vector<std::pair<QString, qsizetype>> asked;
  // The callback records each call. Returning false refuses the text.
  Editor.OnUnstorableText = [&](const QString& text, qsizetype index) {
    asked.emplace_back(text, index);
    return false;
  };
  // With the caret at 5, just past é, anything typed is appended.
  Load({"caf\xE9"}, {5, 1});
  Type(QStringLiteral("\u0436"));
  QGuiApplication::clipboard()->setText(QStringLiteral("ok \u0436"));
  Key(Qt::Key_V, kCtrl);
  EXPECT_EQ(Text(), (Lines{"caf\xE9"}));
  EXPECT_EQ(Editor.Encoding(), TTextEncoding::Ansi);
  ASSERT_EQ(asked.size(), 2u);
  // The paste is refused whole, including the storable "ok ". The index given is 3, the position
  // of ж within the pasted text.
  EXPECT_EQ(asked[1], (std::pair{QStringLiteral("ok \u0436"), qsizetype{3}}));
  ASSERT_EQ(messages.count(), 2);
  EXPECT_EQ(messages[0][0].toString(),
            QStringLiteral("The character \u201C\u0436\u201D (U+0436) cannot be stored in a "
                           "script (Windows-1252)."));
}

TEST_F(SynEditUnstorableTest, IsTypedOnceTheOwnerConvertsTheText) {
  QSignalSpy messages(&Editor, &TSynEdit::statusMessage);
  Editor.OnUnstorableText = [&](const QString&, qsizetype) {
    // Converting, then returning true, lets the typed text go in under UTF-8.
    Editor.ConvertToUtf8();
    return true;
  };
  // The caret at 6 is on x. Once é grows to two bytes, x is at byte 7, so ж goes in at 7 and the
  // caret ends at 9.
  Load({"caf\xE9 x", "\xA9 2024"}, {6, 1});
  Editor.SetBookmark(1, {2, 2});
  Editor.SetProblemMarks({{{4, 1}, 1, TSynProblemSeverity::Error, "caf\xE9?"}});
  Type(QStringLiteral("\u0436"));
  EXPECT_EQ(Editor.Encoding(), TTextEncoding::Utf8);
  EXPECT_EQ(Text(), (Lines{"caf\xC3\xA9 \xD0\xB6x", "\xC2\xA9 2024"}));
  EXPECT_EQ(Editor.CaretXY(), (TBufferCoord{9, 1}));
  TBufferCoord bookmark;
  ASSERT_TRUE(Editor.GetBookmark(1, bookmark));
  // The bookmark followed the © that grew ahead of it: byte 2 became 3.
  EXPECT_EQ(bookmark, (TBufferCoord{3, 2}));
  ASSERT_EQ(Editor.ProblemMarks().size(), 1u);
  EXPECT_EQ(Editor.ProblemMarks()[0].Begin, (TBufferCoord{4, 1}));
  // The mark still starts at é's first byte, and its length now covers both of é's bytes.
  EXPECT_EQ(Editor.ProblemMarks()[0].Length, 2);
  EXPECT_EQ(Editor.ProblemMarks()[0].Message, "caf\xC3\xA9?");
  EXPECT_EQ(messages.count(), 0);
  // The typed character is the one step there is to undo: the older ones held ANSI bytes.
  Key(Qt::Key_Z, kCtrl);
  EXPECT_EQ(Text(), (Lines{"caf\xC3\xA9 x", "\xC2\xA9 2024"}));
  // Converting left nothing older to undo.
  EXPECT_FALSE(Editor.CanUndo());
  // Back at the converted text, which the owner's file now holds as well.
  EXPECT_FALSE(Editor.Modified());
}

TEST_F(SynEditUtf8Test, ConvertingLeavesModifiedAsItWas) {
  Load({"caf\xE9"});
  // Changing the encoding keeps the bytes. The lone E9 is what the conversion turns into two
  // bytes.
  Editor.SetEncoding(TTextEncoding::Ansi);
  QSignalSpy changed(&Editor, &TSynEdit::changed);
  Editor.ConvertToUtf8();
  EXPECT_EQ(Text(), (Lines{"caf\xC3\xA9"}));
  EXPECT_FALSE(Editor.Modified());
  // The text changed, so the changed signal fires once, even though Modified stays false.
  EXPECT_EQ(changed.count(), 1);
}

}  // namespace
}  // namespace zolt
