// The main window's own keys (Ctrl+S, Ctrl+O, F6, Enter on a script node), the word F1 looks
// up after a scheme file changed the word characters, and where the About window and the help
// viewer open.
#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include "app/F_Info.h"
#include "app/F_Main.h"
#include "app/ScriptTree.h"
#include "editor/SynEdit.h"
#include "highlighter/SynIrc.h"
#include "support/MainWindowFixture.h"
#include "support/TestFiles.h"
#include "widgets/HelpViewer.h"

namespace zolt {
namespace {

using test::ReadBytes;
using testing::ElementsAre;

// Centred to the pixel (the centre of an even size lies between two pixels).
void ExpectCentredAt(const QRect& frame, QPoint center) {
  EXPECT_LE((frame.center() - center).manhattanLength(), 1)
      << "centre " << frame.center().x() << "," << frame.center().y() << " wanted " << center.x()
      << "," << center.y();
}

class MainWindowKeysTest : public test::MainWindowFixture {
 protected:
  void Open() {
    FDir.Write("plain.txt", "/p echo plain\n");
    OpenMainIni("[afiles]\nn0=plain.txt\n");
    FWindow->show();
    FWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FWindow.get()));
  }
  QTreeWidgetItem* Script() const { return FWindow->Tree()->NodesInTreeOrder().back(); }
  QTreeWidgetItem* AliasGroup() const { return Script()->parent(); }
  static QWidget* Focused() { return QApplication::focusWidget(); }
};

TEST_F(MainWindowKeysTest, CtrlSSavesAfterTheQuestionFromTheEditorAndTheTree) {
  Open();
  FWindow->Tree()->setCurrentItem(Script());
  const struct {
    QWidget* Place;
    const char* Text;
  } rows[] = {{FWindow->Buff(), "/p echo saved"}, {FWindow->Tree(), "/p echo saved again"}};
  std::string onDisk = "/p echo plain\n";
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Place->metaObject()->className());
    FWindow->Buff()->Lines().Assign({row.Text});
    FPrompts->Questions.clear();
    FPrompts->Answers = {TPromptAnswer::No};
    row.Place->setFocus();
    QTest::keyClick(row.Place, Qt::Key_S, Qt::ControlModifier);
    EXPECT_THAT(FPrompts->Questions, ElementsAre("The source has been modified, save?"));
    EXPECT_EQ(ReadBytes(FDir.Path("plain.txt")), onDisk);

    FPrompts->Answers = {TPromptAnswer::Yes};
    QTest::keyClick(row.Place, Qt::Key_S, Qt::ControlModifier);
    onDisk = std::string(row.Text) + "\r\n";
    EXPECT_EQ(ReadBytes(FDir.Path("plain.txt")), onDisk);
    EXPECT_FALSE(FWindow->SaveButton()->isEnabled());
  }
  EXPECT_THAT(FWindow->Buff()->Lines().Strings(), ElementsAre("/p echo saved again"))
      << "not typed";
}

TEST_F(MainWindowKeysTest, CtrlOAsksForTheMainIniFile) {
  Open();
  FWindow->Buff()->setFocus();
  QTest::keyClick(FWindow->Buff(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_THAT(FPrompts->Questions, ElementsAre("Select main script INI file | zolt.ini"));
}

TEST_F(MainWindowKeysTest, F6MovesBetweenTreeAndEditorAndEnterOnAScriptGoesToTheEditor) {
  Open();
  FWindow->Tree()->setFocus();
  QTest::keyClick(FWindow->Tree(), Qt::Key_F6);
  EXPECT_EQ(Focused(), FWindow->Buff());
  QTest::keyClick(FWindow->Buff(), Qt::Key_F6);
  EXPECT_EQ(Focused(), FWindow->Tree());

  FWindow->Tree()->setCurrentItem(AliasGroup());
  QTest::keyClick(FWindow->Tree(), Qt::Key_Return);
  EXPECT_EQ(Focused(), FWindow->Tree()) << "a group is no script";
  FWindow->Tree()->setCurrentItem(Script());
  QTest::keyClick(FWindow->Tree(), Qt::Key_Return);
  EXPECT_EQ(Focused(), FWindow->Buff());
  EXPECT_THAT(FWindow->Buff()->Lines().Strings(), ElementsAre("/p echo plain"));
}

// F1 takes its word by the word characters that the scheme file set, not those before it.
TEST_F(MainWindowKeysTest, F1UsesTheWordCharactersOfTheSchemeFile) {
  ::mkdir(FDir.Path("program").c_str(), 0755);
  TSynIrc scheme;
  ApplyMainWindowSettings(scheme);
  scheme.SetIdentifierChars("abcdefghijklmnopqrstuvwxyz");
  scheme.SaveSchemeToFile(FDir.Path("program/ZOLTSCRIPT.SCH"));
  FDir.Write("program/SYNHELP.HLP",
             "@topic /alias\nThe slash command\nx\n@topic alias\nThe bare word\ny\n");
  Open();
  FWindow->Buff()->Lines().Assign({"/alias x"});
  FWindow->Buff()->SetCaretXY({3, 1});
  FWindow->Buff()->setFocus();
  QTest::keyClick(FWindow->Buff(), Qt::Key_F1);
  const HelpViewer* viewer = FWindow->findChild<HelpViewer*>();
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->findChild<QTextBrowser*>("txtTopic")->toPlainText().section(u'\n', 0, 0),
            "The bare word");
}

TEST_F(MainWindowKeysTest, TheAboutWindowOpensOnTheCentreOfTheDesktop) {
  Open();
  FWindow->move(0, 0);  // so that its centre is not the desktop's
  TfrmInfo about(FWindow.get());
  about.show();
  ExpectCentredAt(about.frameGeometry(), FWindow->screen()->availableGeometry().center());
}

TEST_F(MainWindowKeysTest, TheHelpViewerOpensOverTheMainWindow) {
  Open();
  // Placed so that the larger viewer fits on the screen centred over it.
  const QRect desktop = FWindow->screen()->availableGeometry();
  FWindow->move(desktop.center() - FWindow->rect().center() + QPoint(10, 20));
  FWindow->Buff()->setFocus();
  QTest::keyClick(FWindow->Buff(), Qt::Key_F1);
  const HelpViewer* viewer = FWindow->findChild<HelpViewer*>();
  ASSERT_NE(viewer, nullptr);
  ExpectCentredAt(viewer->frameGeometry(), FWindow->frameGeometry().center());
}

}  // namespace
}  // namespace zolt
