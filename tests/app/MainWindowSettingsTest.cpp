// What the window remembers between runs: a window closed and a new one started on the same
// settings file, as a user closes the editor and starts it again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTest>
#include <chrono>
#include <filesystem>

#include "app/ScriptView.h"
#include "app/WindowSettings.h"
#include "support/MainWindowFixture.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

std::string ManyLines(const char* head, int count) {
  std::string bytes = head;
  for (int i = 0; i < count; ++i)
    bytes += "n" + std::to_string(i) + "=echo line " + std::to_string(i + 1) + "\r\n";
  return bytes;
}

class MainWindowSettingsTest : public test::MainWindowFixture {
 protected:
  MainWindowSettingsTest() {
    FDir.Write("aliases.ini", ManyLines("[aliases]\r\n", 200));
    FDir.Write("plain.txt", "line 1\r\nline 2\r\nline 3\r\n/greet {\r\n  echo hi\r\n}\r\n");
    FDir.Write("r.ini", "[script]\r\nn0=on 1:TEXT:*:#:{ }\r\n");
    FDir.Write(
        "zolt.ini",
        "[afiles]\nn0=aliases.ini\nn1=plain.txt\n[rfiles]\nn0=users.ini\nn1=vars.ini\nn2=r.ini\n");
  }
  // Every window started by the fixture reads and writes this one path. That lets a later window
  // see what an earlier one saved.
  std::string SettingsFile() const { return FDir.Path("config/zoltscript/zoltscript.ini"); }
  // A start without a main INI file named, as zoltscript with no argument.
  void Start(std::optional<std::string> named = std::nullopt) {
    // The settings file is set before show and OpenAtStart, so the start reads it rather than any
    // other location.
    OpenWindow();
    FWindow->UseSettingsFile(SettingsFile());
    FWindow->show();
    // A value here is a main INI path, as a path given when the program starts. With none, the
    // start reopens what the settings file recorded.
    FWindow->OpenAtStart(named);
    QApplication::processEvents();  // errors of the settings file are shown once the window is up
  }
  void CloseAndStartAgain() {
    // close must succeed, with no unsaved edits blocking it, for the window to write its settings.
    // The reset then destroys it before a new window reads them.
    ASSERT_TRUE(FWindow->close());
    FWindow.reset();
    Start();
  }
  // The folders that the fake prompts were asked to open, in order, as plain strings for gmock
  // matchers.
  std::vector<std::string> OpenFolders() const {
    std::vector<std::string> folders;
    for (const QString& folder : FPrompts->OpenFolders)
      folders.push_back(folder.toStdString());
    return folders;
  }
  TSynEdit* EditorOfTab(int index) const { return FWindow->ViewOfTab(index)->Editor(); }
};

TEST_F(MainWindowSettingsTest, ANewWindowReopensTheTabsWithTheirCaretsViewsAndBookmarks) {
  Start();
  EXPECT_EQ(FWindow->Tabs()->count(), 0);  // a first start opens nothing
  // A first start opens nothing, so the main INI is opened by hand to give the window something to
  // remember.
  FWindow->OpenMainIniFile(FDir.Path("zolt.ini"));
  Select(Node("Alias", "aliases.ini"));
  FWindow->Buff()->SetBookmark(3, {1, 10});
  FWindow->Buff()->SetCaretXY({5, 120});
  FWindow->Buff()->SetTopLine(100);
  Select(Node("Alias", "plain.txt"));
  FWindow->Buff()->SetCaretXY({3, 2});
  FWindow->Buff()->Fold(4);
  Select(Node("Alias", "aliases.ini"));
  // One group is collapsed and the other expanded to check that the tree's expansion comes back
  // per group.
  Node("Remote", "r.ini")->parent()->setExpanded(false);
  Node("Alias", "plain.txt")->parent()->setExpanded(true);
  FWindow->setGeometry(20, 30, 700, 500);
  FWindow->findChild<QSplitter*>()->setSizes({250, 450});
  // The sizes are read back rather than taken as {250, 450}, since the splitter may adjust the
  // given sizes to the window's width.
  const QList<int> splitterSizes = FWindow->findChild<QSplitter*>()->sizes();

  CloseAndStartAgain();

  ASSERT_EQ(FWindow->Tabs()->count(), 2);
  EXPECT_EQ(FWindow->Tabs()->tabText(0), "aliases.ini");
  EXPECT_EQ(FWindow->Tabs()->tabText(1), "plain.txt");
  EXPECT_EQ(FWindow->Tabs()->currentIndex(), 0);
  EXPECT_EQ(Current(), Node("Alias", "aliases.ini"));
  EXPECT_EQ(EditorOfTab(0)->CaretXY(), (TBufferCoord{5, 120}));
  EXPECT_EQ(EditorOfTab(0)->TopLine(), 100);
  TBufferCoord mark;
  ASSERT_TRUE(EditorOfTab(0)->GetBookmark(3, mark));
  EXPECT_EQ(mark, (TBufferCoord{1, 10}));
  EXPECT_FALSE(EditorOfTab(0)->GetBookmark(0, mark));
  EXPECT_EQ(EditorOfTab(1)->CaretXY(), (TBufferCoord{3, 2}));
  EXPECT_TRUE(EditorOfTab(1)->IsFolded(4));
  EXPECT_FALSE(EditorOfTab(0)->Modified());
  EXPECT_TRUE(Node("Alias", "plain.txt")->parent()->isExpanded());
  EXPECT_FALSE(Node("Remote", "r.ini")->parent()->isExpanded());
  // The restored geometry is compared as normalGeometry, the size it has when not maximized.
  EXPECT_EQ(FWindow->normalGeometry(), QRect(20, 30, 700, 500));
  EXPECT_EQ(FWindow->findChild<QSplitter*>()->sizes(), splitterSizes);
  EXPECT_FALSE(FWindow->isMaximized());
  EXPECT_TRUE(FPrompts->Questions.empty());
  EXPECT_TRUE(FPrompts->Errors.empty());

  // A window closed while maximized starts maximized. normalGeometry keeps the earlier 700 by 500
  // rectangle for when it is restored.
  FWindow->showMaximized();
  CloseAndStartAgain();
  EXPECT_TRUE(FWindow->isMaximized());
  EXPECT_EQ(FWindow->normalGeometry(), QRect(20, 30, 700, 500));  // where it goes back to
}

TEST_F(MainWindowSettingsTest, AFirstStartFitsTheScreenAndTheWindowStaysAtLeast600By400) {
  Start();
  // A start with no settings takes the size FirstStartGeometry computes from the primary screen's
  // available area.
  EXPECT_EQ(FWindow->size(),
            FirstStartGeometry(QGuiApplication::primaryScreen()->availableGeometry()).size());
  // A resize below the minimum is held at 600 by 400.
  FWindow->resize(300, 200);
  EXPECT_EQ(FWindow->size(), QSize(600, 400));
}

TEST_F(MainWindowSettingsTest, AScriptThatIsGoneIsSkippedWithALineInTheStatusBar) {
  Start(FDir.Path("zolt.ini"));
  Select(Node("Remote", "r.ini"));
  Select(Node("Alias", "plain.txt"));
  ASSERT_TRUE(FWindow->close());
  FWindow.reset();
  // r.ini is deleted between the runs, so its tab cannot come back.
  std::filesystem::remove(FDir.Path("r.ini"));

  Start();
  ASSERT_EQ(FWindow->Tabs()->count(), 1);
  EXPECT_EQ(FWindow->Tabs()->tabText(0), "plain.txt");
  // The missing script is named in the status bar, not in an error prompt.
  EXPECT_EQ(FWindow->StatusText().toStdString(),
            "Not reopened, the script is gone: " + FDir.Path("r.ini"));
  EXPECT_TRUE(FPrompts->Errors.empty());
}

TEST_F(MainWindowSettingsTest, AMainIniFileThatIsGoneStartsAnEmptyWindow) {
  Start(FDir.Path("zolt.ini"));
  Select(Node("Alias", "plain.txt"));
  ASSERT_TRUE(FWindow->close());
  FWindow.reset();
  // Renaming the main INI leaves the settings pointing at a path that no longer exists.
  std::filesystem::rename(FDir.Path("zolt.ini"), FDir.Path("moved.ini"));

  Start();
  EXPECT_EQ(FWindow->Tree()->topLevelItemCount(), 0);
  EXPECT_EQ(FWindow->Tabs()->count(), 0);
  EXPECT_TRUE(FPrompts->Errors.empty());
}

// A run that dies without closing its window: the tabs were written when they changed.
TEST_F(MainWindowSettingsTest, TheTabsOfARunThatDiedComeBack) {
  // Each tab change writes the settings without a close. The test polls the file on disk for up to
  // five seconds until "plain.txt" appears in it.
  Start(FDir.Path("zolt.ini"));
  Select(Node("Alias", "aliases.ini"));
  Select(Node("Alias", "plain.txt"));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return test::ReadBytes(SettingsFile()).find("plain.txt") != std::string::npos; },
      5000));
  // Resetting without close stands for a run that died. What the next start finds is only what was
  // written on the change.
  FWindow.reset();

  Start();
  ASSERT_EQ(FWindow->Tabs()->count(), 2);
  EXPECT_EQ(FWindow->Tabs()->tabText(1), "plain.txt");
  EXPECT_EQ(FWindow->Tabs()->currentIndex(), 1);
}

TEST_F(MainWindowSettingsTest, ARecoveryCopyIsOfferedBeforeTheFileOfARestoredTab) {
  Start(FDir.Path("zolt.ini"));
  Select(Node("Alias", "plain.txt"));
  ASSERT_TRUE(FWindow->close());
  FWindow.reset();
  // The next run edits the script and dies with the edits unsaved.
  Start();
  // The delays are shortened to 20 ms and 200 ms so that a recovery copy is written within the
  // wait below.
  FWindow->SetRecoveryDelays(20ms, 200ms);
  // A real key event with the text "x" goes through the editor's typing path. The copy then holds
  // "xline 1".
  QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  QApplication::sendEvent(FWindow->Buff(), &press);
  // The test waits until the recovery folder exists and holds at least one entry before it drops
  // the window.
  const std::string copies = FDir.Path("state/zoltscript/recovery");
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return std::filesystem::exists(copies) && !std::filesystem::is_empty(copies); }, 5000));
  FWindow.reset();

  // The answer Yes must be queued before OpenAtStart, which asks about the recovery copy while the
  // tabs are restored.
  FPrompts = nullptr;
  OpenWindow();
  FPrompts->Answers = {TPromptAnswer::Yes};
  FWindow->UseSettingsFile(SettingsFile());
  FWindow->show();
  FWindow->OpenAtStart(std::nullopt);
  // Exactly one question is asked, naming plain.txt. Answering Yes loads the recovered text and
  // leaves the editor modified, since nothing was saved.
  ASSERT_EQ(FPrompts->Questions.size(), 1u);
  EXPECT_THAT(FPrompts->Questions[0].toStdString(),
              testing::StartsWith("Unsaved edits of file " + FDir.Path("plain.txt")));
  EXPECT_THAT(EditorLines(),
              ElementsAre("xline 1", "line 2", "line 3", "/greet {", "  echo hi", "}"));
  EXPECT_TRUE(FWindow->Buff()->Modified());
}

// Bytes that are not a settings file are written first, so the start meets a damaged file.
TEST_F(MainWindowSettingsTest, AnUnreadableSettingsFileIsReportedOnceAndReplaced) {
  std::filesystem::create_directories(FDir.Path("config/zoltscript"));
  test::WriteBytes(SettingsFile(), std::string("\x01\x02garbage\xFF", 11));
  Start(FDir.Path("zolt.ini"));
  EXPECT_THAT(
      FPrompts->Errors,
      ElementsAre(QString::fromStdString("Cannot read the settings file " + SettingsFile() +
                                         ": it is damaged. The window starts with new settings.")));
  // The error does not stop the start: the named main INI still gives one top-level node.
  EXPECT_EQ(FWindow->Tree()->topLevelItemCount(), 1);  // the start goes on

  // The start already wrote new settings in place of the damaged file, so a second start reports
  // nothing even though the first window was never closed.
  FWindow.reset();  // gone without a close: the file was replaced at the start already
  Start();
  EXPECT_TRUE(FPrompts->Errors.empty());
}

// Two searches are made before the restart, and then one more search is started in the new window.
TEST_F(MainWindowSettingsTest, TheSearchTermsComeBack) {
  Start(FDir.Path("zolt.ini"));
  SearchFor(QStringLiteral("line 1"));
  SearchFor(QStringLiteral("echo"));
  CloseAndStartAgain();
  StartSearch(QStringLiteral("x"));
  WaitForTheSearch();
  ASSERT_EQ(FPrompts->OfferedHistories.size(), 1u);
  // The history offered is newest first. With no script open, the latest term is also offered as
  // the text to search for.
  EXPECT_EQ(FPrompts->OfferedHistories[0], QStringList({"echo", "line 1"}));
  EXPECT_EQ(FPrompts->OfferedTexts[0], "echo");  // no script open: the latest term
}

TEST_F(MainWindowSettingsTest, OpenStartsInTheFolderOfTheMainIniFileInUseOrTheLastOne) {
  std::filesystem::create_directory(FDir.Path("sub"));
  FDir.Write("sub/zolt.ini", "[afiles]\nn0=plain.txt\n");
  const std::string program = FDir.Path("program");
  const std::string sub = FDir.Path("sub");
  Start();
  // With no main INI ever used, the Open dialog starts in the program's folder. After sub/zolt.ini
  // is opened, it starts in sub.
  FWindow->OpenMainIni();  // none known yet: the program's folder
  FWindow->OpenMainIniFile(FDir.Path("sub/zolt.ini"));
  FWindow->OpenMainIni();
  EXPECT_THAT(OpenFolders(), ElementsAre(program, sub));
  ASSERT_TRUE(FWindow->close());
  FWindow.reset();
  // Only the file is removed. Its folder remains for the next start.
  std::filesystem::remove(FDir.Path("sub/zolt.ini"));

  Start();  // the last one is gone, its folder is not
  EXPECT_EQ(FWindow->Tree()->topLevelItemCount(), 0);
  FWindow->OpenMainIni();
  // Once the remembered folder is gone too, Open falls back to the program's folder, giving the
  // order sub, program.
  std::filesystem::remove(FDir.Path("sub"));
  FWindow->OpenMainIni();
  EXPECT_THAT(OpenFolders(), ElementsAre(sub, program));
}

}  // namespace
}  // namespace zolt
