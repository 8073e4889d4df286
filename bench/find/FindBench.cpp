// Find and replace on a 100,000-line script in the editor control: a replace pass answered
// "Yes to all" at its first question, and a find that matches nothing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <fstream>

#include "platform/SynEdit.h"
#include "platform/SynEditSearchTarget.h"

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

long ResidentBytes() {
  long pages = 0;
  long resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * 4096;
}

// The editor as the main window has it, with a question that answers "Yes to all".
struct Editor {
  Editor() {
    Buff.resize(600, 400);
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
  Editor editor;
  long growth = 0;
  for (auto _ : state) {
    state.PauseTiming();
    editor.Buff.Lines().Assign(Script(lines));
    Editor::Questions = 0;
    const long before = ResidentBytes();
    state.ResumeTiming();
    const int found = SearchReplace(editor.Buff, "hello", "goodbye", kReplacePass | ssoEntireScope);
    state.PauseTiming();
    growth = std::max(growth, ResidentBytes() - before);
    if (found != lines || Editor::Questions != 1) state.SkipWithError("not every match replaced");
    state.ResumeTiming();
  }
  state.counters["rss_growth_MB"] = static_cast<double>(growth) / (1 << 20);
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
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
