// The search thread against the GUI thread and against saves: halting when the window closes
// and when another main INI file opens, a new search while one runs, and saving a script that
// the search is reading. Also built with ThreadSanitizer, where any race fails the test.
#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "app/F_Main.h"
#include "app/ScriptTree.h"
#include "editor/SynEdit.h"
#include "grep/D_GrepResults.h"
#include "grep/thread_Grep.h"
#include "platform/IniFile.h"
#include "scripts/ScriptCodec.h"
#include "support/MainWindowFixture.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

// One big script listed many times keeps a search busy long enough to act while it runs. Of
// every hundred lines one says "bye", one "hello", the rest match neither.
constexpr int kScriptLines = 20000;
constexpr int kListings = 100;
constexpr int kEvery = 100;
constexpr int kHitsPerListing = kScriptLines / kEvery;

TScriptLines BigScript(int lineCount, std::string_view extra = {}) {
  TScriptLines lines;
  for (int i = 0; i < lineCount; ++i) {
    const char* text = i % kEvery == 0 ? "msg bye " : i % kEvery == 1 ? "msg hello " : "echo ";
    lines.push_back(text + std::to_string(i) + std::string(extra));
  }
  return lines;
}

void SaveScript(const std::string& path, const TScriptLines& lines) {
  TIniFile ini(path);
  WriteIniScript(ini, "aliases", lines);
}

// The hits of one search, cut where the line numbers start again: one run per script searched.
std::vector<std::vector<TGrepHit>> RunsPerScript(const std::vector<TGrepHit>& hits) {
  std::vector<std::vector<TGrepHit>> runs;
  for (const TGrepHit& hit : hits) {
    if (runs.empty() || hit.Info.CaretPos.Line <= runs.back().back().Info.CaretPos.Line)
      runs.emplace_back();
    runs.back().push_back(hit);
  }
  return runs;
}

class GrepConcurrencyTest : public test::MainWindowFixture {
 protected:
  GrepConcurrencyTest() {
    SaveScript(FDir.Path("big.ini"), BigScript(kScriptLines));
    std::string mainIni = "[afiles]\n";
    for (int i = 0; i < kListings; ++i)
      mainIni += "n" + std::to_string(i) + "=big.ini\n";
    FDir.Write("small.ini", "[aliases]\r\nn0=echo hello small\r\n");
    FDir.Write("other.ini", "[afiles]\nn0=small.ini\n");
    OpenMainIni(mainIni);
  }

  // Waits until the worker reports from its first script, and makes sure it is still busy.
  void WaitUntilSearching(const QString& term) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return Caption().startsWith("Searching for " + term); }));
    ASSERT_NE(FWindow->GrepThread(), nullptr) << "the search ended before the test could act";
  }
  // Nothing more arrives from a halted search.
  void ExpectNoMoreResults() {
    const int count = ResultCount();
    const QString caption = Caption();
    QTest::qWait(200);
    EXPECT_EQ(ResultCount(), count);
    EXPECT_EQ(Caption(), caption);
  }
  // What a halted search lists is everything it found up to the halt, without a gap: the
  // "hello" lines of the first listings in order.
  void ExpectTheFirstHelloHits() {
    for (int i = 0; i < ResultCount(); ++i) {
      const int line = i % kHitsPerListing * kEvery + 2;
      ASSERT_EQ(Results()->Lines().Get(i), "msg hello " + std::to_string(line - 1)) << i;
    }
  }
  QString Caption() const { return FWindow->GrepResults()->windowTitle(); }
  QTreeWidgetItem* Aliases() const { return FWindow->Tree()->topLevelItem(0)->child(2); }
};

TEST_F(GrepConcurrencyTest, ClosingTheWindowHaltsTheSearchMidway) {
  StartSearch(QStringLiteral("hello"));
  WaitUntilSearching(QStringLiteral("hello"));
  EXPECT_TRUE(FWindow->close());
  EXPECT_EQ(FWindow->GrepThread(), nullptr);
  ExpectTheFirstHelloHits();
  ExpectNoMoreResults();
  FWindow.reset();
}

TEST_F(GrepConcurrencyTest, OpeningAnotherMainIniFileHaltsTheSearchMidway) {
  StartSearch(QStringLiteral("hello"));
  WaitUntilSearching(QStringLiteral("hello"));
  FWindow->OpenMainIniFile(FDir.Path("other.ini"));
  EXPECT_EQ(FWindow->GrepThread(), nullptr);
  ExpectTheFirstHelloHits();
  ExpectNoMoreResults();
  ASSERT_EQ(Aliases()->childCount(), 1);

  StartSearch(QStringLiteral("hello"));
  WaitForTheSearch();
  ASSERT_EQ(ResultCount(), 1);
  EXPECT_EQ(Results()->Lines().Get(0), "echo hello small");
}

TEST_F(GrepConcurrencyTest, ANewSearchReplacesTheRunningOne) {
  StartSearch(QStringLiteral("hello"));
  WaitUntilSearching(QStringLiteral("hello"));
  StartSearch(QStringLiteral("bye"));
  WaitForTheSearch();
  ASSERT_EQ(ResultCount(), kListings * kHitsPerListing);
  for (int i = 0; i < ResultCount(); ++i)
    ASSERT_TRUE(Results()->Lines().Get(i).starts_with("msg bye ")) << Results()->Lines().Get(i);
}

TEST_F(GrepConcurrencyTest, SavingAScriptWhileTheSearchReadsIt) {
  FWindow->Tree()->setCurrentItem(Aliases()->child(0));
  StartSearch(QStringLiteral("hello"));
  WaitUntilSearching(QStringLiteral("hello"));
  FWindow->Buff()->setFocus();
  FWindow->Buff()->SetCaretXY({1, 2});
  QTest::keyClicks(FWindow->Buff(), QStringLiteral("x"));
  FPrompts->Answers = {TPromptAnswer::Yes};
  FWindow->ConfirmAndSave();
  EXPECT_TRUE(FPrompts->Errors.empty());
  WaitForTheSearch();

  EXPECT_EQ(TIniFile(FDir.Path("big.ini")).ReadScriptLine("aliases", "n1"), "xmsg hello 1");
  // Each listing was read wholly before or wholly after the save.
  std::vector<TGrepHit> hits;
  for (int i = 0; i < ResultCount(); ++i) {
    TGrepHit hit;
    hit.Info = *std::static_pointer_cast<TGrepInfo>(Results()->Lines().Objects(i));
    hit.Line = Results()->Lines().Get(i);
    hits.push_back(hit);
  }
  const auto runs = RunsPerScript(hits);
  ASSERT_EQ(runs.size(), static_cast<std::size_t>(kListings));
  for (const auto& run : runs) {
    ASSERT_EQ(run.size(), static_cast<std::size_t>(kHitsPerListing));
    EXPECT_TRUE(run[0].Line == "msg hello 1" || run[0].Line == "xmsg hello 1") << run[0].Line;
    EXPECT_EQ(run[1].Line, "msg hello 101");
  }
}

// Without the window: the test thread saves the script over and over while the worker reads
// it; every listing must show one whole version, told apart by its length.
TEST(GrepThreadAgainstSaves, EveryScriptIsReadWhollyBeforeOrAfterASave) {
  test::ScratchDir dir;
  const std::string path = dir.Path("big.ini");
  const TScriptLines longer = BigScript(kScriptLines);
  const TScriptLines shorter = BigScript(kScriptLines / 2, " short");
  SaveScript(path, longer);
  // Many listings, so that the search on every core outlasts a few saves.
  constexpr int kManyListings = 10 * kListings;
  TGrepThread thread(
      std::vector<TScriptEntry>(kManyListings, {"big.ini", {path, false, "aliases"}}), "hello");
  std::vector<TGrepHit> hits;
  const auto collect = [&] {
    for (TGrepHit& hit : thread.TakeProgress().Hits)
      hits.push_back(std::move(hit));
  };
  thread.start();
  int saves = 0;
  while (!thread.isFinished()) {
    SaveScript(path, ++saves % 2 ? shorter : longer);
    collect();
  }
  thread.wait();
  collect();

  EXPECT_GT(saves, 1);
  EXPECT_EQ(thread.Failure(), std::nullopt);
  const auto runs = RunsPerScript(hits);
  ASSERT_EQ(runs.size(), static_cast<std::size_t>(kManyListings));
  const std::size_t longRun = kHitsPerListing;
  for (const auto& run : runs) {
    const bool isShort = run.back().Line.ends_with(" short");
    ASSERT_EQ(run.size(), isShort ? longRun / 2 : longRun);
    for (const TGrepHit& hit : run)
      ASSERT_EQ(hit.Line.ends_with(" short"), isShort) << hit.Line;
  }
}

}  // namespace
}  // namespace zolt
