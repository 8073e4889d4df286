// Back and forward in the main window: Alt+Left and Alt+Right over the jumps made with F12, a
// search result, go to line, the outline and bookmarks, across tabs, into a tab closed meanwhile,
// with places that follow the edits above them and open the fold they are in.
#include <gtest/gtest.h>

#include <QTabBar>
#include <QTest>
#include <filesystem>

#include "app/F_Main.h"
#include "app/OutlineBox.h"
#include "app/ScriptTree.h"
#include "app/ScriptView.h"
#include "editor/SynEdit.h"
#include "support/MainWindowFixture.h"

namespace zolt {
namespace {

// A remote script that calls an alias of the alias file.
constexpr std::string_view kMainIni =
    "[rfiles]\r\nn0=users.ini\r\nn1=vars.ini\r\nn2=main.ini\r\n"
    "[afiles]\r\nn0=defs.txt\r\n";
constexpr std::string_view kMainScript =
    "[script]\r\n"
    "n0=on 1:TEXT:*:#:{\r\n"
    "n1=greet $nick\r\n"  // "  greet $nick" in the editor
    "n2=echo -a done\r\n"
    "n3=}\r\n";
constexpr std::string_view kDefinitions =
    "; helpers\r\n"
    "other echo -a other\r\n"
    "/greet {\r\n"
    "  msg $1 Hello\r\n"
    "}\r\n";

class MainWindowHistoryTest : public test::MainWindowFixture {
 protected:
  MainWindowHistoryTest() {
    FDir.Write("main.ini", kMainScript);
    FDir.Write("defs.txt", kDefinitions);
    FDir.Write("zolt.ini", kMainIni);
    OpenWindow();
    FWindow->resize(800, 600);
    FWindow->show();
    QCoreApplication::processEvents();
    FWindow->OpenMainIniFile(FDir.Path("zolt.ini"));
  }

  void WaitForTheIndex() {
    ASSERT_TRUE(QTest::qWaitFor([this] { return FWindow->DefinitionIndex() != nullptr; }, 60000))
        << "the definition index was not built";
  }
  void Open(const QString& text) {
    for (QTreeWidgetItem* node : FWindow->Tree()->NodesInTreeOrder()) {
      if (PayloadOf(node) != nullptr && node->text(0) == text) Select(node);
    }
    ASSERT_EQ(Shown(), text.toStdString());
  }
  // The file name of the script in front.
  std::string Shown() const {
    const TScriptView* view = FWindow->CurrentView();
    return view == nullptr ? std::string()
                           : std::filesystem::path(view->Script().ScriptFile).filename().string();
  }
  TSynEdit* Buff() const { return FWindow->Buff(); }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Buff(), static_cast<Qt::Key>(key), modifiers);
    QCoreApplication::processEvents();
  }
  void Back() { Key(Qt::Key_Left, Qt::AltModifier); }
  void Forward() { Key(Qt::Key_Right, Qt::AltModifier); }
  // F12 on "greet" in main.ini opens defs.txt on its definition.
  void GoToTheDefinitionOfGreet() {
    WaitForTheIndex();
    ASSERT_NO_FATAL_FAILURE(Open("main.ini"));
    Buff()->SetCaretXY({4, 2});
    Key(Qt::Key_F12);
    ASSERT_EQ(Shown(), "defs.txt");
    ASSERT_EQ(Buff()->CaretXY(), (TBufferCoord{1, 3}));
  }
};

TEST_F(MainWindowHistoryTest, BackAndForwardGoAcrossTabsAndIntoAClosedOne) {
  ASSERT_NO_FATAL_FAILURE(GoToTheDefinitionOfGreet());
  // From the tree too, whose own Left would go to the parent node.
  FWindow->Tree()->setFocus();
  QTest::keyClick(FWindow->Tree(), Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(Shown(), "main.ini");
  EXPECT_EQ(Buff()->CaretXY(), (TBufferCoord{4, 2}));
  EXPECT_EQ(FWindow->Tree()->currentItem()->text(0), "main.ini");

  emit FWindow->Tabs()->tabCloseRequested(1);  // defs.txt's tab
  ASSERT_EQ(FWindow->Tabs()->count(), 1);
  Forward();
  EXPECT_EQ(FWindow->Tabs()->count(), 2) << "opened again";
  EXPECT_EQ(Shown(), "defs.txt");
  EXPECT_EQ(Buff()->CaretXY(), (TBufferCoord{1, 3}));

  Forward();  // nothing ahead: the caret stays
  EXPECT_EQ(Shown(), "defs.txt");
  EXPECT_EQ(Buff()->CaretXY(), (TBufferCoord{1, 3}));
  Back();
  Back();  // nothing before
  EXPECT_EQ(Shown(), "main.ini");
  EXPECT_EQ(Buff()->CaretXY(), (TBufferCoord{4, 2}));
}

TEST_F(MainWindowHistoryTest, APlaceFollowsTheLinesAboveItAndOpensTheFoldItIsIn) {
  ASSERT_NO_FATAL_FAILURE(GoToTheDefinitionOfGreet());
  TSynEdit* main = FWindow->ViewOfTab(0)->Editor();
  main->Lines().InsertText({1, 1}, {"; a line above", ""});
  main->Fold(2);  // the event handler, which holds the place
  ASSERT_TRUE(main->IsFolded(2));
  Back();
  EXPECT_EQ(Shown(), "main.ini");
  EXPECT_EQ(Buff()->CaretXY(), (TBufferCoord{4, 3}));
  EXPECT_FALSE(main->IsFolded(2));
}

TEST_F(MainWindowHistoryTest, OpeningASearchResultIsAJump) {
  ASSERT_NO_FATAL_FAILURE(Open("main.ini"));
  Buff()->SetCaretXY({2, 4});
  SearchFor("msg");  // in defs.txt only
  Key(Qt::Key_F4);
  ASSERT_EQ(Shown(), "defs.txt");
  Back();
  EXPECT_EQ(Shown(), "main.ini");
  EXPECT_EQ(Buff()->CaretXY(), (TBufferCoord{2, 4}));
}

TEST_F(MainWindowHistoryTest, GoToLineTheOutlineAndBookmarksAreJumpsToo) {
  ASSERT_NO_FATAL_FAILURE(Open("defs.txt"));
  FPrompts->Inputs = {QStringLiteral("5")};
  Key(Qt::Key_L, Qt::ControlModifier);
  ASSERT_EQ(Buff()->CaretXY(), (TBufferCoord{1, 5}));

  Buff()->SetCaretXY({2, 4});
  emit FWindow->findChild<TOutlineBox*>()->activated(1);  // "greet"
  ASSERT_EQ(Buff()->CaretXY(), (TBufferCoord{1, 3}));

  Key(Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);  // bookmark 1 on line 3
  Buff()->SetCaretXY({3, 1});
  Key(Qt::Key_1, Qt::ControlModifier);
  ASSERT_EQ(Buff()->CaretXY(), (TBufferCoord{1, 3}));

  const std::vector<TBufferCoord> wayBack = {{3, 1}, {2, 4}, {1, 1}};
  for (const TBufferCoord& place : wayBack) {
    Back();
    EXPECT_EQ(Buff()->CaretXY(), place);
  }
  Forward();
  EXPECT_EQ(Buff()->CaretXY(), (TBufferCoord{2, 4})) << "the caret moved on after go to line";
}

}  // namespace
}  // namespace zolt
