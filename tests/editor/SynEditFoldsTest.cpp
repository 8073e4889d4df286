// Folding in the editor control: the ranges its owner hands, the lines a fold hides, the keys
// that move across folds and those that fold, and placements from outside that unfold.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTest>

#include "editor/SynEdit.h"
#include "editor/SynEditSearchTarget.h"

namespace zolt {
namespace {

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

using K = TFoldKind;

class SynEditFolds : public testing::Test {
 protected:
  SynEditFolds() {
    Editor.resize(400, 300);
    Editor.show();
    Editor.setFocus();
    Editor.Lines().Assign({
        "alias a {",   // 1
        "  echo 1",    // 2
        "  echo 2",    // 3
        "}",           // 4
        "alias b {",   // 5
        "  if (1) {",  // 6
        "    echo 3",  // 7
        "  }",         // 8
        "}",           // 9
        "echo end",    // 10
    });
    Editor.SetFoldRanges({{1, 4, K::Definition}, {5, 9, K::Definition}, {6, 8, K::Block}});
  }

  void Key(int key, Qt::KeyboardModifiers modifiers = kNone) {
    QTest::keyClick(&Editor, static_cast<Qt::Key>(key), modifiers);
  }

  std::vector<int> HiddenLines() const {
    std::vector<int> hidden;
    for (int line = 1; line <= Editor.Lines().Count(); ++line)
      if (Editor.IsLineHidden(line)) hidden.push_back(line);
    return hidden;
  }

  TSynEdit Editor;
};

TEST_F(SynEditFolds, AFoldHidesTheLinesAfterItsFirstAndTheRowsCloseUp) {
  Editor.Fold(6);
  Editor.Fold(1);
  EXPECT_EQ(HiddenLines(), (std::vector<int>{2, 3, 4, 7, 8}));
  // The rows in view: 1, 5, 6, 9, 10.
  EXPECT_EQ(Editor.RowColumnToPixels({1, 5}).y() - Editor.RowColumnToPixels({1, 1}).y(),
            Editor.LineHeight());
  EXPECT_EQ(Editor.PixelsToRowColumn(Editor.RowColumnToPixels({1, 9})).Line, 9);
  Editor.Fold(5);  // around a fold: one span of hidden lines
  EXPECT_EQ(HiddenLines(), (std::vector<int>{2, 3, 4, 6, 7, 8, 9}));
  Editor.Unfold(5);
  EXPECT_EQ(HiddenLines(), (std::vector<int>{2, 3, 4, 7, 8}));  // the inner fold stays
  Editor.UnfoldAll();
  EXPECT_EQ(HiddenLines(), std::vector<int>{});
}

TEST_F(SynEditFolds, FoldingHidesNoLineTheCaretStandsOn) {
  Editor.SetCaretXY({5, 3});
  Editor.FoldAtCaret();
  EXPECT_TRUE(Editor.IsFolded(1));
  EXPECT_EQ(Editor.CaretXY(), (TBufferCoord{5, 1}));
}

struct MoveCase {
  const char* Name;
  TBufferCoord From;
  int Key;
  Qt::KeyboardModifiers Modifiers;
  TBufferCoord To;
  std::vector<int> Hidden;  // after the move
};

// Lines 2-4 and 6-9 folded; 10 lines in all.
TEST_F(SynEditFolds, MovingKeysPassOverFoldsOrOpenWhatTheyLandIn) {
  const std::vector<int> folded = {2, 3, 4, 6, 7, 8, 9};
  const MoveCase cases[] = {
      {"down onto the line after a fold", {3, 1}, Qt::Key_Down, kNone, {3, 5}, folded},
      {"down past the last fold", {3, 5}, Qt::Key_Down, kNone, {3, 10}, folded},
      {"up onto a fold's first line", {3, 10}, Qt::Key_Up, kNone, {3, 5}, folded},
      {"left from a line's start to the fold's line end",
       {1, 5},
       Qt::Key_Left,
       kNone,
       {10, 1},
       folded},
      {"word right from a fold's line end", {10, 1}, Qt::Key_Right, kCtrl, {1, 5}, folded},
      {"word left from the line after a fold", {1, 10}, Qt::Key_Left, kCtrl, {10, 5}, folded},
      {"page down over the rows in view", {1, 1}, Qt::Key_PageDown, kNone, {1, 10}, folded},
      {"page up", {1, 10}, Qt::Key_PageUp, kNone, {1, 1}, folded},
      {"end of the text is in view", {1, 1}, Qt::Key_End, kCtrl, {9, 10}, folded},
      {"selecting down across a fold", {1, 1}, Qt::Key_Down, kShift, {1, 5}, folded},
  };
  for (const MoveCase& c : cases) {
    Editor.UnfoldAll();
    Editor.SetCaretXY(c.From);
    Editor.Fold(1);
    Editor.Fold(5);
    Key(c.Key, c.Modifiers);
    EXPECT_EQ(Editor.CaretXY(), c.To) << c.Name;
    EXPECT_EQ(HiddenLines(), c.Hidden) << c.Name;
  }
}

TEST_F(SynEditFolds, TheEndOfTheTextInAFoldOpensIt) {
  Editor.Lines().Delete(9);  // "echo end": the text ends with the fold's last line
  Editor.SetFoldRanges({{1, 4, K::Definition}, {5, 9, K::Definition}});
  Editor.Fold(5);
  Key(Qt::Key_End, kCtrl);
  EXPECT_EQ(Editor.CaretXY(), (TBufferCoord{2, 9}));
  EXPECT_FALSE(Editor.IsFolded(5));
}

TEST_F(SynEditFolds, PlacingTheCaretOrSelectionFromOutsideOpensWhatHidesIt) {
  Editor.Fold(6);
  Editor.Fold(5);
  Editor.SetCaretXY({3, 7});  // go to line, a search result, go to definition
  EXPECT_EQ(Editor.CaretXY(), (TBufferCoord{3, 7}));
  EXPECT_EQ(HiddenLines(), std::vector<int>{});

  Editor.Fold(1);
  Editor.SetBlockBegin({1, 2});
  Editor.SetBlockEnd({3, 3});
  EXPECT_FALSE(Editor.IsFolded(1));
}

TEST_F(SynEditFolds, FindInAFoldedBlockOpensIt) {
  Editor.Fold(6);
  Editor.Fold(5);
  EXPECT_EQ(SearchReplace(Editor, "echo 3", "", ssoEntireScope), 1);
  EXPECT_EQ(Editor.SelText(), "echo 3");
  EXPECT_FALSE(Editor.IsLineHidden(7));
}

TEST_F(SynEditFolds, ABookmarkInAFoldOpensIt) {
  Editor.SetCaretXY({1, 3});
  Key(Qt::Key_1, kCtrlShift);
  Editor.Fold(1);
  Key(Qt::Key_1, kCtrl);
  EXPECT_EQ(Editor.CaretXY(), (TBufferCoord{1, 3}));
  EXPECT_FALSE(Editor.IsFolded(1));
}

TEST_F(SynEditFolds, CopyingAcrossAFoldCopiesTheHiddenLines) {
  Editor.Fold(1);
  Key(Qt::Key_Down, kShift);
  Key(Qt::Key_C, kCtrl);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "alias a {\n  echo 1\n  echo 2\n}\n");
}

TEST_F(SynEditFolds, JoiningAFoldsLineWithTheNextOpensTheFold) {
  Editor.SetCaretXY({10, 1});
  Editor.Fold(1);
  Key(Qt::Key_Delete);
  EXPECT_EQ(Editor.Lines().Get(0), "alias a {  echo 1");
  EXPECT_EQ(HiddenLines(), std::vector<int>{});
}

struct FoldKeyCase {
  const char* Name;
  std::vector<std::pair<int, Qt::KeyboardModifiers>> Keys;
  std::vector<int> Folded;  // first lines of the folds after the keys, caret on line 7
};

TEST_F(SynEditFolds, KeysFoldAndUnfold) {
  const FoldKeyCase cases[] = {
      {"Ctrl+Shift+[ folds the innermost block", {{Qt::Key_BracketLeft, kCtrlShift}}, {6}},
      {"as the brace some layouts report", {{Qt::Key_BraceLeft, kCtrlShift}}, {6}},
      {"again: the block around it",
       {{Qt::Key_BracketLeft, kCtrlShift}, {Qt::Key_BracketLeft, kCtrlShift}},
       {5, 6}},
      {"Ctrl+Shift+] unfolds the block at the caret",
       {{Qt::Key_BracketLeft, kCtrlShift}, {Qt::Key_BracketRight, kCtrlShift}},
       {}},
      {"as the brace", {{Qt::Key_BraceLeft, kCtrlShift}, {Qt::Key_BraceRight, kCtrlShift}}, {}},
      {"Ctrl+K Ctrl+0 folds every definition", {{Qt::Key_K, kCtrl}, {Qt::Key_0, kCtrl}}, {1, 5}},
      {"Ctrl+K Ctrl+J unfolds all",
       {{Qt::Key_K, kCtrl}, {Qt::Key_0, kCtrl}, {Qt::Key_K, kCtrl}, {Qt::Key_J, kCtrl}},
       {}},
      {"Ctrl+0 alone goes to a bookmark", {{Qt::Key_0, kCtrl}}, {}},
  };
  for (const FoldKeyCase& c : cases) {
    Editor.UnfoldAll();
    Editor.SetCaretXY({1, 7});
    for (const auto& [key, modifiers] : c.Keys)
      Key(key, modifiers);
    std::vector<int> folded;
    for (const TFoldRange& fold : Editor.Folds())
      folded.push_back(fold.First);
    EXPECT_EQ(folded, c.Folded) << c.Name;
  }
}

TEST_F(SynEditFolds, AClickOnAFoldMarkTogglesTheFold) {
  const QPoint mark(Editor.viewport()->mapFromParent(Editor.RowColumnToPixels({1, 5})).x() - 8,
                    Editor.viewport()->mapFromParent(Editor.RowColumnToPixels({1, 5})).y() + 2);
  QTest::mouseClick(Editor.viewport(), Qt::LeftButton, kNone, mark);
  EXPECT_TRUE(Editor.IsFolded(5));
  QTest::mouseClick(Editor.viewport(), Qt::LeftButton, kNone, mark);
  EXPECT_FALSE(Editor.IsFolded(5));
}

TEST_F(SynEditFolds, FoldsMoveWithTheLinesAndStayWhenTheSameRangesComeAgain) {
  Editor.Fold(5);
  Editor.Lines().Insert(0, "; new");
  EXPECT_TRUE(Editor.IsFolded(6));
  EXPECT_EQ(HiddenLines(), (std::vector<int>{7, 8, 9, 10}));
  Editor.SetFoldRanges({{2, 5, K::Definition}, {6, 10, K::Definition}, {7, 9, K::Block}});
  EXPECT_TRUE(Editor.IsFolded(6));
  // Its "}" gone, the block now ends elsewhere: it opens rather than hide what follows.
  Editor.SetFoldRanges({{2, 5, K::Definition}, {6, 11, K::Definition}, {7, 9, K::Block}});
  EXPECT_FALSE(Editor.IsFolded(6));
  EXPECT_EQ(HiddenLines(), std::vector<int>{});
}

// Gathers what the viewport repaints.
class PaintSpy : public QObject {
 public:
  QRegion Painted;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) Painted += static_cast<QPaintEvent*>(event)->region();
    return false;
  }
};

TEST_F(SynEditFolds, RangesHandedAgainRepaintOnlyTheRowsWhoseMarksChanged) {
  QApplication::processEvents();
  PaintSpy spy;
  Editor.viewport()->installEventFilter(&spy);
  const auto rowPainted = [&](int line) {
    const QPoint at = Editor.viewport()->mapFromParent(Editor.RowColumnToPixels({1, line}));
    return spy.Painted.contains(QPoint(1, at.y() + 1));
  };
  // The range of line 5 gone, one of line 2 new, the others the same.
  Editor.SetFoldRanges({{1, 4, K::Definition}, {2, 3, K::Block}, {6, 8, K::Block}});
  QApplication::processEvents();
  EXPECT_TRUE(rowPainted(2));
  EXPECT_TRUE(rowPainted(5));
  EXPECT_FALSE(rowPainted(1));
  EXPECT_FALSE(rowPainted(6));
  EXPECT_FALSE(rowPainted(10));
}

TEST_F(SynEditFolds, TheScrollBarCountsTheRowsInView) {
  std::vector<std::string> lines(1000, "x");
  Editor.Lines().Assign(std::move(lines));
  Editor.SetFoldRanges({{10, 909, K::Definition}});
  const int full = Editor.verticalScrollBar()->maximum();
  Editor.Fold(10);
  EXPECT_EQ(Editor.verticalScrollBar()->maximum(), full - 899);
  Key(Qt::Key_End, kCtrl);
  EXPECT_EQ(Editor.TopLine(), 1000 - Editor.LinesInWindow() + 1);
  Key(Qt::Key_Home, kCtrl);
  Key(Qt::Key_PageDown);
  // A page of rows: lines 1 to 10, the fold's first among them, then the lines after it.
  EXPECT_EQ(Editor.TopLine(), 910 + Editor.LinesInWindow() - 10);
}

}  // namespace
}  // namespace zolt
