#include <sys/inotify.h>
#include <unistd.h>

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

// Whether a file was opened since the watch began, by anyone.
class OpenWatch {
 public:
  explicit OpenWatch(const std::string& path)
      : FFd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
        FWatch(::inotify_add_watch(FFd, path.c_str(), IN_OPEN)) {}
  ~OpenWatch() { ::close(FFd); }
  OpenWatch(const OpenWatch&) = delete;
  OpenWatch& operator=(const OpenWatch&) = delete;

  bool Valid() const { return FFd >= 0 && FWatch >= 0; }
  bool Opened() const {
    alignas(inotify_event) char events[4096];
    return ::read(FFd, events, sizeof events) > 0;
  }

 private:
  int FFd;
  int FWatch;
};

// A stop made while the worker walks the scripts ends its walk: it opens no script after the
// one it was in. Asked for from the worker's first report, the stop arrives at a known point.
TEST(GrepThread, AStopEndsTheWalkBeforeTheNextScript) {
  struct Row {
    const char* Name;
    bool Stop;
    bool NextScriptOpened;
  };
  const Row rows[] = {{"stopped in the first script", true, false}, {"not stopped", false, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    test::ScratchDir dir;
    const std::string first = dir.Write("first.ini", "[script]\nn0=hello\nn1=hello\n");
    const std::string next = dir.Write("next.txt", "hello\n");
    TGrepThread thread({{first, false, "script"}, {next, true, "aliases"}}, "hello");
    if (row.Stop) {
      QObject::connect(
          &thread, &TGrepThread::progressAvailable, &thread, [&thread] { thread.RequestStop(); },
          Qt::DirectConnection);
    }
    // The worker's end as ThreadSanitizer sees it (it cannot see into QThread::wait), so that
    // the next row's thread may reuse this one's memory.
    std::atomic<bool> ended{false};
    QObject::connect(
        &thread, &QThread::finished, &thread, [&ended] { ended.store(true); },
        Qt::DirectConnection);
    const OpenWatch watch(next);
    ASSERT_TRUE(watch.Valid());
    thread.start();
    ASSERT_TRUE(thread.wait(30000));
    ASSERT_TRUE(ended.load());
    EXPECT_EQ(thread.Failure(), std::nullopt);
    EXPECT_EQ(watch.Opened(), row.NextScriptOpened);
  }
}

}  // namespace
}  // namespace zolt
