#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTest>

#include "app/F_Main.h"
#include "app/ScriptTree.h"
#include "editor/SynEdit.h"
#include "grep/D_GrepResults.h"
#include "grep/thread_Grep.h"
#include "support/MainWindowFixture.h"

namespace zolt {
namespace {

class MainWindowGrepTest : public test::MainWindowFixture {
 protected:
  MainWindowGrepTest() {
    FDir.Write("a.ini",
               "[aliases]\nn0=/x {\nn1=echo hit one\nn2=}\n"
               "[script]\nn0=on 1:TEXT:*:#:{\nn1=\nn2=notice $nick\nn3=msg hit two\nn4=}\n");
    FDir.Write("b.txt", "/y echo\n/z echo hit three\n");
    OpenMainIni("[afiles]\nn0=a.ini\nn1=b.txt\n[rfiles]\nn0=u.ini\nn1=v.ini\nn2=a.ini\n");
  }
};

TEST_F(MainWindowGrepTest, ListsEveryHitInTreeOrderAsStored) {
  SearchFor(QStringLiteral("hit"));
  ASSERT_EQ(Results()->Lines().Count(), 3);
  EXPECT_EQ(Results()->Lines().Get(0), "msg hit two");
  EXPECT_EQ(Results()->Lines().Get(1), "echo hit one");
  EXPECT_EQ(Results()->Lines().Get(2), "/z echo hit three");
  EXPECT_TRUE(FWindow->GrepResults()->isVisible());
  EXPECT_EQ(FWindow->GrepResults()->windowTitle().toStdString(),
            "Searching for hit in " + FDir.Path("b.txt"));
}

TEST_F(MainWindowGrepTest, CancelChangesNothing) {
  SearchFor(QStringLiteral("hit"));
  FPrompts->Inputs = {std::nullopt};
  FWindow->StartScriptGrep();
  EXPECT_EQ(Results()->Lines().Count(), 3);
  EXPECT_EQ(FWindow->GrepThread(), nullptr);
}

TEST_F(MainWindowGrepTest, DoubleClickOpensTheScriptAtTheHitsLine) {
  SearchFor(QStringLiteral("hit"));
  // A real double click on the first result, wherever the caret was.
  Results()->SetCaretXY({1, 3});
  const QPoint onLineOne = Results()->RowColumnToPixels({5, 1}) - Results()->viewport()->pos() +
                           QPoint(1, Results()->LineHeight() / 2);
  QTest::mouseDClick(Results()->viewport(), Qt::LeftButton, {}, onLineOne);
  const QTreeWidgetItem* current = FWindow->Tree()->currentItem();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->text(0), "a.ini");
  EXPECT_EQ(current->parent()->text(0), "Remote");
  EXPECT_EQ(FWindow->Buff()->CaretXY(), (TBufferCoord{1, 4}));
  EXPECT_EQ(FWindow->Buff()->Lines().Get(3), "  msg hit two");

  Results()->SetCaretXY({1, 3});  // a plain script's hit
  emit Results()->doubleClicked();
  EXPECT_EQ(FWindow->Tree()->currentItem()->text(0), "b.txt");
  EXPECT_EQ(FWindow->Buff()->CaretXY(), (TBufferCoord{1, 2}));
}

TEST_F(MainWindowGrepTest, AResultWhoseScriptLeftTheTreeDoesNothing) {
  SearchFor(QStringLiteral("hit three"));
  FDir.Write("zolt.ini", "[afiles]\nn0=a.ini\n");
  FWindow->OpenMainIniFile(FDir.Path("zolt.ini"));
  Results()->SetCaretXY({1, 1});
  emit Results()->doubleClicked();
  EXPECT_EQ(FWindow->Tree()->currentItem(), nullptr);
}

TEST_F(MainWindowGrepTest, ClosingDuringASearchEndsIt) {
  std::string big = "[script]\n";
  for (int i = 0; i < 100000; ++i)
    big += "n" + std::to_string(i) + "=msg $chan hello\n";
  FDir.Write("a.ini", big);
  StartSearch(QStringLiteral("hello"));
  EXPECT_NE(FWindow->GrepThread(), nullptr);
  EXPECT_TRUE(FWindow->close());
  EXPECT_EQ(FWindow->GrepThread(), nullptr);
  FWindow.reset();
}

}  // namespace
}  // namespace zolt
