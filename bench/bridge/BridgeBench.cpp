// A reload through a warm bridge, from the editor's socket to the DDE server under Wine.
// run.sh starts our DDE test server under Wine and `zoltscript bridge`, then runs this with
// the service and the server's log: each iteration reloads a script as SAVE does and waits
// until the server has logged the poke.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/DdeClientConv.h"
#include "platform/Deadline.h"
#include "platform/UniqueFd.h"
#include "scripts/ClientLink.h"
#include "scripts/zoltscript_Classes.h"

namespace zolt {
namespace {

std::string gService;
std::string gServerLog;

// Follows the server's log as it grows, counting the pokes in it.
class ServerLog {
 public:
  explicit ServerLog(const std::string& path) : FFile(::open(path.c_str(), O_RDONLY)) {}

  // Waits until count pokes are logged; false when limit passes first.
  bool WaitForPokes(int count, std::chrono::milliseconds limit) {
    const TDeadline deadline(limit);
    while (ReadOn() < count) {
      if (deadline.Passed()) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
  }

  int ReadOn() {
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(FFile.get(), buffer, sizeof buffer)) > 0) {
      FUnread.append(buffer, static_cast<std::size_t>(got));
    }
    for (std::size_t end; (end = FUnread.find('\n')) != std::string::npos;) {
      if (FUnread.compare(0, 5, "POKE ") == 0) ++FPokes;
      FUnread.erase(0, end + 1);
    }
    return FPokes;
  }

 private:
  TUniqueFd FFile;
  std::string FUnread;
  int FPokes = 0;
};

void BM_WarmBridgeReload(benchmark::State& state) {
  ServerLog log(gServerLog);
  TDdeClientConv conversation;
  TScriptNodeInfo info;
  info.SectionName = "script";
  const auto reload = [&] {
    ReloadInClient(conversation, gService, "C:\\Zolt Client\\remote scripts.ini", info);
  };
  // The first command may still wait for Wine to start the bridge's Windows program.
  int pokes = log.ReadOn();
  reload();
  if (!log.WaitForPokes(++pokes, std::chrono::minutes(2))) {
    state.SkipWithError("the first reload did not reach the server");
    return;
  }
  double slowestMs = 0;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    reload();
    if (!log.WaitForPokes(++pokes, std::chrono::seconds(10))) {
      state.SkipWithError("a reload did not reach the server");
      return;
    }
    const std::chrono::duration<double, std::milli> took =
        std::chrono::steady_clock::now() - started;
    slowestMs = std::max(slowestMs, took.count());
  }
  state.counters["slowest_ms"] = slowestMs;
}
BENCHMARK(BM_WarmBridgeReload)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zolt

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc != 3) {
    std::fputs("usage: bench_bridge [benchmark options] SERVICE SERVER_LOG (see run.sh)\n", stderr);
    return 2;
  }
  zolt::gService = argv[1];
  zolt::gServerLog = argv[2];
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
