// The script structure as the main window wires it, on large inputs: a keystroke and a caret
// move in a 100,000-line script with the brace check, marks and outline box following it (and
// the same keystroke in a bare editor, for the difference), the outline rebuilt and the problems
// of a 10,000-line script checked after a pause, and how long the window is held while the
// definition index of a 50 MB catalogue is built in the background and installed, and while
// the uses of an alias across it are listed.
#include <benchmark/benchmark.h>
#include <time.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItem>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "app/EditorProblems.h"
#include "app/EditorStructure.h"
#include "app/F_Main.h"
#include "app/OutlineBox.h"
#include "app/ScriptTree.h"
#include "editor/SampleScript.h"
#include "editor/SynEdit.h"
#include "grep/D_GrepResults.h"
#include "highlighter/SynIrc.h"
#include "platform/Blanks.h"
#include "scripts/DefinitionIndex.h"
#include "support/Corpus.h"
#include "support/WindowBench.h"

namespace zolt {
namespace {

constexpr int kScriptLines = 100000;

// An editor over the 100,000-line sample script; with structure, followed as the window does:
// the marks and check after each change or caret move, the outline box after a pause. Not
// shown, so no painting: the structure adds none beyond the marked lines.
class TLargeEditor {
 public:
  explicit TLargeEditor(bool withStructure) {
    ApplyMainWindowSettings(FSyn);
    FEdit.SetWantTabs(true);
    FEdit.SetHighlighter(&FSyn);
    FEdit.resize(800, 600);
    FEdit.Lines().Assign(bench::SampleScript(kScriptLines));
    if (withStructure) {
      FStructure =
          std::make_unique<TEditorStructure>(FEdit, FSyn, [] { return TScriptKind::Remote; });
      QObject::connect(FStructure.get(), &TEditorStructure::outlineChanged, &FBox,
                       [this] { FBox.SetOutline(FStructure->Outline(), TTextEncoding::Ansi); });
      QObject::connect(FStructure.get(), &TEditorStructure::refreshed, &FBox,
                       [this] { FBox.ShowEntryAt(FEdit.CaretXY().Line); });
    }
    // "alias greet50000 {": typing after its brace changes the depth of every later line.
    FEdit.SetCaretXY({19, kScriptLines / 2 + 1});
    QCoreApplication::processEvents();
  }
  ~TLargeEditor() {
    FStructure.reset();
    FEdit.SetHighlighter(nullptr);
  }

  void Key(int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&FEdit, &press);
    QCoreApplication::processEvents();  // what waits for the next turn of the event loop
  }
  // A "{" typed, or taken back.
  void TypeOrTakeBack() {
    FTyped = !FTyped;
    if (FTyped) {
      Key(Qt::Key_BraceLeft, QStringLiteral("{"));
    } else {
      Key(Qt::Key_Backspace);
    }
  }
  TEditorStructure* Structure() const { return FStructure.get(); }
  const TSynEdit& Edit() const { return FEdit; }

 private:
  TSynIrc FSyn;
  TSynEdit FEdit;
  TOutlineBox FBox;
  std::unique_ptr<TEditorStructure> FStructure;
  bool FTyped = false;
};

void BM_KeystrokeInA100000LineScript(benchmark::State& state) {
  TLargeEditor editor(state.range(0) != 0);
  for (auto _ : state)
    editor.TypeOrTakeBack();
  state.SetLabel(state.range(0) != 0 ? "followed by the structure" : "bare editor");
}
BENCHMARK(BM_KeystrokeInA100000LineScript)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The caret moves between the brace that opens a block and the line after it.
void BM_CaretMoveInA100000LineScript(benchmark::State& state) {
  TLargeEditor editor(state.range(0) != 0);
  bool down = false;
  for (auto _ : state) {
    down = !down;
    editor.Key(down ? Qt::Key_Down : Qt::Key_Up);
  }
  state.SetLabel(state.range(0) != 0 ? "followed by the structure" : "bare editor");
}
BENCHMARK(BM_CaretMoveInA100000LineScript)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// After a pause in typing: the outline of the whole script rebuilt and handed to the box.
void BM_OutlineAfterAPause(benchmark::State& state) {
  TLargeEditor editor(true);
  for (auto _ : state) {
    state.PauseTiming();
    editor.TypeOrTakeBack();
    state.ResumeTiming();
    editor.Structure()->RefreshOutline();
  }
  state.counters["definitions"] = editor.Structure()->Outline().Size();
}
BENCHMARK(BM_OutlineAfterAPause)->Unit(benchmark::kMillisecond);

// After a pause in typing in a 10,000-line script: its problems checked and handed to the editor
// as marks (every "alias greetN {" line of the sample is followed by its "}", so a "{" typed in
// the middle leaves one problem at the end).
void BM_ProblemsAfterAPauseIn10000Lines(benchmark::State& state) {
  TSynEdit edit;
  edit.Lines().Assign(bench::SampleScript(10000));
  TEditorProblems problems(edit, [] { return TScriptKind::Remote; });
  edit.SetCaretXY({19, 5001});
  bool typed = false;
  for (auto _ : state) {
    state.PauseTiming();
    typed = !typed;
    if (typed) {
      edit.SetSelText("{");
    } else {
      edit.Undo();
    }
    state.ResumeTiming();
    problems.Check();
  }
  state.counters["problems"] = static_cast<double>(problems.Problems().size());
}
BENCHMARK(BM_ProblemsAfterAPauseIn10000Lines)->Unit(benchmark::kMillisecond);

// The longest time the window went without running its event loop, on the clock and in the
// GUI thread's own CPU time (which leaves out the time a loaded machine gives to other
// processes).
struct TLongestHold {
  double GapMs = 0;
  double BusyMs = 0;
};

// Runs the event loop until done() holds, a 5 ms timer measuring how long it is held.
template <class TDone>
void RunEventLoopUntil(const TDone& done, const QElapsedTimer& clock, TLongestHold& hold) {
  qint64 last = clock.nsecsElapsed();
  double lastCpu = bench::ThreadCpuMilliseconds();
  const auto tick = [&] {
    hold.GapMs = std::max(hold.GapMs, (clock.nsecsElapsed() - last) / 1e6);
    hold.BusyMs = std::max(hold.BusyMs, bench::ThreadCpuMilliseconds() - lastCpu);
    last = clock.nsecsElapsed();
    lastCpu = bench::ThreadCpuMilliseconds();
  };
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, tick);
  ticker.start(5);
  while (!done())
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  tick();
}

// OPEN, then the event loop runs until the index is in. OPEN itself (the tree) is timed apart.
void BM_WindowHeldWhileIndexing50MB(benchmark::State& state) {
  const std::string& mainIni = bench::CorpusMainIni();
  static QTemporaryDir programDir;
  TfrmMain window(std::make_unique<bench::TAnsweringPrompts>(), programDir.path().toStdString());
  window.show();
  QCoreApplication::processEvents();
  TLongestHold hold;
  double openMs = 0;
  double indexMs = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    window.OpenMainIniFile(mainIni);
    openMs = std::max(openMs, clock.nsecsElapsed() / 1e6);
    RunEventLoopUntil([&window] { return window.DefinitionIndex() != nullptr; }, clock, hold);
    indexMs = std::max(indexMs, clock.nsecsElapsed() / 1e6);
  }
  state.counters["longest_gui_gap_ms"] = hold.GapMs;
  state.counters["longest_gui_busy_ms"] = hold.BusyMs;
  state.counters["open_ms"] = openMs;
  state.counters["until_installed_ms"] = indexMs;
  state.counters["scripts"] = static_cast<double>(window.DefinitionIndex()->Scripts().size());
}
BENCHMARK(BM_WindowHeldWhileIndexing50MB)->Unit(benchmark::kMillisecond)->Iterations(3);

// Shift+F12 on a call of "msg" in the first script of the 50 MB catalogue, then the event loop
// runs until the last use is listed.
void BM_WindowHeldWhileListingUses50MB(benchmark::State& state) {
  const std::string& mainIni = bench::CorpusMainIni();
  static QTemporaryDir programDir;
  TfrmMain window(std::make_unique<bench::TAnsweringPrompts>(), programDir.path().toStdString());
  window.show();
  window.OpenMainIniFile(mainIni);
  for (QTreeWidgetItem* node : window.Tree()->NodesInTreeOrder()) {
    if (node->text(0) == QStringLiteral("remote2.ini")) window.Tree()->setCurrentItem(node);
  }
  // The editor indents the lines by their brace depth.
  const std::vector<std::string>& lines = window.Buff()->Lines().Strings();
  const auto call = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return TrimLeadingBlanks(line).starts_with("msg ");
  });
  if (call == lines.end()) std::abort();
  const auto indent = call->size() - TrimLeadingBlanks(*call).size();
  window.Buff()->SetCaretXY(
      {static_cast<int>(indent) + 1, static_cast<int>(call - lines.begin()) + 1});
  TLongestHold hold;
  double listedMs = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F12, Qt::ShiftModifier);
    QApplication::sendEvent(window.Buff(), &press);
    RunEventLoopUntil([&window] { return window.GrepThread() == nullptr; }, clock, hold);
    listedMs = std::max(listedMs, clock.nsecsElapsed() / 1e6);
  }
  state.counters["longest_gui_gap_ms"] = hold.GapMs;
  state.counters["longest_gui_busy_ms"] = hold.BusyMs;
  state.counters["until_listed_ms"] = listedMs;
  state.counters["uses"] = window.GrepResults()->Messages()->Lines().Count();
}
BENCHMARK(BM_WindowHeldWhileListingUses50MB)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace zolt

int main(int argc, char** argv) {
  return zolt::bench::RunWidgetBenchmarks(argc, argv);
}
