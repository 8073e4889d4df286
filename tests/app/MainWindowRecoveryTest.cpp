// Recovery copies of unsaved edits: written while the edits are unsaved, offered back when the
// script is selected again, removed when the edits are saved or dropped.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <functional>

#include "scripts/RecoveryStore.h"
#include "support/MainWindowFixture.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

using namespace std::chrono_literals;
using test::ReadBytes;
using testing::ElementsAre;

constexpr std::string_view kMainIni = "[afiles]\nn0=aliases.ini\nn1=plain.txt\n";

class MainWindowRecoveryTest : public test::MainWindowFixture {
 protected:
  MainWindowRecoveryTest() {
    FDir.Write("aliases.ini", "[aliases]\r\nn0=/a {\r\nn1=echo a\r\nn2=}\r\n");
    FDir.Write("plain.txt", "line 1\r\nline 2\r\n");
    Open();
  }
  void Open() {
    OpenMainIni(kMainIni);
    FWindow->SetRecoveryDelays(50ms, 500ms);
  }
  TScriptNodeInfo Plain() const { return {FDir.Path("plain.txt"), true, "aliases"}; }
  // Under $XDG_STATE_HOME, which the fixture points into the scratch folder.
  std::string CopyPath() const {
    return TRecoveryStore(FDir.Path("state/zoltscript/recovery")).PathFor(Plain());
  }
  bool CopyExists() const { return std::filesystem::exists(CopyPath()); }
  void WaitForCopy() {
    ASSERT_TRUE(QTest::qWaitFor([this] { return CopyExists(); }, 5000));
  }
  // Types into plain.txt, a key for each character (any character, not only Latin-1 ones), and
  // leaves the window as a crash would, with the copy written.
  void TypeAndCrash(const QString& text) {
    Select(Node("Alias", "plain.txt"));
    for (const QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(FWindow->Buff(), &press);
    }
    WaitForCopy();
    FWindow.reset();
  }
};

TEST_F(MainWindowRecoveryTest, UnsavedEditsAreOfferedBackAsUnsavedEdits) {
  TypeAndCrash(QStringLiteral("\u00e9\u20ac|"));
  for (const std::string& folder :
       {FDir.Path("state/zoltscript"), FDir.Path("state/zoltscript/recovery")}) {
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
  }

  Open();
  FPrompts->Answers = {TPromptAnswer::Yes};
  Select(Node("Alias", "plain.txt"));
  ASSERT_EQ(FPrompts->Questions.size(), 1u);
  const QRegularExpression question(QRegularExpression::anchoredPattern(
      QRegularExpression::escape(
          QString::fromStdString("Unsaved edits of file " + FDir.Path("plain.txt") + " from ")) +
      "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d were found\\. Recover them\\?"));
  EXPECT_TRUE(question.match(FPrompts->Questions[0]).hasMatch())
      << FPrompts->Questions[0].toStdString();
  EXPECT_THAT(EditorLines(), ElementsAre("\xE9\x80|line 1", "line 2"));
  EXPECT_TRUE(FWindow->Buff()->Modified());
  EXPECT_TRUE(FWindow->SaveButton()->isEnabled());

  QTest::keyClick(FWindow->Buff(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_THAT(EditorLines(), ElementsAre("line 1", "line 2"));
  EXPECT_FALSE(FWindow->Buff()->Modified());
  EXPECT_FALSE(FWindow->SaveButton()->isEnabled());
}

TEST_F(MainWindowRecoveryTest, NoDeletesTheCopyAndClosingTheQuestionKeepsIt) {
  TypeAndCrash("x");
  Open();
  FPrompts->Answers = {TPromptAnswer::Cancel};
  Select(Node("Alias", "plain.txt"));
  EXPECT_THAT(EditorLines(), ElementsAre("line 1", "line 2"));
  EXPECT_TRUE(CopyExists());

  // Asked again when the script is opened again.
  QTest::keyClick(FWindow->Buff(), Qt::Key_W, Qt::ControlModifier);
  FPrompts->Answers = {TPromptAnswer::No};
  Select(Node("Alias", "plain.txt"));
  EXPECT_EQ(FPrompts->Questions.size(), 2u);
  EXPECT_THAT(EditorLines(), ElementsAre("line 1", "line 2"));
  EXPECT_FALSE(FWindow->Buff()->Modified());
  EXPECT_TRUE(QTest::qWaitFor([this] { return !CopyExists(); }, 5000));
}

TEST_F(MainWindowRecoveryTest, SavingOrDroppingTheEditsRemovesTheCopy) {
  struct Case {
    const char* name;
    std::function<void()> end;
  };
  const Case cases[] = {
      {"saved",
       [this] {
         FPrompts->Answers = {TPromptAnswer::Yes};
         FWindow->ConfirmAndSave();
       }},
      {"dropped on closing its tab",
       [this] {
         FPrompts->Answers = {TPromptAnswer::No};
         QTest::keyClick(FWindow->Buff(), Qt::Key_W, Qt::ControlModifier);
       }},
      {"undone", [this] { QTest::keyClick(FWindow->Buff(), Qt::Key_Z, Qt::ControlModifier); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    Select(Node("Alias", "plain.txt"));
    TypeInEditor("x");
    WaitForCopy();
    c.end();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !CopyExists(); }, 5000));
  }
}

TEST_F(MainWindowRecoveryTest, TypingThatGoesOnIsCopiedAtTheLatestAfterTheLongestDelay) {
  FWindow->SetRecoveryDelays(10s, 300ms);
  Select(Node("Alias", "plain.txt"));
  for (int key = 0; key < 40 && !CopyExists(); ++key) {
    TypeInEditor("x");
    QTest::qWait(25);
  }
  EXPECT_TRUE(CopyExists()) << "no copy while typing went on";
}

TEST_F(MainWindowRecoveryTest, ACopyThatCannotBeReadIsReportedAndKept) {
  TypeAndCrash("x");
  test::WriteBytes(CopyPath(), "zoltscript recovery copy 1\ncut short");
  Open();
  Select(Node("Alias", "plain.txt"));
  EXPECT_THAT(FPrompts->Errors,
              ElementsAre(QString::fromStdString("Cannot read the recovery copy " + CopyPath())));
  EXPECT_THAT(EditorLines(), ElementsAre("line 1", "line 2"));
  EXPECT_EQ(ReadBytes(CopyPath()), "zoltscript recovery copy 1\ncut short");
}

}  // namespace
}  // namespace zolt
