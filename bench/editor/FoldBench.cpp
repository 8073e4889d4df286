// Folding on the 100,000-line sample script, with the script's structure handing the ranges
// as in the window: folding and unfolding every definition, paging through the script with
// and without 5,000 folds, and a keystroke in a script with folds, each to its repaint; and
// the fold ranges' own share of a keystroke and of a line inserted or deleted, without the
// editor.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>

#include "SampleScript.h"
#include "app/EditorStructure.h"
#include "editor/SynEdit.h"
#include "highlighter/SynIrc.h"
#include "scripts/ScriptStructure.h"
#include "support/WidgetBenchMain.h"

namespace zolt::bench {
namespace {

constexpr int kLines = 100000;

void PaintNow() {
  QCoreApplication::processEvents();
}

const std::vector<std::string>& Script() {
  static const std::vector<std::string> script = SampleScript(kLines);
  return script;
}

struct TFoldingEditor {
  TSynIrc Highlighter;
  TSynEdit Editor;
  std::unique_ptr<TEditorStructure> Structure;

  TFoldingEditor() {
    ApplyMainWindowSettings(Highlighter);
    Editor.resize(800, 600);
    Editor.SetHighlighter(&Highlighter);
    Editor.show();
    Editor.setFocus();
    Structure =
        std::make_unique<TEditorStructure>(Editor, Highlighter, [] { return TScriptKind::Remote; });
    Editor.Lines().Assign(Script());
    PaintNow();
  }
  ~TFoldingEditor() {
    Structure.reset();
    Editor.SetHighlighter(nullptr);
  }

  // The first count definitions folded.
  void FoldDefinitions(int count) {
    for (const TFoldRange& range : Editor.FoldRanges()) {
      if (count == 0) break;
      if (range.Kind != TFoldKind::Definition) continue;
      Editor.Fold(range.First);
      --count;
    }
    PaintNow();
  }

  void Press(int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&Editor, &press);
    PaintNow();
  }
};

void BM_FoldAllDefinitions(benchmark::State& state) {
  TFoldingEditor shown;
  for (auto _ : state) {
    shown.Editor.FoldAllDefinitions();
    PaintNow();
    state.PauseTiming();
    shown.Editor.UnfoldAll();
    PaintNow();
    state.ResumeTiming();
  }
  state.counters["folds"] = static_cast<double>(shown.Editor.FoldRanges().size());
}
BENCHMARK(BM_FoldAllDefinitions)->Unit(benchmark::kMillisecond);

void BM_UnfoldAll(benchmark::State& state) {
  TFoldingEditor shown;
  for (auto _ : state) {
    state.PauseTiming();
    shown.Editor.FoldAllDefinitions();
    PaintNow();
    state.ResumeTiming();
    shown.Editor.UnfoldAll();
    PaintNow();
  }
}
BENCHMARK(BM_UnfoldAll)->Unit(benchmark::kMillisecond);

// range(0): definitions folded. Page Down to its repaint, from the top again at the end.
void BM_PageDownWithFolds(benchmark::State& state) {
  TFoldingEditor shown;
  shown.FoldDefinitions(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (shown.Editor.CaretXY().Line == shown.Editor.Lines().Count()) {
      state.PauseTiming();
      shown.Editor.SetCaretXY({1, 1});
      PaintNow();
      state.ResumeTiming();
    }
    shown.Press(Qt::Key_PageDown);
  }
}
BENCHMARK(BM_PageDownWithFolds)->Arg(0)->Arg(5000)->Unit(benchmark::kMillisecond);

// A key typed and taken back with Backspace by turns, on a line in view in the middle of the
// script.
struct TKeystroke {
  TBufferCoord At;
  int Key;
  const char* Text;
};
const TKeystroke kKeystrokes[] = {
    {{5, kLines / 2 + 5}, Qt::Key_A, "a"},           // inside "  set %count50004 ..."
    {{1, kLines / 2 + 15}, Qt::Key_BraceLeft, "{"},  // one that counts on the empty line 50015
    {{5, kLines / 2 + 5}, Qt::Key_Return, ""},       // the lines after move
};

// range(0): definitions folded; range(1): the keystroke, 0 a letter, 1 a brace that counts (the
// ranges change), 2 Enter.
void BM_KeystrokeWithFolds(benchmark::State& state) {
  TFoldingEditor shown;
  shown.FoldDefinitions(static_cast<int>(state.range(0)));
  const TKeystroke& keystroke = kKeystrokes[state.range(1)];
  shown.Editor.SetCaretXY(keystroke.At);
  PaintNow();
  bool typeNext = true;
  for (auto _ : state) {
    if (typeNext) {
      shown.Press(keystroke.Key, QString::fromLatin1(keystroke.Text));
    } else {
      shown.Press(Qt::Key_Backspace);
    }
    typeNext = !typeNext;
  }
  state.counters["folds"] = static_cast<double>(shown.Editor.Folds().size());
}
BENCHMARK(BM_KeystrokeWithFolds)
    ->Args({0, 0})
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->Args({5000, 2})
    ->Unit(benchmark::kMillisecond);

// What the fold ranges add to a keystroke in the script's structure: a line read again, and
// the ranges read again when it changed them. range(0) as above.
void BM_FoldRangesPerKeystroke(benchmark::State& state) {
  std::vector<std::string> lines = Script();
  TScriptStructure structure(TScriptKind::Remote);
  structure.LinesReset(lines);
  structure.TakeFoldRangesChanged();
  // "  set %count50004 ...": a letter, or a "{" that counts, at its end.
  const auto line = static_cast<std::size_t>(kLines / 2 + 4);
  const std::string before = lines[line];
  const std::string after = before + (state.range(0) != 0 ? " {" : "a");
  bool typeNext = true;
  for (auto _ : state) {
    lines[line] = typeNext ? after : before;
    typeNext = !typeNext;
    structure.LineChanged(lines, static_cast<int>(line));
    if (structure.TakeFoldRangesChanged()) benchmark::DoNotOptimize(structure.FoldRanges());
  }
}
BENCHMARK(BM_FoldRangesPerKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// What the fold ranges add to a line inserted below "  set %count50004 ..." and deleted again
// by turns, as Enter and deleting the line do, each followed by the ranges read as the next
// keystroke that changes them would. range(0): 0 an empty line, 1 a line that opens a block.
void BM_FoldRangesPerLineInsertedOrDeleted(benchmark::State& state) {
  std::vector<std::string> lines = Script();
  TScriptStructure structure(TScriptKind::Remote);
  structure.LinesReset(lines);
  benchmark::DoNotOptimize(structure.FoldRanges());
  const int index = kLines / 2 + 5;
  const std::string inserted = state.range(0) != 0 ? "  if (%x) {" : "";
  bool insertNext = true;
  for (auto _ : state) {
    state.PauseTiming();  // moving the 50,000 strings after it is the editor's
    if (insertNext) {
      lines.insert(lines.begin() + index, inserted);
    } else {
      lines.erase(lines.begin() + index);
    }
    state.ResumeTiming();
    if (insertNext) {
      structure.LinesInserted(lines, index, 1);
    } else {
      structure.LinesDeleted(index, 1);
    }
    insertNext = !insertNext;
    structure.TakeFoldRangesChanged();
    benchmark::DoNotOptimize(structure.FoldRanges());
  }
}
BENCHMARK(BM_FoldRangesPerLineInsertedOrDeleted)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zolt::bench

int main(int argc, char** argv) {
  return zolt::bench::RunWidgetBenchmarks(argc, argv);
}
