#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include "grep/thread_Grep.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

// Drains the worker's outbox into one progress record until it ends.
TGrepProgress RunToEnd(TGrepThread& thread) {
  TGrepProgress all;
  const auto drain = [&] {
    TGrepProgress got = thread.TakeProgress();
    if (got.Caption) {
      all.Caption = got.Caption;
      all.Dots = got.Dots;
    }
    for (auto& hit : got.Hits)
      all.Hits.push_back(std::move(hit));
  };
  QObject::connect(&thread, &TGrepThread::progressAvailable, &thread, drain, Qt::QueuedConnection);
  thread.start();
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

TEST(GrepThread, StopsPromptlyAndKeepsWhatItFoundBeforeTheStop) {
  test::ScratchDir dir;
  std::string script = "[script]\n";
  for (int i = 0; i < 100000; ++i)
    script += "n" + std::to_string(i) + (i % 100 == 0 ? "=msg $chan hello\n" : "=msg $chan\n");
  const std::string path = dir.Write("big.ini", script);
  std::vector<TScriptEntry> scripts(20, TScriptEntry{"big.ini", {path, false, "script"}});
  TGrepThread thread(std::move(scripts), "hello");
  // Queued to this thread: a QSignalSpy would record the worker's signal in the worker.
  bool started = false;
  QObject::connect(
      &thread, &TGrepThread::progressAvailable, &thread, [&started] { started = true; },
      Qt::QueuedConnection);
  thread.start();
  ASSERT_TRUE(QTest::qWaitFor([&started] { return started; }, 5000));
  thread.RequestStop();
  EXPECT_TRUE(thread.wait(5000)) << "the worker checks the stop before every line";
  // Every hit found before the stop is there, in order, and nothing comes after it.
  const TGrepProgress kept = thread.TakeProgress();
  ASSERT_FALSE(kept.Hits.empty());
  for (std::size_t i = 0; i < kept.Hits.size(); ++i) {
    ASSERT_EQ(kept.Hits[i].Script, i / 1000);
    ASSERT_EQ(kept.Hits[i].Info.CaretPos.Line, static_cast<int>(i % 1000) * 100 + 1);
  }
  EXPECT_FALSE(thread.HasProgress());
}

}  // namespace
}  // namespace zolt
