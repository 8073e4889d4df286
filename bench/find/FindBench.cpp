// Find and replace on a 100,000-line script in the editor control: a replace pass answered
// "Yes to all" at its first question, and a find that matches nothing.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <QApplication>
#include <memory>

#include "editor/SynEdit.h"
#include "editor/SynEditSearchTarget.h"
#include "support/WidgetBenchMain.h"

namespace zolt {
namespace {

constexpr TSynSearchOptions kReplacePass = ssoReplace | ssoReplaceAll | ssoPrompt;

// Typical script lines; "hello" appears once in each.
std::vector<std::string> Script(int lines) {
  std::vector<std::string> text;
  text.reserve(static_cast<std::size_t>(lines));
  for (int i = 0; i < lines; ++i) {
    text.push_back(i % 5 == 0   ? "on 1:TEXT:*hello*:#:{"
                   : i % 5 == 4 ? "} ; hello"
                                : "  msg $chan Hi $nick, hello and welcome to %channel");
  }
  return text;
}

// Heap bytes in use (glibc's count), so that what a pass keeps shows apart from what the
// allocator merely holds on to.
double HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

// The editor as the main window has it, with a question that answers "Yes to all".
struct Editor {
  Editor() {
    Buff.resize(600, 400);
    Buff.show();
    Buff.OnReplaceText = [](const std::string&, const std::string&, int, int) {
      ++Questions;
      return TSynReplaceAction::raReplaceAll;
    };
  }
  TSynEdit Buff;
  static inline int Questions = 0;
};

void BM_ReplaceYesToAll(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  double kept = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A fresh editor each time, so that its undo list starts without room to spare.
    auto editor = std::make_unique<Editor>();
    editor->Buff.Lines().Assign(Script(lines));
    Editor::Questions = 0;
    const double before = HeapInUse();
    state.ResumeTiming();
    const int found =
        SearchReplace(editor->Buff, "hello", "goodbye", kReplacePass | ssoEntireScope);
    state.PauseTiming();
    kept = HeapInUse() - before;
    if (found != lines || Editor::Questions != 1) state.SkipWithError("not every match replaced");
    editor.reset();
    state.ResumeTiming();
  }
  // What the pass leaves behind: the longer lines and the pass's undo step.
  state.counters["heap_kept_MB"] = kept / (1 << 20);
  state.counters["heap_kept_per_match_B"] = kept / lines;
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_ReplaceYesToAll)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Forward from the top or backward from the end, letter case folded or not.
void BM_FindNoMatch(benchmark::State& state) {
  const auto options = static_cast<TSynSearchOptions>(state.range(0)) | ssoEntireScope;
  Editor editor;
  std::vector<std::string> script = Script(100000);
  std::int64_t bytes = 0;
  for (const std::string& line : script)
    bytes += static_cast<std::int64_t>(line.size());
  editor.Buff.Lines().Assign(std::move(script));
  for (auto _ : state) {
    if (SearchReplace(editor.Buff, "goodbye", "", options) != 0) state.SkipWithError("found");
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_FindNoMatch)
    ->Arg(0)
    ->Arg(ssoMatchCase)
    ->Arg(ssoBackwards)
    ->Arg(ssoWholeWord)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zolt

int main(int argc, char** argv) {
  return zolt::bench::RunWidgetBenchmarks(argc, argv);
}
