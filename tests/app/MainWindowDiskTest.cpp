// The selected script against its file: changes that someone else makes on disk are loaded
// when nothing is unsaved, and never overwritten or lost unasked when something is.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <functional>

#include "dialogs/D_DiskVersion.h"
#include "platform/IniFile.h"
#include "scripts/ScriptCodec.h"
#include "support/MainWindowFixture.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

using test::ReadBytes;
using testing::ElementsAre;
using testing::HasSubstr;

// Edits go to [aliases], while [other] is the section another writer changes. A save of [aliases]
// must carry [other] through unchanged.
constexpr std::string_view kAliases =
    "[other]\r\nk=v\r\n\r\n[aliases]\r\nn0=/a {\r\nn1=echo a\r\nn2=}\r\n";

class MainWindowDiskTest : public test::MainWindowFixture {
 protected:
  MainWindowDiskTest() {
    FDir.Write("aliases.ini", kAliases);
    FDir.Write("plain.txt", "line 1\r\nline 2\r\nline 3\r\nline 4\r\n");
    // Both files are listed under [afiles], so the tests reach them as Node("Alias", ...).
    OpenMainIni("[afiles]\nn0=aliases.ini\nn1=plain.txt\n");
  }

  // Replaced as the client replaces its files: a new file renamed over the old one.
  void ReplaceOnDisk(const std::string& name, std::string_view bytes) {
    // Writing under another name and renaming it over the old file replaces the directory entry. A
    // watcher that tracked only the old file would miss every later change.
    const std::string temporary = FDir.Write("new-" + name, bytes);
    std::filesystem::rename(temporary, FDir.Path(name));
  }
  void WaitForStatus(const std::string& text) {
    // The change on disk reaches the window asynchronously, so the status is polled for up to five
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return FWindow->StatusText().toStdString() == text; }, 5000))
        << "status: " << FWindow->StatusText().toStdString() << "\nexpected: " << text;
  }
  // This is the status shown when a section with unsaved edits changes on disk. FDir.Path gives
  // the full path the window prints.
  std::string ChangedStatus(const std::string& section, const std::string& file) const {
    return "Section " + section + " in file " + FDir.Path(file) +
           " was changed on disk; SAVE asks before overwriting it";
  }
  QString ConflictQuestion(const std::string& section, const std::string& file) const {
    return QString::fromStdString("Section " + section + " in file " + FDir.Path(file) +
                                  " was changed on disk since it was loaded. Overwrite it with "
                                  "your edits?");
  }
};

TEST_F(MainWindowDiskTest, AScriptChangedOnDiskIsLoadedAgainWhenNothingIsUnsaved) {
  struct Case {
    const char* name;
    std::function<void(std::string_view bytes)> change;
  };
  const Case cases[] = {
      {"written in place", [this](std::string_view bytes) { FDir.Write("plain.txt", bytes); }},
      {"replaced", [this](std::string_view bytes) { ReplaceOnDisk("plain.txt", bytes); }},
  };
  Select(Node("Alias", "plain.txt"));
  FWindow->Buff()->SetCaretXY({3, 3});
  int round = 0;
  // Twice each, and in turn: a replaced file must stay watched.
  for (int pass = 0; pass < 2; ++pass) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // Each change gets its own number, "changed 1" to "changed 4", so every wait needs a fresh
      // reload.
      const std::string changed = "changed " + std::to_string(++round);
      c.change("line 1\r\n" + changed + "\r\nline 3\r\nline 4\r\n");
      ASSERT_TRUE(QTest::qWaitFor([&] { return EditorLines()[1] == changed; }, 5000));
      EXPECT_EQ(FWindow->Buff()->CaretXY(), (TBufferCoord{3, 3}));
      EXPECT_FALSE(FWindow->Buff()->Modified());
      EXPECT_FALSE(FWindow->SaveButton()->isEnabled());
      // A plain script is a file of its own: no section is named.
      EXPECT_EQ(FWindow->StatusText().toStdString(),
                "Reloaded file " + FDir.Path("plain.txt") + ": it was changed on disk");
    }
  }
  // Nothing was ever unsaved, so no reload asked a question.
  EXPECT_TRUE(FPrompts->Questions.empty());
}

TEST_F(MainWindowDiskTest, AChangeToAnotherSectionIsNoConflictAndSurvivesTheSave) {
  Select(Node("Alias", "aliases.ini"));
  TypeInEditor("; ");
  ReplaceOnDisk("aliases.ini",
                "[other]\r\nk=changed\r\n\r\n[aliases]\r\nn0=/a {\r\nn1=echo a\r\nn2=}\r\n");
  // Only [other] changed, so no status change is expected and a fixed wait is used. The status
  // still names the section being edited.
  QTest::qWait(500);
  EXPECT_THAT(FWindow->StatusText().toStdString(), HasSubstr("Editing section aliases"));
  FPrompts->Answers = {TPromptAnswer::Yes};
  FWindow->ConfirmAndSave();
  EXPECT_THAT(FPrompts->Questions, ElementsAre("The source has been modified, save?"));
  EXPECT_EQ(ReadBytes(FDir.Path("aliases.ini")),
            "[other]\r\nk=changed\r\n\r\n[aliases]\r\nn0=; /a {\r\nn1=  echo a\r\nn2=  }\r\n");
}

TEST_F(MainWindowDiskTest, SavingOverAChangeOnDiskAsksAndNoAnswerLosesEitherSide) {
  Select(Node("Alias", "aliases.ini"));
  TypeInEditor("; ");
  const std::string theirs =
      "[other]\r\nk=v\r\n\r\n[aliases]\r\nn0=/a {\r\nn1=echo theirs\r\nn2=}\r\n";
  ReplaceOnDisk("aliases.ini", theirs);
  // The editor holds unsaved edits, so the change is only reported and the edits stay on screen.
  WaitForStatus(ChangedStatus("aliases", "aliases.ini"));
  EXPECT_THAT(EditorLines(), ElementsAre("; /a {", "  echo a", "  }"))
      << "never reloaded over edits";

  // Each save uses one Yes for the "save?" question and one conflict answer: Cancel first, then
  // ShowDiskVersion.
  FPrompts->Answers = {TPromptAnswer::Yes, TPromptAnswer::Yes};
  FPrompts->ConflictAnswers = {TDiskConflictAnswer::Cancel, TDiskConflictAnswer::ShowDiskVersion};
  FWindow->ConfirmAndSave();
  FWindow->ConfirmAndSave();
  // Questions[1] follows the first save's "save?" question.
  EXPECT_EQ(FPrompts->Questions[1].toStdString(),
            ConflictQuestion("aliases", "aliases.ini").toStdString());
  // Neither Cancel nor ShowDiskVersion writes, so the file keeps the other writer's bytes.
  EXPECT_EQ(ReadBytes(FDir.Path("aliases.ini")), theirs);
  EXPECT_TRUE(FWindow->Buff()->Modified());
  EXPECT_TRUE(FWindow->SaveButton()->isEnabled());
  auto* diskVersion = FWindow->findChild<TdlgDiskVersion*>();
  ASSERT_NE(diskVersion, nullptr);
  EXPECT_TRUE(diskVersion->isVisible());
  EXPECT_TRUE(diskVersion->Text()->isReadOnly());
  EXPECT_EQ(diskVersion->Text()->toPlainText(), "/a {\n  echo theirs\n  }");
  EXPECT_THAT(diskVersion->MarkedLines(), ElementsAre(0, 1));

  FPrompts->Answers = {TPromptAnswer::Yes};
  // The third save overwrites, and the file then holds exactly the edits.
  FPrompts->ConflictAnswers = {TDiskConflictAnswer::Overwrite};
  FWindow->ConfirmAndSave();
  EXPECT_EQ(ReadBytes(FDir.Path("aliases.ini")),
            "[other]\r\nk=v\r\n\r\n[aliases]\r\nn0=; /a {\r\nn1=  echo a\r\nn2=  }\r\n");
  EXPECT_FALSE(FWindow->Buff()->Modified());
}

TEST_F(MainWindowDiskTest, EverySavePathAsksAboutAChangeOnDisk) {
  struct Case {
    const char* name;
    std::function<void()> save;
  };
  const Case cases[] = {
      {"SAVE", [this] { FWindow->SaveButton()->click(); }},
      {"closing its tab",
       [this] { QTest::keyClick(FWindow->Buff(), Qt::Key_W, Qt::ControlModifier); }},
      {"closing the window", [this] { EXPECT_FALSE(FWindow->close()); }},
      {"opening a main INI file", [this] { FWindow->OpenMainIniFile(FDir.Path("zolt.ini")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts over: the file is rewritten and the main INI is reopened, so the script is
    // loaded fresh.
    FDir.Write("plain.txt", "line 1\r\n");
    OpenMainIni("[afiles]\nn0=aliases.ini\nn1=plain.txt\n");
    QTreeWidgetItem* script = Node("Alias", "plain.txt");
    Select(script);
    TypeInEditor("mine ");
    // The other writer changes the file in place, behind the unsaved "mine ".
    FDir.Write("plain.txt", "theirs\r\n");
    FPrompts->Answers = {TPromptAnswer::Yes};
    // Yes answers the save question, and SaveAll answers the save-all question that the close
    // paths ask.
    FPrompts->SaveAllAnswers = {TSaveAllAnswer::SaveAll};
    c.save();
    EXPECT_EQ(FPrompts->Questions.back().toStdString(),
              "File " + FDir.Path("plain.txt") +
                  " was changed on disk since it was loaded. Overwrite it with your edits?");
    // The question is declined, so the file keeps "theirs", and the script stays selected with its
    // edit.
    EXPECT_EQ(ReadBytes(FDir.Path("plain.txt")), "theirs\r\n");
    EXPECT_EQ(Current(), script);
    EXPECT_EQ(EditorLines()[0], "mine line 1");
    EXPECT_TRUE(FWindow->Buff()->Modified());
  }
}

TEST_F(MainWindowDiskTest, ADeletedFileIsReportedAndSaveWritesItAgain) {
  Select(Node("Alias", "plain.txt"));
  std::filesystem::remove(FDir.Path("plain.txt"));
  // The deleted file is reported, but its lines stay in the editor and SAVE stays enabled.
  WaitForStatus("File " + FDir.Path("plain.txt") +
                " was deleted or cannot be read; SAVE writes it again");
  EXPECT_THAT(EditorLines(), ElementsAre("line 1", "line 2", "line 3", "line 4"));
  EXPECT_TRUE(FWindow->SaveButton()->isEnabled());
  FPrompts->Answers = {TPromptAnswer::Yes};
  FWindow->SaveButton()->click();
  EXPECT_EQ(ReadBytes(FDir.Path("plain.txt")), "line 1\r\nline 2\r\nline 3\r\nline 4\r\n");
  EXPECT_FALSE(FWindow->SaveButton()->isEnabled());
  // Made again, the file is watched again.
  FDir.Write("plain.txt", "again\r\n");
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return EditorLines() == std::vector<std::string>{"again"}; }, 5000));
}

// The window and the command line are both our writers: while a put rewrites one section of
// the file, a SAVE of another section waits for it instead of dropping what it wrote.
TEST_F(MainWindowDiskTest, ASaveWhileAPutRunsKeepsBothSections) {
  Select(Node("Alias", "aliases.ini"));
  const std::string ini = FDir.Path("aliases.ini");
  const std::string input = FDir.Write("put.txt", "echo put\n");
  // Twenty rounds give the put and the save many chances to overlap.
  for (int round = 0; round < 20; ++round) {
    const std::string section = "put" + std::to_string(round);
    const pid_t put = ::fork();
    // The child reads put.txt as stdin and runs the executable from ZOLT_EXE. If exec fails it
    // exits with 127, which the status check catches.
    if (put == 0) {
      ::dup2(::open(input.c_str(), O_RDONLY), 0);
      ::execl(std::getenv("ZOLT_EXE"), "zoltscript", "put", ini.c_str(), section.c_str(), nullptr);
      ::_exit(127);
    }
    // Each round adds one more x to the first line: round 0 gives "x/a {", and round 2 gives
    // "xxx/a {".
    TypeInEditor("x");
    FPrompts->Answers = {TPromptAnswer::Yes};
    FWindow->ConfirmAndSave();
    int status = 0;
    ::waitpid(put, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The file is read back once both writers are done. Both the put's section and the saved
    // [aliases] must be in it.
    const TIniFile saved(ini);
    ASSERT_THAT(ReadIniScript(saved, section), ElementsAre("echo put")) << "round " << round;
    ASSERT_EQ(ReadIniScript(saved, "aliases")[0], std::string(round + 1, 'x') + "/a {")
        << "round " << round;
  }
}

}  // namespace
}  // namespace zolt
