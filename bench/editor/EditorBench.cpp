// Editor timings on large scripts: opening to the first highlighted paint, a keystroke with
// its repaint, a highlighter notification to repaint, and jumping to the last line. Each step
// ends when the control has painted (pending paint events processed).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <map>

#include "SampleScript.h"
#include "editor/SynEdit.h"
#include "highlighter/SynIrc.h"

namespace zolt::bench {
namespace {

const std::vector<std::string>& Script(int count) {
  static std::map<int, std::vector<std::string>> scripts;
  auto& script = scripts[count];
  if (script.empty()) script = SampleScript(count);
  return script;
}

void PaintNow() {
  QCoreApplication::processEvents();
}

// An editor as the main window shows it, with its highlighter assigned.
struct TShownEditor {
  TSynIrc Highlighter;
  TSynEdit Editor;

  TShownEditor() {
    ApplyMainWindowSettings(Highlighter);
    Editor.resize(800, 600);
    Editor.SetHighlighter(&Highlighter);
    Editor.SetWantTabs(true);
    Editor.show();
    Editor.setFocus();
    PaintNow();
  }

  void Open(int count) {
    Editor.Lines().Assign(Script(count));
    PaintNow();
  }

  void Press(int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&Editor, &press);
    PaintNow();
  }
};

void BM_OpenToFirstPaint(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TShownEditor shown;
  for (auto _ : state) {
    state.PauseTiming();
    shown.Editor.Lines().Clear();
    PaintNow();
    std::vector<std::string> lines = Script(count);
    state.ResumeTiming();
    shown.Editor.Lines().Assign(std::move(lines));
    PaintNow();
  }
}
BENCHMARK(BM_OpenToFirstPaint)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);

// range(0): lines; range(1): line typed on, 0 for the last.
void BM_KeystrokeWithRepaint(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const int line = state.range(1) > 0 ? static_cast<int>(state.range(1)) : count;
  TShownEditor shown;
  shown.Open(count);
  shown.Editor.SetCaretXY({5, line});
  // The line in the middle of the view: the lines below it repaint with it.
  shown.Editor.SetTopLine(line - shown.Editor.LinesInWindow() / 2);
  PaintNow();
  bool typeNext = true;
  for (auto _ : state) {
    // Typing and deleting by turns keeps the line as it is.
    if (typeNext) {
      shown.Press(Qt::Key_A, QStringLiteral("a"));
    } else {
      shown.Press(Qt::Key_Backspace, QString());
    }
    typeNext = !typeNext;
  }
}
BENCHMARK(BM_KeystrokeWithRepaint)
    ->Args({100000, 50000})
    ->Args({100000, 0})
    ->Args({300000, 150000})
    ->Args({300000, 0})
    ->Unit(benchmark::kMillisecond);

void BM_HighlighterChangeToRepaint(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TShownEditor shown;
  shown.Open(count);
  shown.Editor.SetCaretXY({1, count / 2});
  PaintNow();
  TSynHighlighterAttributes* key = shown.Highlighter.KeyAttri();
  for (auto _ : state) {
    // Flipping bold changes the style on every pass, so every pass notifies the editors.
    key->SetStyle(static_cast<TFontStyles>(key->Style() ^ fsBold));
    PaintNow();
  }
}
BENCHMARK(BM_HighlighterChangeToRepaint)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);

// From a freshly opened script (no range known past the first page) to the last line painted.
void BM_JumpToLastLine(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TShownEditor shown;
  for (auto _ : state) {
    state.PauseTiming();
    shown.Open(count);
    state.ResumeTiming();
    shown.Editor.SetCaretXY({1, count});
    PaintNow();
  }
}
BENCHMARK(BM_JumpToLastLine)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zolt::bench

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
