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
    if (got.Caption) all.Caption = got.Caption;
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
  TGrepThread thread({{b, true, "aliases"}, {a, false, "script"}}, "line 7$");
  const TGrepProgress result = RunToEnd(thread);
  EXPECT_EQ(result.Caption, "Searching for line 7$ in " + a + "..");
  ASSERT_EQ(result.Hits.size(), 2u);
  EXPECT_EQ(result.Hits[0].Info.ScriptFile, b);
  EXPECT_EQ(result.Hits[0].Info.CaretPos, (TBufferCoord{0, 2}));
  EXPECT_EQ(result.Hits[1].Info.SectionName, "script");
  EXPECT_EQ(result.Hits[1].Info.CaretPos, (TBufferCoord{0, 8}));
  EXPECT_EQ(result.Hits[1].Line, "line 7");
  EXPECT_EQ(thread.Failure(), std::nullopt);
}

TEST(GrepThread, StopsPromptlyAndProducesNothingAfterTheStop) {
  test::ScratchDir dir;
  std::string script = "[script]\n";
  for (int i = 0; i < 100000; ++i)
    script += "n" + std::to_string(i) + "=msg $chan hello\n";
  const std::string path = dir.Write("big.ini", script);
  std::vector<TScriptNodeInfo> scripts(20, TScriptNodeInfo{path, false, "script"});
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
  EXPECT_TRUE(thread.TakeProgress().Hits.empty());
}

}  // namespace
}  // namespace zolt
