// What recovery copies of unsaved edits cost the GUI thread while typing goes on in a script of
// 100,000 lines: keys typed 30 ms apart, each with everything the event loop does until the
// next one (repaint, timers, the slices of a copy), in the GUI thread's CPU time; and the
// longest single turn of the event loop, which is how long a keystroke can wait. Without
// copies, and with a copy every 300 ms (30 times as often as typing that never pauses gets
// one). The goal is under 2 ms per keystroke with copies being written.
#include <benchmark/benchmark.h>

#include <time.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <utility>

#include "app/F_Main.h"
#include "app/ScriptTree.h"
#include "editor/SynEdit.h"
#include "scripts/RecoveryStore.h"
#include "support/WindowBench.h"

namespace zolt {
namespace {

using namespace std::chrono_literals;

// A window editing a remote script of 100,000 typical lines, its copies under a scratch folder.
class TypingWindow {
 public:
  TypingWindow() {
    qputenv("XDG_STATE_HOME", (FDir.path() + "/state").toUtf8());
    std::ofstream script(Path("big.ini"), std::ios::binary);
    script << "[script]\r\n";
    for (int i = 0; i < 100000; ++i) {
      script << "n" << i << "="
             << (i % 10 == 0   ? "on 1:TEXT:*hello*:#lounge:{"
                 : i % 10 == 9 ? "}"
                               : "msg $chan Hello $nick, welcome to %room ; 12 /MSG")
             << "\r\n";
    }
    script.close();
    std::ofstream(Path("zolt.ini"), std::ios::binary)
        << "[rfiles]\r\nn0=u.ini\r\nn1=v.ini\r\nn2=big.ini\r\n";
    FWindow.show();
    FWindow.OpenMainIniFile(Path("zolt.ini"));
    FWindow.Tree()->setCurrentItem(FWindow.Tree()->NodesInTreeOrder()[4]);
    FWindow.Buff()->SetCaretXY({1, 50000});
    FWindow.Buff()->setFocus();
    QApplication::processEvents();
  }

  // One key as the user types it, then the event loop until the next key: the GUI thread's
  // CPU seconds in all, and in its longest turn.
  std::pair<double, double> Keystroke() {
    bool nextKey = false;
    QTimer::singleShot(30ms, [&nextKey] { nextKey = true; });
    double start = bench::ThreadCpuMilliseconds() / 1e3;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(FWindow.Buff(), &press);
    double total = bench::ThreadCpuMilliseconds() / 1e3 - start;
    double longest = total;
    while (!nextKey) {
      start = bench::ThreadCpuMilliseconds() / 1e3;
      QApplication::processEvents(QEventLoop::WaitForMoreEvents);
      const double turn = bench::ThreadCpuMilliseconds() / 1e3 - start;
      total += turn;
      longest = std::max(longest, turn);
    }
    return {total, longest};
  }
  TfrmMain& Window() { return FWindow; }

 private:
  std::string Path(const char* name) const { return (FDir.path() + "/" + name).toStdString(); }

  QTemporaryDir FDir;
  TfrmMain FWindow{std::make_unique<bench::TAnsweringPrompts>(), FDir.path().toStdString()};
};

TypingWindow& Typing() {
  return bench::KeptForTheRun<TypingWindow>();
}

void TypeKeys(benchmark::State& state, std::chrono::milliseconds copyEvery) {
  TypingWindow& typing = Typing();
  typing.Window().SetRecoveryDelays(1h, copyEvery);
  double longestTurn = 0;
  for (auto _ : state) {
    const auto [spent, longest] = typing.Keystroke();
    longestTurn = std::max(longestTurn, longest);
    state.SetIterationTime(spent);
  }
  state.counters["longest_turn_ms"] = longestTurn * 1000;
}

void BM_KeystrokeWithoutCopies(benchmark::State& state) {
  TypeKeys(state, 1h);
}
BENCHMARK(BM_KeystrokeWithoutCopies)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300);

void BM_KeystrokeWithCopiesBeingWritten(benchmark::State& state) {
  TypeKeys(state, 300ms);
}
BENCHMARK(BM_KeystrokeWithCopiesBeingWritten)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300);

// The GUI thread's whole share of one copy of the 100,000 lines (every slice), with the buffer of
// the copy before reused as the window does.
void BM_EncodingOneCopy(benchmark::State& state) {
  const TScriptLines& lines = Typing().Window().Buff()->Lines().Strings();
  const TScriptNodeInfo script{"/client/big.ini", false, "script"};
  TRecoveryEncoder encoder;
  std::string spare;
  for (auto _ : state) {
    encoder.Begin(script, 0, lines, std::move(spare));
    encoder.Continue(lines, std::chrono::steady_clock::duration::max());
    spare = encoder.Take();
  }
  state.counters["bytes"] = static_cast<double>(spare.size());
}
BENCHMARK(BM_EncodingOneCopy)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zolt

int main(int argc, char** argv) {
  return zolt::bench::RunWidgetBenchmarks(argc, argv);
}
