// The main window on large inputs, offscreen: building the tree, loading a 100,000-line
// INI-layout script until it is painted highlighted, saving a 200,000-line one, re-colouring after
// an attribute change, and the reload poke against a socket nobody listens on.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <cstring>

#include "app/F_Main.h"
#include "app/ScriptTree.h"
#include "editor/SynEdit.h"
#include "grep/D_GrepResults.h"
#include "grep/thread_Grep.h"
#include "highlighter/SynIrc.h"
#include "platform/DdeClientConv.h"
#include "platform/DdeLocalLink.h"
#include "scripts/ClientLink.h"
#include "scripts/zoltscript_Classes.h"
#include "support/ScratchFiles.h"
#include "support/WindowBench.h"

namespace zolt {
namespace {

using bench::ScratchDir;
using bench::WriteScratchFile;

std::string MainIniWithEntries(int perList) {
  std::string bytes;
  for (const char* section : {"afiles", "pfiles", "rfiles"}) {
    bytes.append("[").append(section).append("]\r\n");
    for (int i = 0; i < perList; ++i) {
      bytes.append("n").append(std::to_string(i)).append("=scripts\\s");
      bytes.append(std::to_string(i)).append(".ini\r\n");
    }
  }
  return WriteScratchFile("big-zolt.ini", bytes);
}

// A window listing remote scripts of 100,000 and 200,000 typical lines beside small ones.
struct LargeScriptWindow {
  LargeScriptWindow() {
    WriteScratchFile("big.ini", bench::TypicalIniScript(100000));
    WriteScratchFile("huge.ini", bench::TypicalIniScript(200000));
    window.resize(800, 600);
    window.show();
    QApplication::processEvents();
    window.OpenMainIniFile(WriteScratchFile(
        "zolt.ini", "[rfiles]\r\nn0=u.ini\r\nn1=v.ini\r\nn2=big.ini\r\nn3=huge.ini\r\n"));
    node = window.Tree()->NodesInTreeOrder()[4];
    other = window.Tree()->NodesInTreeOrder()[2];
    huge = window.Tree()->NodesInTreeOrder()[5];
  }
  TfrmMain window{std::make_unique<bench::TAnsweringPrompts>(TPromptAnswer::Yes),
                  ScratchDir().path().toStdString()};
  QTreeWidgetItem* node;
  QTreeWidgetItem* other;
  QTreeWidgetItem* huge;
};

LargeScriptWindow& Large() {
  return bench::KeptForTheRun<LargeScriptWindow>();
}

void BM_BuildScriptTree10000PerList(benchmark::State& state) {
  const std::string mainIni = MainIniWithEntries(10000);
  TfrmMain window(std::make_unique<bench::TAnsweringPrompts>(TPromptAnswer::Yes),
                  ScratchDir().path().toStdString());
  for (auto _ : state)
    window.OpenMainIniFile(mainIni);
}
BENCHMARK(BM_BuildScriptTree10000PerList)->Unit(benchmark::kMillisecond);

// Ctrl+W in the editor in front.
void CloseCurrentTab(TfrmMain& window) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier);
  QApplication::sendEvent(window.Buff(), &press);
}

void BM_LoadIniScript100000LinesUntilPainted(benchmark::State& state) {
  LargeScriptWindow& large = Large();
  for (auto _ : state) {
    state.PauseTiming();
    // Opened afresh each time: its tab closed, so that selecting it loads it again.
    large.window.Tree()->setCurrentItem(large.node);
    CloseCurrentTab(large.window);
    state.ResumeTiming();
    large.window.Tree()->setCurrentItem(large.node);
    large.window.Buff()->viewport()->repaint();
  }
}
BENCHMARK(BM_LoadIniScript100000LinesUntilPainted)->Unit(benchmark::kMillisecond);

// From the tab of a small script to that of the 100,000-line one and back, each painted.
void BM_SwitchTabsUntilPainted(benchmark::State& state) {
  LargeScriptWindow& large = Large();
  large.window.Tree()->setCurrentItem(large.other);
  large.window.Tree()->setCurrentItem(large.node);
  bool toLarge = false;
  for (auto _ : state) {
    toLarge = !toLarge;
    large.window.Tree()->setCurrentItem(toLarge ? large.node : large.other);
    large.window.Buff()->viewport()->repaint();
  }
}
BENCHMARK(BM_SwitchTabsUntilPainted)->Unit(benchmark::kMillisecond);

// From the key (the question answered at once) until the status bar is painted, with what the
// save leaves for the event loop.
void BM_SaveIniScript200000LinesUntilStatusPainted(benchmark::State& state) {
  LargeScriptWindow& large = Large();
  large.window.Tree()->setCurrentItem(large.huge);
  QApplication::processEvents();
  for (auto _ : state) {
    large.window.ConfirmAndSave();
    QApplication::processEvents();
    large.window.statusBar()->repaint();
  }
}
BENCHMARK(BM_SaveIniScript200000LinesUntilStatusPainted)->Unit(benchmark::kMillisecond);

void BM_RecolourAfterAttributeChange(benchmark::State& state) {
  LargeScriptWindow& large = Large();
  large.window.Tree()->setCurrentItem(large.node);
  large.window.Buff()->SetCaretXY({1, 50000});
  bool bold = false;
  for (auto _ : state) {
    bold = !bold;
    large.window.Syn().KeyAttri()->SetForeground(bold ? clBlue : clMaroon);
    large.window.Buff()->viewport()->repaint();
  }
  state.counters["editor_width"] = large.window.Buff()->viewport()->width();
}
BENCHMARK(BM_RecolourAfterAttributeChange)->Unit(benchmark::kMillisecond);

// The longest time the GUI thread goes without running its event loop while a search over
// 40 scripts of 20,000 lines (every fifth line a hit) runs: a 5 ms timer measures the gaps.
void BM_GuiResponsivenessDuringGrep(benchmark::State& state) {
  std::string script = "[script]\r\n";
  for (int i = 0; i < 20000; ++i) {
    script.append("n")
        .append(std::to_string(i))
        .append(i % 5 ? "=msg $chan hello\r\n" : "=echo hit\r\n");
  }
  std::string mainIni = "[rfiles]\r\nn0=u.ini\r\nn1=v.ini\r\n";
  for (int i = 0; i < 40; ++i) {
    WriteScratchFile("g" + std::to_string(i) + ".ini", script);
    mainIni.append("n")
        .append(std::to_string(i + 2))
        .append("=g")
        .append(std::to_string(i))
        .append(".ini\r\n");
  }
  auto prompts = std::make_unique<bench::TAnsweringPrompts>(TPromptAnswer::Yes);
  prompts->Term = QStringLiteral("hit");
  TfrmMain window(std::move(prompts), ScratchDir().path().toStdString());
  window.show();
  window.OpenMainIniFile(WriteScratchFile("grep-zolt.ini", mainIni));
  double longestGapMs = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    qint64 last = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      longestGapMs = std::max(longestGapMs, (clock.nsecsElapsed() - last) / 1e6);
      last = clock.nsecsElapsed();
    });
    ticker.start(5);
    clock.start();
    window.StartScriptGrep();
    while (window.GrepThread() != nullptr)
      QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  state.counters["longest_gui_gap_ms"] = longestGapMs;
  state.counters["results"] = window.GrepResults()->Messages()->Lines().Count();
}
BENCHMARK(BM_GuiResponsivenessDuringGrep)->Unit(benchmark::kMillisecond)->Iterations(3);

// A socket file left behind by a client that died.
void BM_ReloadPokeWithStaleSocket(benchmark::State& state) {
  ::setenv("XDG_RUNTIME_DIR", ScratchDir().path().toUtf8().constData(), 1);
  const std::string root = ScratchDir().path().toStdString() + "/zoltscript";
  ::mkdir(root.c_str(), 0700);
  ::mkdir((root + "/dde").c_str(), 0700);
  const std::string path = *LocalLinkSocketPath("stale");
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::close(fd);
  TDdeClientConv conversation;
  const TScriptNodeInfo info{"/scripts/a.ini", false, "aliases"};
  for (auto _ : state)
    ReloadInClient(conversation, "stale", info.ScriptFile, info);
}
BENCHMARK(BM_ReloadPokeWithStaleSocket)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zolt

int main(int argc, char** argv) {
  return zolt::bench::RunWidgetBenchmarks(argc, argv);
}
