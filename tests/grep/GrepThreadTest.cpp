/*
 * Runs TGrepThread over scratch scripts and checks what it hands back: hits in list order with
 * their script index, line and match span, plus the latest caption and no failure. Results reach
 * the test only through TakeProgress, which the progressAvailable signal announces. RunToEnd
 * queues each drain onto the test's thread and pumps events until the worker ends. The last test
 * instead calls RequestStop on the worker's own thread at its first report.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>

#include "grep/thread_Grep.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

// Drains the worker's outbox into one progress record until it ends.
TGrepProgress RunToEnd(TGrepThread& thread) {
  TGrepProgress all;
  // Each take's hits are appended in arrival order. The caption and its dots are replaced only
  // when a take carries a caption, so the latest one wins.
  const auto drain = [&] {
    TGrepProgress got = thread.TakeProgress();
    if (got.Caption) {
      all.Caption = got.Caption;
      all.Dots = got.Dots;
    }
    for (auto& hit : got.Hits)
      all.Hits.push_back(std::move(hit));
  };
  // The receiver is the thread object, which lives on the test's thread, so each queued drain runs
  // there inside processEvents.
  QObject::connect(&thread, &TGrepThread::progressAvailable, &thread, drain, Qt::QueuedConnection);
  thread.start();
  // Polls every 5 ms and pumps events so drains run while the worker is busy. After the worker
  // ends, one more pump delivers signals still queued, and a direct drain takes anything left
  // unannounced.
  while (!thread.wait(5))
    QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  drain();
  return all;
}

TEST(GrepThread, ReportsHitsWithTheirLineAndTheCaptionWithItsDots) {
  test::ScratchDir dir;
  std::string script = "[script]\n";
  for (int i = 0; i < 120; ++i)
    script += "n" + std::to_string(i) + "=line " + std::to_string(i) + "\n";
  const std::string a = dir.Write("a.ini", script);
  const std::string b = dir.Write("b.txt", "alpha\nline 7\n");
  TGrepThread thread({{"b.txt", {b, true, "aliases"}}, {"Remote a", {a, false, "script"}}}, "e 7$");
  const TGrepProgress result = RunToEnd(thread);
  EXPECT_EQ(result.Caption, "Searching for e 7$ in " + a);
  EXPECT_EQ(result.Dots, 2);
  ASSERT_EQ(result.Hits.size(), 2u);
  EXPECT_EQ(result.Hits[0].Info.ScriptFile, b);
  EXPECT_EQ(result.Hits[0].Info.CaretPos, (TBufferCoord{0, 2}));
  EXPECT_EQ(result.Hits[0].ScriptText, "b.txt");
  EXPECT_EQ(result.Hits[0].Script, 0u);
  EXPECT_EQ(result.Hits[1].Info.SectionName, "script");
  EXPECT_EQ(result.Hits[1].Info.CaretPos, (TBufferCoord{0, 8}));
  EXPECT_EQ(result.Hits[1].Line, "line 7");
  EXPECT_EQ(result.Hits[1].ScriptText, "Remote a");
  EXPECT_EQ(result.Hits[1].Script, 1u);
  EXPECT_EQ(result.Hits[1].MatchStart, 3);
  EXPECT_EQ(result.Hits[1].MatchLength, 3);
  EXPECT_EQ(thread.Failure(), std::nullopt);
}

// The window's term is characters: found in each file's encoding, each hit telling it.
TEST(GrepThread, SearchesATermOfCharactersInEachFilesEncoding) {
  test::ScratchDir dir;
  const std::string ansi = dir.Write("a.txt", "caf\xE9\n");
  const std::string utf8 = dir.Write("u.txt", "caf\xC3\xA9 \xC2\xA9\n");
  // In the ANSI file "fé" is found as f plus the one byte 0xE9, so the match is 2 bytes. In the
  // UTF-8 file it is 3 bytes, starting at byte 2.
  TGrepThread thread({{"a.txt", {ansi, true, "aliases"}}, {"u.txt", {utf8, true, "aliases"}}},
                     TSearchTerm::Characters("f\u00e9"));
  const TGrepProgress result = RunToEnd(thread);
  EXPECT_EQ(result.Caption, "Searching for f\u00e9 in " + utf8);
  ASSERT_EQ(result.Hits.size(), 2u);
  EXPECT_EQ(result.Hits[0].Encoding, TTextEncoding::Ansi);
  EXPECT_EQ(result.Hits[0].MatchLength, 2);
  EXPECT_EQ(result.Hits[1].Encoding, TTextEncoding::Utf8);
  EXPECT_EQ(result.Hits[1].Line, "caf\xC3\xA9 \xC2\xA9");
  EXPECT_EQ(result.Hits[1].MatchStart, 2);
  EXPECT_EQ(result.Hits[1].MatchLength, 3);
}

// A stop asked for at the worker's first report ends the walk there: the results handed over
// are the start of the full list, in order, and far from all of it.
TEST(GrepThread, AStopEndsTheWalkAndKeepsWhatWasFoundBeforeIt) {
  test::ScratchDir dir;
  std::string script = "[script]\n";
  for (int i = 0; i < 100000; ++i)
    script += "n" + std::to_string(i) + (i % 100 == 0 ? "=msg $chan hello\n" : "=msg $chan\n");
  const std::string path = dir.Write("big.ini", script);
  constexpr std::size_t kScripts = 20;
  constexpr std::size_t kHitsPerScript = 1000;
  std::vector<TScriptEntry> scripts(kScripts, TScriptEntry{"big.ini", {path, false, "script"}});
  TGrepThread thread(std::move(scripts), "hello");
  // A direct connection runs RequestStop on the worker's thread while it makes its first report.
  QObject::connect(
      &thread, &TGrepThread::progressAvailable, &thread, [&thread] { thread.RequestStop(); },
      Qt::DirectConnection);
  // The worker's end as ThreadSanitizer sees it (it cannot see into QThread::wait).
  std::atomic<bool> ended{false};
  QObject::connect(
      &thread, &QThread::finished, &thread, [&ended] { ended.store(true); }, Qt::DirectConnection);
  thread.start();
  ASSERT_TRUE(thread.wait(30000));
  ASSERT_TRUE(ended.load());
  const TGrepProgress kept = thread.TakeProgress();
  // Hit i must belong to script i / 1000 and sit on line (i % 1000) * 100 + 1, so the kept hits
  // are an unbroken prefix of the full list.
  EXPECT_LT(kept.Hits.size(), 2 * kHitsPerScript) << "the walk went on after the stop";
  for (std::size_t i = 0; i < kept.Hits.size(); ++i) {
    ASSERT_EQ(kept.Hits[i].Script, i / kHitsPerScript);
    ASSERT_EQ(kept.Hits[i].Info.CaretPos.Line, static_cast<int>(i % kHitsPerScript) * 100 + 1);
  }
  // TakeProgress emptied the outbox, and a stop is no failure.
  EXPECT_FALSE(thread.HasProgress());
  EXPECT_EQ(thread.Failure(), std::nullopt);
}

}  // namespace
}  // namespace zolt
