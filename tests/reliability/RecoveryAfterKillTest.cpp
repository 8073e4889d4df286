// Unsaved edits survive a killed program, tested as it happens: a child process with the main
// window types into a script and is killed with SIGKILL once it has paused; a new window then
// offers the typed text back, byte for byte, and nothing stray is left beside the scripts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "scripts/RecoveryStore.h"
#include "support/MainWindowFixture.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

constexpr const char* kChildFolder = "ZOLT_KILLED_WINDOW_FOLDER";
constexpr std::string_view kMainIni = "[afiles]\nn0=aliases.txt\n";
constexpr std::string_view kScript = "line 1\r\nline 2\r\n";

std::set<std::string> Listing(const std::string& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

// The child's part, run by the test below in a process of its own: a window types into the
// script and waits to be killed.
TEST(RecoveryAfterKill, ChildTypesAndWaits) {
  const char* folder = std::getenv(kChildFolder);
  if (folder == nullptr) GTEST_SKIP() << "the child of ANewWindowOffersTheTypedTextBack";
  TfrmMain window(std::make_unique<test::ScriptedPrompts>(), std::string(folder));
  window.OpenMainIniFile(std::string(folder) + "/zolt.ini");
  window.Tree()->setCurrentItem(window.Tree()->topLevelItem(0)->child(2)->child(0));
  window.Buff()->setFocus();
  for (const QChar c : QStringLiteral("h\u00e9llo \u20acuro")) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(window.Buff(), &press);
  }
  QTest::keyClick(window.Buff(), Qt::Key_Return);
  for (const QChar c : QStringLiteral("second \u00bd")) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(window.Buff(), &press);
  }
  QTest::qWait(60000);
  ADD_FAILURE() << "the child was not killed";
}

class RecoveryAfterKillTest : public test::MainWindowFixture {};

TEST_F(RecoveryAfterKillTest, ANewWindowOffersTheTypedTextBack) {
  ASSERT_TRUE(fs::create_directory(FDir.Path("client")));
  FDir.Write("client/zolt.ini", kMainIni);
  const std::string script = FDir.Write("client/aliases.txt", kScript);
  const std::string copy =
      TRecoveryStore(FDir.Path("state/zoltscript/recovery")).PathFor({script, true, "aliases"});

  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(kChildFolder, QString::fromStdString(FDir.Path("client")));
  environment.insert("XDG_STATE_HOME", QString::fromStdString(FDir.Path("state")));
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::ForwardedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {"--gtest_filter=RecoveryAfterKill.ChildTypesAndWaits"});
  ASSERT_TRUE(child.waitForStarted());
  // The copy is written once typing has paused for a moment.
  const bool copied = QTest::qWaitFor([&] { return fs::exists(copy); }, 30000);
  child.kill();  // SIGKILL
  child.waitForFinished();
  ASSERT_TRUE(copied) << "the child wrote no recovery copy";
  EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

  EXPECT_EQ(test::ReadBytes(script), kScript);
  EXPECT_THAT(Listing(FDir.Path("client")), ElementsAre("aliases.txt", "zolt.ini"));
  EXPECT_THAT(Listing(FDir.Path("state/zoltscript/recovery")),
              ElementsAre(fs::path(copy).filename().string()));

  OpenMainIni("[afiles]\nn0=client/aliases.txt\n");
  FPrompts->Answers = {TPromptAnswer::Yes};
  Select(Node("Alias", "client/aliases.txt"));
  ASSERT_EQ(FPrompts->Questions.size(), 1u);
  EXPECT_THAT(FPrompts->Questions[0].toStdString(), testing::StartsWith("Unsaved edits of "));
  EXPECT_THAT(EditorLines(), ElementsAre("h\xE9llo \x80uro", "second \xBDline 1", "line 2"));
  EXPECT_TRUE(FWindow->Buff()->Modified());
}

}  // namespace
}  // namespace zolt
