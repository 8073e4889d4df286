// The completion popup on an editor, driven by simulated keys and mouse, offscreen: opening,
// filtering, moving, accepting as one undo step, the closing rules and where it is placed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "app/CompletionPopup.h"
#include "editor/SynEdit.h"

namespace zolt {
namespace {

using Lines = std::vector<std::string>;

// Two commands that start with "/" and two identifiers that start with "$"; the third field is
// empty for two of them.
const std::vector<TCompletionWord> kWords = {
    {"/msg", TCompletionKind::Command, "/msg – send a message"},
    {"/mode", TCompletionKind::Command, ""},
    {"$chan", TCompletionKind::Identifier, "$chan – the channel"},
    {"$calc", TCompletionKind::Identifier, ""},
};

// Public: the table rows act on it.
class CompletionPopupTest : public testing::Test {
 public:
  // The layout makes the window the parent of the editor and the line edit, so Qt deletes them
  // with it.
  CompletionPopupTest() {
    auto* layout = new QVBoxLayout(&FWindow);
    layout->addWidget(FEditor);
    layout->addWidget(FOther);
    FWindow.resize(500, 400);
    // The lambda reads FWords each time it is called, so UseManyWords takes effect for any popup
    // opened after it runs.
    FPopup = new TCompletionPopup(FEditor, [this] {
      TCompletionSources sources;
      sources.BuiltIn = FWords;
      return sources;
    });
    // The window is shown and made active so the editor really holds the focus;
    // EditorLosesTheFocus needs that focus before it can take it away.
    FWindow.show();
    QApplication::setActiveWindow(&FWindow);
    FEditor->setFocus();
  }

  // The lines, with the caret at the end of the last.
  void Start(const Lines& lines) {
    FEditor->Lines().Assign(lines);
    // Columns are 1-based, so the caret goes one past the last character: "echo $c" puts it at {8,
    // 2}.
    FEditor->SetCaretXY(
        {static_cast<int>(lines.back().size()) + 1, static_cast<int>(lines.size())});
  }
  void Type(const char* text) { QTest::keyClicks(FEditor, text); }
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(FEditor, key, modifiers);
  }
  void OpenByHand() { Press(Qt::Key_Space, Qt::ControlModifier); }
  // Thirty identifiers "$w100" ... "$w129".
  void UseManyWords() {
    FWords.clear();
    for (int i = 0; i < 30; ++i)
      FWords.push_back({"$w" + std::to_string(100 + i), TCompletionKind::Identifier, ""});
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> shown;
    // With the popup closed there may be no list, and Shown is then empty.
    if (const TCompletionList* list = FPopup->List()) {
      for (std::size_t i = 0; i < list->MatchCount(); ++i)
        shown.push_back(list->Match(i).Word);
    }
    return shown;
  }
  const Lines& Text() const { return FEditor->Lines().Strings(); }
  // The middle of a row of the popup, in its own coordinates.
  QPoint RowPoint(int row) const {
    // Row height is the inner height split evenly over the visible rows, and rows above TopRow are
    // scrolled out: with height 202, frame 1 and 10 rows, a row is 20 high, and row 1 with TopRow
    // 0 is at y 1 + 20 + 10 = 31.
    const int height = (FPopup->height() - 2 * FPopup->frameWidth()) / FPopup->VisibleRows();
    return {20, FPopup->frameWidth() + (row - FPopup->TopRow()) * height + height / 2};
  }
  // The rectangle of the caret's line, in the window's coordinates.
  QRect CaretLineRect() const {
    const QPoint top = FEditor->mapTo(&FWindow, FEditor->RowColumnToPixels(FEditor->CaretXY()));
    return {0, top.y(), FWindow.width(), FEditor->LineHeight()};
  }

  std::vector<TCompletionWord> FWords = kWords;
  QWidget FWindow;
  TSynEdit* FEditor = new TSynEdit;
  QLineEdit* FOther = new QLineEdit;
  TCompletionPopup* FPopup = nullptr;
};

TEST_F(CompletionPopupTest, CtrlSpaceOpensForTheWordAtTheCaretAndFiltersAsTheUserTypes) {
  Start({"first", "echo $c"});
  OpenByHand();
  ASSERT_TRUE(FPopup->IsOpen());
  EXPECT_TRUE(FPopup->isVisible());
  // Both identifiers start with "$c" and come sorted.
  EXPECT_EQ(Shown(), (Lines{"$calc", "$chan"}));
  Type("h");
  EXPECT_EQ(Shown(), (Lines{"$chan"}));
  Press(Qt::Key_Backspace);
  EXPECT_EQ(Shown(), (Lines{"$calc", "$chan"}));
  // Where no word stands, every word without a sigil is offered.
  Start({"x("});
  OpenByHand();
  // The commands are offered without their "/", and the identifiers not at all.
  EXPECT_EQ(Shown(), (Lines{"mode", "msg"}));
}

// Typing "$" alone opens nothing; the next character after the sigil does.
TEST_F(CompletionPopupTest, TypingASigilAndOneMoreCharacterOpensIt) {
  Start({""});
  Type("$");
  EXPECT_FALSE(FPopup->IsOpen());
  Type("c");
  EXPECT_TRUE(FPopup->IsOpen());
  Press(Qt::Key_Escape);
  Type("a");  // a third character of a word typed on opens nothing
  EXPECT_FALSE(FPopup->IsOpen());
  Type(" /m");
  EXPECT_EQ(Shown(), (Lines{"/mode", "/msg"}));
  Press(Qt::Key_Escape);
  Type(" ms");  // without a sigil only Ctrl+Space opens it
  EXPECT_FALSE(FPopup->IsOpen());
  Type(" dir/m");  // a slash inside a word asks for no command
  EXPECT_FALSE(FPopup->IsOpen());
}

struct AcceptCase {
  const char* name;
  std::function<void(CompletionPopupTest&, TCompletionPopup&)> accept;
};

class CompletionAccepting : public CompletionPopupTest,
                            public testing::WithParamInterface<AcceptCase> {};

TEST_P(CompletionAccepting, ReplacesTheTypedPartAsOneUndoStep) {
  // The caret goes between "$c" and ")", at {7, 1}; Assign and SetCaretXY leave nothing to undo,
  // which makes the final CanUndo check meaningful.
  Start({"if ($c) halt"});
  FEditor->SetCaretXY({7, 1});
  OpenByHand();
  // The list is "$calc", "$chan", so one Down selects row 1.
  Press(Qt::Key_Down);  // "$chan"
  GetParam().accept(*this, *FPopup);
  EXPECT_FALSE(FPopup->IsOpen());
  EXPECT_EQ(Text(), (Lines{"if ($chan) halt"}));
  // "$chan" fills columns 5–9, so the caret ends at 10, just before ")".
  EXPECT_EQ(FEditor->CaretXY(), (TBufferCoord{10, 1}));
  FEditor->Undo();
  EXPECT_EQ(Text(), (Lines{"if ($c) halt"}));
  EXPECT_EQ(FEditor->CaretXY(), (TBufferCoord{7, 1}));
  EXPECT_FALSE(FEditor->CanUndo());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CompletionAccepting,
    testing::Values(AcceptCase{"Enter", [](CompletionPopupTest& test,
                                           TCompletionPopup&) { test.Press(Qt::Key_Return); }},
                    AcceptCase{"Tab", [](CompletionPopupTest& test,
                                         TCompletionPopup&) { test.Press(Qt::Key_Tab); }},
                    AcceptCase{"DoubleClick",
                               [](CompletionPopupTest& test, TCompletionPopup& popup) {
                                 // Row 1 is "$chan", the row that Down selected.
                                 QTest::mouseDClick(&popup, Qt::LeftButton, {}, test.RowPoint(1));
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

struct CloseCase {
  const char* name;
  std::function<void(CompletionPopupTest&)> act;
  Lines text;  // after the act: nothing of the list was inserted
};

class CompletionClosing : public CompletionPopupTest,
                          public testing::WithParamInterface<CloseCase> {};

TEST_P(CompletionClosing, LeavesTheTextAsTyped) {
  Start({"first", "echo"});
  // Typing the sigil and one more character opens the popup without Ctrl+Space.
  Type(" $c");
  ASSERT_TRUE(FPopup->IsOpen());
  GetParam().act(*this);
  QTest::qWait(0);  // what follows a key or a click is looked at afterwards
  EXPECT_FALSE(FPopup->IsOpen());
  EXPECT_FALSE(FPopup->isVisible());
  EXPECT_EQ(Text(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CompletionClosing,
    testing::Values(CloseCase{"Escape",
                              [](CompletionPopupTest& t) { t.Press(Qt::Key_Escape); },
                              {"first", "echo $c"}},
                    CloseCase{"CharacterThatContinuesNothing",
                              [](CompletionPopupTest& t) { t.Type("x"); },
                              {"first", "echo $cx"}},
                    CloseCase{"CharacterThatEndsTheWord",
                              [](CompletionPopupTest& t) { t.Type("("); },
                              {"first", "echo $c("}},
                    CloseCase{"BackspaceOverTheSigil",
                              [](CompletionPopupTest& t) {
                                t.Press(Qt::Key_Backspace);
                                t.Press(Qt::Key_Backspace);
                              },
                              {"first", "echo "}},
                    CloseCase{"CaretLeavesTheWord",
                              [](CompletionPopupTest& t) { t.Press(Qt::Key_Home); },
                              {"first", "echo $c"}},
                    CloseCase{
                        "CaretLeavesTheLine",
                        [](CompletionPopupTest& t) { t.Press(Qt::Key_Home, Qt::ControlModifier); },
                        {"first", "echo $c"}},
                    CloseCase{"ClickOutsideTheWord",
                              [](CompletionPopupTest& t) {
                                QTest::mouseClick(
                                    t.FEditor->viewport(), Qt::LeftButton, {},
                                    t.FEditor->viewport()->mapFrom(
                                        t.FEditor, t.FEditor->RowColumnToPixels({2, 2})));
                              },
                              {"first", "echo $c"}},
                    CloseCase{"EditorLosesTheFocus",
                              [](CompletionPopupTest& t) { t.FOther->setFocus(); },
                              {"first", "echo $c"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Row r holds "$w" followed by 100 + r.
TEST_F(CompletionPopupTest, KeysMoveThroughALongListThatShowsAScreenfulAtOnce) {
  UseManyWords();
  Start({"$w"});
  OpenByHand();
  ASSERT_EQ(FPopup->List()->MatchCount(), 30u);
  EXPECT_EQ(FPopup->VisibleRows(), TCompletionPopup::kMaxRows);
  EXPECT_TRUE(FPopup->findChild<QScrollBar*>()->isVisible());
  // Up on the first row stays there and does not wrap.
  Press(Qt::Key_Up);
  EXPECT_EQ(FPopup->CurrentRow(), 0);
  Press(Qt::Key_Down);
  Press(Qt::Key_Down);
  EXPECT_EQ(FPopup->CurrentRow(), 2);
  Press(Qt::Key_PageDown);
  EXPECT_EQ(FPopup->CurrentRow(), 2 + TCompletionPopup::kMaxRows);
  // PageDown moves kMaxRows rows and scrolls only as far as needed, leaving the current row at the
  // bottom.
  EXPECT_EQ(FPopup->TopRow(), FPopup->CurrentRow() - TCompletionPopup::kMaxRows + 1);
  Press(Qt::Key_PageDown);
  Press(Qt::Key_PageDown);
  // Two more pages stop at the last row instead of going past it.
  EXPECT_EQ(FPopup->CurrentRow(), 29);
  Press(Qt::Key_PageUp);
  EXPECT_EQ(FPopup->CurrentRow(), 29 - TCompletionPopup::kMaxRows);
  Press(Qt::Key_Return);
  // Row 29 - kMaxRows holds "$w" followed by 129 - kMaxRows, and it replaces the typed "$w".
  EXPECT_EQ(Text(), (Lines{"$w" + std::to_string(129 - TCompletionPopup::kMaxRows)}));
}

TEST_F(CompletionPopupTest, SitsBelowTheCaretOrAboveWhenThereIsNoRoomNeverOnTheWord) {
  UseManyWords();
  Start({"$w"});
  OpenByHand();
  // On the first line there is room below, so the popup starts on the pixel row just under the
  // caret's line.
  EXPECT_EQ(FPopup->y(), CaretLineRect().bottom() + 1);
  EXPECT_FALSE(FPopup->geometry().intersects(CaretLineRect()));

  // With sixty lines and the caret on the last, scrolled into view, the caret line sits near the
  // bottom of the 400-pixel window, so the popup must go above it and end on the pixel just over
  // that line.
  Lines lines(60, "x");
  lines.back() = "$w";
  Start(lines);
  FEditor->EnsureCursorPosVisible();
  OpenByHand();
  ASSERT_TRUE(FPopup->IsOpen());
  EXPECT_EQ(FPopup->geometry().bottom() + 1, CaretLineRect().top());
  EXPECT_FALSE(FPopup->geometry().intersects(CaretLineRect()));
}

}  // namespace
}  // namespace zolt
