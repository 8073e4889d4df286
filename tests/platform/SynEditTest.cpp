// The editor control driven through simulated keys and mouse, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

#include "platform/SynEdit.h"

namespace zolt {
namespace {

class SynEditTest : public testing::Test {
 protected:
  SynEditTest() {
    Editor.resize(400, 300);
    Editor.show();
    Editor.setFocus();
  }

  void Load(std::vector<std::string> lines, TBufferCoord caret = {1, 1}) {
    Editor.Lines().Assign(std::move(lines));
    Editor.SetCaretXY(caret);
  }

  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&Editor, key, modifiers);
  }

  std::vector<std::string> Text() const {
    std::vector<std::string> lines;
    for (int i = 0; i < Editor.Lines().Count(); ++i)
      lines.push_back(Editor.Lines().Get(i));
    return lines;
  }

  // A point in the viewport just inside the left edge of a character cell.
  QPoint CellPoint(TBufferCoord pos) const {
    const QPoint topLeft = Editor.RowColumnToPixels(pos) - Editor.viewport()->pos();
    return topLeft + QPoint(1, Editor.LineHeight() / 2);
  }

  TSynEdit Editor;
};

TEST_F(SynEditTest, TypingEditsThroughTheControlAndRaisesChanged) {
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
  EXPECT_EQ(Text(), (std::vector<std::string>{"hello!", "orld"}));
  EXPECT_EQ(Editor.CaretXY(), (TBufferCoord{1, 2}));
  EXPECT_TRUE(Editor.Modified());
  EXPECT_EQ(changed.count(), 4);

  Editor.SetModified(false);
  Editor.Lines().Add("programmatic");
  EXPECT_FALSE(Editor.Modified());
  EXPECT_EQ(changed.count(), 4);
}

TEST_F(SynEditTest, ClickPlacesTheCaretPastTheEndOfALine) {
  Load({"ab", "cdef"});
  QTest::mouseClick(Editor.viewport(), Qt::LeftButton, {}, CellPoint({6, 1}));
  EXPECT_EQ(Editor.CaretXY(), (TBufferCoord{6, 1}));
  QTest::keyClicks(&Editor, "x");
  EXPECT_EQ(Text(), (std::vector<std::string>{"ab   x", "cdef"}));
}

}  // namespace
}  // namespace zolt
