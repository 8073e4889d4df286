// The colour grid: palette order, colour look-up, marks, change signals and the mouse.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "widgets/ColorGrid.h"

namespace zolt {
namespace {

// Each test gets a fresh, shown grid and spies on both change signals from construction, so every
// count starts at zero.
class ColorGridTest : public testing::Test {
 protected:
  ColorGridTest() : FgSpy(&Grid, &TColorGrid::fgChange), BgSpy(&Grid, &TColorGrid::bgChange) {
    // 152 by 136 is four columns of 38 and four rows of 34 pixels, the step sizes the palette test
    // walks by.
    Grid.resize(152, 136);
    Grid.show();
  }

  // The mark of every cell, in cell order.
  std::vector<QString> Marks() const {
    std::vector<QString> marks;
    for (int i = 0; i < TColorGrid::kCellCount; ++i)
      marks.push_back(Grid.CellMark(i));
    return marks;
  }
  // Builds the expected marks: every cell empty except the listed ones, so a table row names only
  // its marked cells.
  static std::vector<QString> MarksWith(std::initializer_list<std::pair<int, const char*>> set) {
    std::vector<QString> marks(TColorGrid::kCellCount);
    for (const auto& [cell, mark] : set)
      marks[static_cast<std::size_t>(cell)] = QString::fromLatin1(mark);
    return marks;
  }
  QPoint Centre(int cell) const { return Grid.CellRect(cell).center(); }

  // Grid must stay declared before the spies: members are built in declaration order, and the
  // spies connect to it.
  TColorGrid Grid;
  QSignalSpy FgSpy;
  QSignalSpy BgSpy;
};

TEST_F(ColorGridTest, CellsHoldTheDefaultPaletteRowByRow) {
  const std::vector<TColor> expected = {clBlack, clMaroon,  clGreen, clOlive, clNavy, clPurple,
                                        clTeal,  clSilver,  clGray,  clRed,   clLime, clYellow,
                                        clBlue,  clFuchsia, clAqua,  clWhite};
  std::vector<TColor> cells;
  for (int i = 0; i < TColorGrid::kCellCount; ++i)
    cells.push_back(TColorGrid::CellColor(i));
  EXPECT_EQ(cells, expected);
  // Cell 6 is row 1, column 2.
  EXPECT_EQ(Grid.CellAt(Grid.CellRect(0).topLeft() + QPoint(2 * 38, 34)), 6);
  // Point (151, 135) is the grid's last pixel, so it falls in cell 15, the bottom-right one.
  EXPECT_EQ(Grid.CellAt(QPoint(151, 135)), 15);
}

// System colours are looked up through the application palette: clWindowText is expected to read
// the Text role, here navy, which cell 4 holds; clWindow reads Base, set to a colour no cell has,
// so -1.
TEST_F(ColorGridTest, ColorToIndexResolvesSystemColoursFirst) {
  const QPalette saved = QApplication::palette();
  QPalette palette = saved;
  palette.setColor(QPalette::Active, QPalette::Text, QColor(0, 0, 128));
  palette.setColor(QPalette::Active, QPalette::Base, QColor(1, 2, 3));
  QApplication::setPalette(palette);

  struct Row {
    const char* Name;
    TColor Color;
    int Index;
  };
  const Row rows[] = {
      {"first cell", clBlack, 0},
      {"last cell", clWhite, 15},
      {"plain colour outside the grid", RGBColor(64, 128, 128), -1},
      {"no colour", clNone, -1},
      {"system colour showing a grid colour", clWindowText, 4},
      {"system colour showing another colour", clWindow, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    EXPECT_EQ(Grid.ColorToIndex(row.Color), row.Index);
  }
  // Restores the palette so later tests see the usual system colours.
  QApplication::setPalette(saved);
}

TEST_F(ColorGridTest, MarksFollowTheTwoIndexes) {
  EXPECT_EQ(Grid.ForegroundIndex(), 0);
  EXPECT_EQ(Grid.BackgroundIndex(), 0);
  EXPECT_EQ(Marks(), MarksWith({{0, "FB"}}));

  struct Row {
    const char* Name;
    int Foreground;
    int Background;
    std::vector<QString> Marks;
  };
  const Row rows[] = {
      {"apart", 3, 12, MarksWith({{3, "FG"}, {12, "BG"}})},
      {"same cell", 7, 7, MarksWith({{7, "FB"}})},
      {"no foreground", -1, 5, MarksWith({{5, "BG"}})},
      {"no background", 15, -1, MarksWith({{15, "FG"}})},
      {"neither", -1, -1, MarksWith({})},
  };
  // The rows run on one grid in turn and each sets both indexes, so no row depends on the one
  // before; -1 clears that mark, and a shared cell shows FB.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    Grid.SetForegroundIndex(row.Foreground);
    Grid.SetBackgroundIndex(row.Background);
    EXPECT_EQ(Marks(), row.Marks);
  }
}

TEST_F(ColorGridTest, CellColoursAreThoseOfTheMarkedCells) {
  Grid.SetForegroundIndex(9);
  Grid.SetBackgroundIndex(14);
  EXPECT_EQ(Grid.ForegroundColor(), clRed);
  EXPECT_EQ(Grid.BackgroundColor(), clAqua);
  Grid.SetForegroundIndex(-1);
  EXPECT_EQ(Grid.ForegroundColor(), clNone);
}

TEST_F(ColorGridTest, EveryWriteRaisesItsSignalAlsoWithoutAChange) {
  Grid.SetForegroundIndex(0);
  Grid.SetForegroundIndex(0);
  Grid.SetForegroundIndex(4);
  // Both writes of 0 count, though the second changes nothing: 3.
  EXPECT_EQ(FgSpy.count(), 3);
  EXPECT_EQ(BgSpy.count(), 0);
  Grid.SetBackgroundIndex(0);
  EXPECT_EQ(BgSpy.count(), 1);
  EXPECT_EQ(FgSpy.count(), 3);
}

TEST_F(ColorGridTest, LeftButtonPicksTheForegroundAnyOtherTheBackground) {
  QTest::mouseClick(&Grid, Qt::LeftButton, {}, Centre(5));
  EXPECT_EQ(Grid.ForegroundIndex(), 5);
  EXPECT_EQ(Grid.BackgroundIndex(), 0);
  QTest::mouseClick(&Grid, Qt::RightButton, {}, Centre(10));
  QTest::mouseClick(&Grid, Qt::LeftButton, {}, Centre(5));  // the same cell again
  EXPECT_EQ(Grid.BackgroundIndex(), 10);
  QTest::mouseClick(&Grid, Qt::MiddleButton, {}, Centre(13));
  EXPECT_EQ(Grid.BackgroundIndex(), 13);
  EXPECT_EQ(Grid.ForegroundIndex(), 5);
  // Two foreground signals, from the first click on 5 and the repeat on 5; two background ones,
  // from right on 10 and middle on 13.
  EXPECT_EQ(FgSpy.count(), 2);
  EXPECT_EQ(BgSpy.count(), 2);
  EXPECT_EQ(Marks(), MarksWith({{5, "FG"}, {13, "BG"}}));
}

TEST_F(ColorGridTest, DraggingWithAButtonHeldKeepsPicking) {
  QTest::mousePress(&Grid, Qt::RightButton, {}, Centre(0));
  QTest::mouseMove(&Grid, Centre(1));
  QTest::mouseMove(&Grid, Centre(1) + QPoint(3, 3));
  QTest::mouseMove(&Grid, Centre(6));
  EXPECT_EQ(Grid.BackgroundIndex(), 6);
  // A move inside cell 1 raises nothing, so dragging, unlike a direct set, signals only when the
  // cell under the mouse changes.
  EXPECT_EQ(BgSpy.count(), 3);  // cells 0, 1 and 6
  QTest::mouseRelease(&Grid, Qt::RightButton, {}, Centre(6));
  // Releasing the right button over a cell leaves the foreground alone.
  EXPECT_EQ(Grid.ForegroundIndex(), 0);
  EXPECT_EQ(FgSpy.count(), 0);
}

TEST_F(ColorGridTest, IsNoTabStopAndTakesNoFocusFromTheMouse) {
  QWidget window;
  auto* before = new QLineEdit(&window);
  auto* grid = new TColorGrid(&window);
  auto* after = new QLineEdit(&window);
  window.show();
  QApplication::setActiveWindow(&window);
  before->setFocus();
  QTest::keyClick(before, Qt::Key_Tab);
  EXPECT_TRUE(after->hasFocus());
  // Tab skipped the grid, and clicking it leaves focus where it was.
  QTest::mouseClick(grid, Qt::LeftButton, {}, grid->rect().center());
  EXPECT_TRUE(after->hasFocus());
}

}  // namespace
}  // namespace zolt
