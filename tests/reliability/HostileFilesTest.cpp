// Hostile files in the editor: a 1 MB line, NUL bytes, a folder or a FIFO where a script should
// be, a file it may not read and a main INI file that lists one script 10,000 times. The
// editor loads what it can, reports what it cannot and goes on; nothing hangs or crashes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <stdexcept>

#include "app/F_Main.h"
#include "app/ScriptTree.h"
#include "editor/SynEdit.h"
#include "grep/D_GrepResults.h"
#include "grep/ScriptSearch.h"
#include "platform/IniFile.h"
#include "scripts/ScriptCodec.h"
#include "support/ChildProcess.h"
#include "support/MainWindowFixture.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

// A string of the literal's bytes, NULs included.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

const std::string kMegabyteLine(1 << 20, 'x');

struct THostileScript {
  std::string_view Name;
  std::string_view FileName;
  std::string Bytes;               // the file's bytes, unless Make makes something else
  std::vector<std::string> Lines;  // what the editor shows, when the file loads
  // Why it cannot be read, as "Cannot open file %s: REASON" reports it; empty when it loads.
  std::string_view Failure = {};
  void (*Make)(const std::string& path) = nullptr;
};

void PrintTo(const THostileScript& script, std::ostream* out) {
  *out << script.Name;
}

const THostileScript kHostileScripts[] = {
    {"MegabyteLineIni",
     "huge.ini",
     "[aliases]\r\nn0=" + kMegabyteLine + "\r\nn1=echo after\r\n",
     {kMegabyteLine, "echo after"}},
    {"MegabyteLinePlain", "huge.txt", kMegabyteLine, {kMegabyteLine}},
    {"NulInIniValue",
     "nul.ini",
     Bytes("[aliases]\r\nn0=a\0b\r\nn1=echo c\r\n"),
     {Bytes("a\0b"), "echo c"}},
    {"NulInPlainText", "nul.txt", Bytes("echo a\r\nb\0c\r\necho d"), {"echo a", "b"}},
    {"FolderAsIni",
     "folder.ini",
     "",
     {},
     "Is a directory",
     [](const std::string& path) { ::mkdir(path.c_str(), 0755); }},
    {"FolderAsPlain",
     "folder.txt",
     "",
     {},
     "Is a directory",
     [](const std::string& path) { ::mkdir(path.c_str(), 0755); }},
    {"FifoAsIni",
     "fifo.ini",
     "",
     {},
     "Not a regular file",
     [](const std::string& path) { ::mkfifo(path.c_str(), 0600); }},
    {"FifoAsPlain",
     "fifo.txt",
     "",
     {},
     "Not a regular file",
     [](const std::string& path) { ::mkfifo(path.c_str(), 0600); }},
};

class HostileFilesTest : public test::MainWindowFixture {
 protected:
  QTreeWidgetItem* Group(int index) const { return FWindow->Tree()->topLevelItem(0)->child(index); }
};

class HostileScriptTest : public HostileFilesTest,
                          public testing::WithParamInterface<THostileScript> {};

TEST_P(HostileScriptTest, LoadsWhatItCanReportsTheRestAndGoesOn) {
  const THostileScript& script = GetParam();
  const std::string path = FDir.Path(script.FileName);
  if (script.Make) {
    script.Make(path);
  } else {
    FDir.Write(script.FileName, script.Bytes);
  }
  FDir.Write("ok.ini", "[aliases]\r\nn0=echo ok\r\n");
  OpenMainIni("[afiles]\nn0=" + std::string(script.FileName) + "\nn1=ok.ini\n");
  QTreeWidgetItem* hostile = Group(2)->child(0);

  FWindow->Tree()->setCurrentItem(hostile);
  if (!script.Failure.empty()) {
    ASSERT_EQ(FPrompts->Errors.size(), 1u);
    EXPECT_EQ(FPrompts->Errors[0].toStdString(),
              "Cannot open file " + path + ": " + std::string(script.Failure));
  } else {
    EXPECT_TRUE(FPrompts->Errors.empty());
    // Compared as a whole: a failure must not print a megabyte.
    EXPECT_TRUE(EditorLines() == script.Lines) << EditorLines().size() << " lines";
  }
  FWindow->Buff()->grab();  // paints the text as the screen would
  // The search reads the file as the editor does; ok.ini adds one hit.
  const auto echoLines =
      std::count_if(script.Lines.begin(), script.Lines.end(),
                    [](const std::string& line) { return line.starts_with("echo"); });
  SearchFor(QStringLiteral("echo"));
  EXPECT_EQ(ResultCount(), echoLines + 1);
  FWindow->GrepResults()->grab();

  // The window goes on: another script still loads.
  FWindow->Tree()->setCurrentItem(Group(2)->child(1));
  EXPECT_EQ(EditorLines(), std::vector<std::string>{"echo ok"});
}

INSTANTIATE_TEST_SUITE_P(EveryKind, HostileScriptTest, testing::ValuesIn(kHostileScripts),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(HostileFilesTest, AMainIniFileListingOneScript10000Times) {
  FDir.Write("same.ini", "[aliases]\r\nn0=echo hit\r\n");
  std::string mainIni = "[afiles]\n";
  for (int i = 0; i < 10000; ++i)
    mainIni += "n" + std::to_string(i) + "=same.ini\n";
  // The same key 10,000 times counts once.
  mainIni += "[rfiles]\n";
  for (int i = 0; i < 10000; ++i)
    mainIni += "n0=same.ini\n";
  OpenMainIni(mainIni);
  ASSERT_EQ(Group(2)->childCount(), 10000);
  ASSERT_EQ(Group(0)->childCount(), 1);

  SearchFor(QStringLiteral("hit"));
  EXPECT_EQ(ResultCount(), 10000);
  FWindow->Tree()->setCurrentItem(Group(2)->child(9999));
  EXPECT_EQ(EditorLines(), std::vector<std::string>{"echo hit"});
  EXPECT_TRUE(FWindow->close());
}

// Root reads every file: the reads happen in a child that has given root up.
TEST(UnreadableScript, IsReportedInThePlainLayoutAndEmptyInTheIniLayout) {
  test::ScratchDir dir;
  ::chmod(dir.Path("").c_str(), 0755);
  const std::string plain = dir.Write("secret.txt", "echo secret\r\n");
  const std::string ini = dir.Write("secret.ini", "[aliases]\r\nn0=echo secret\r\n");
  ::chmod(plain.c_str(), 0);
  ::chmod(ini.c_str(), 0);
  const std::string report = test::RunInChild([&]() -> std::string {
    if (::geteuid() == 0 && !test::DropRootPrivileges())
      return std::string(test::kSkipped) + "root privileges cannot be dropped";
    try {
      ReadPlainScript(plain);
      return "the plain script was read";
    } catch (const std::runtime_error& error) {
      if (error.what() != "Cannot open file " + plain + ": Permission denied") return error.what();
    }
    if (!ReadIniScript(TIniFile(ini), "aliases").empty()) return "the INI script was read";
    // The search finds nothing in either and says why.
    struct : TScriptSearchListener {
      void ScriptStarted(const TScriptEntry&) override {}
      void LineMatched(const TScriptEntry&, const TScriptHit&) override { ++hits; }
      void ProgressDot() override {}
      void ScriptUnreadable(const TScriptEntry&, int error) override {
        if (error == EACCES) ++unreadable;
      }
      int hits = 0;
      int unreadable = 0;
    } listener;
    const std::atomic<bool> stop{false};
    TScriptSearch({{"", {plain, true, "aliases"}}, {"", {ini, false, "aliases"}}}, "secret",
                  TCaseMode::Sensitive)
        .Run(stop, listener);
    if (listener.unreadable != 2) return "the search did not report both scripts";
    return listener.hits == 0 ? "" : "the search read a script";
  });
  if (report.starts_with(test::kSkipped)) GTEST_SKIP() << report;
  EXPECT_EQ(report, "");
}

}  // namespace
}  // namespace zolt
