// Editor timings on large scripts: opening to the first highlighted paint, a keystroke with
// its repaint, a highlighter notification to repaint, and jumping to the last line; opening
// and typing in a UTF-8 script, read as UTF-8 and, for comparison, as Windows-1252. Each step
// ends when the control has painted (pending paint events processed).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <map>

#include "SampleScript.h"
#include "editor/SynEdit.h"
#include "highlighter/SynIrc.h"
#include "support/WidgetBenchMain.h"

namespace zolt::bench {
namespace {

const std::vector<std::string>& Script(int count) {
  static std::map<int, std::vector<std::string>> scripts;
  auto& script = scripts[count];
  if (script.empty()) script = SampleScript(count);
  return script;
}

const std::vector<std::string>& Utf8Script(int count) {
  static std::map<int, std::vector<std::string>> scripts;
  auto& script = scripts[count];
  if (script.empty()) script = SampleUtf8Script(count);
  return script;
}

// range(1) of the UTF-8 benchmarks: how the editor reads the script.
TTextEncoding EncodingArg(const benchmark::State& state) {
  return state.range(1) != 0 ? TTextEncoding::Utf8 : TTextEncoding::Ansi;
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

  void Open(const std::vector<std::string>& script) {
    Editor.Lines().Assign(script);
    PaintNow();
  }
  void Open(int count) { Open(Script(count)); }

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

// range(0): lines; range(1): 1 read as UTF-8, 0 as Windows-1252.
void BM_OpenUtf8ToFirstPaint(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TShownEditor shown;
  shown.Editor.SetEncoding(EncodingArg(state));
  for (auto _ : state) {
    state.PauseTiming();
    shown.Editor.Lines().Clear();
    PaintNow();
    std::vector<std::string> lines = Utf8Script(count);
    state.ResumeTiming();
    shown.Editor.Lines().Assign(std::move(lines));
    PaintNow();
  }
}
BENCHMARK(BM_OpenUtf8ToFirstPaint)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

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
// On a line that holds UTF-8 characters, in the middle of the view with lines like it around:
// "\u0436" typed as UTF-8, "\u00E9" (the one Windows-1252 can hold) as ANSI, and deleted by
// turns. range(1): 1 UTF-8, 0 Windows-1252.
void BM_Utf8KeystrokeWithRepaint(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const TTextEncoding encoding = EncodingArg(state);
  const int line = count / 2 + 1;  // one of the lines with a comment of UTF-8 characters
  TShownEditor shown;
  shown.Editor.SetEncoding(encoding);
  shown.Open(Utf8Script(count));
  const std::string& original = Utf8Script(count)[static_cast<std::size_t>(line - 1)];
  shown.Editor.SetCaretXY({static_cast<int>(original.size()) - 4 + 1, line});  // before the emoji
  shown.Editor.SetTopLine(line - shown.Editor.LinesInWindow() / 2);
  PaintNow();
  const QString typed =
      encoding == TTextEncoding::Utf8 ? QStringLiteral("\u0436") : QStringLiteral("\u00E9");
  bool typeNext = true;
  for (auto _ : state) {
    if (typeNext) {
      shown.Press(Qt::Key_unknown, typed);
    } else {
      shown.Press(Qt::Key_Backspace, QString());
    }
    typeNext = !typeNext;
  }
  // After an even number of keystrokes the line is as it was; a refused character would not be.
  if (typeNext && shown.Editor.Lines().Get(line - 1) != original)
    state.SkipWithError("the keystrokes did not type and delete");
  if (!typeNext && shown.Editor.Lines().Get(line - 1) == original)
    state.SkipWithError("the character was not typed");
}
BENCHMARK(BM_Utf8KeystrokeWithRepaint)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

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
  return zolt::bench::RunWidgetBenchmarks(argc, argv);
}
