// The structure of a 100,000-line script (brace check, outline, a far brace partner) read from
// scratch and kept up to date per keystroke, the problems of a 10,000-line script, and the
// definition index of a 50 MB catalogue, which checks every script.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <atomic>
#include <cstdlib>
#include <fstream>

#include "editor/SampleScript.h"
#include "grep/UseSearch.h"
#include "platform/IniFile.h"
#include "scripts/DefinitionIndex.h"
#include "scripts/ScriptCatalogue.h"
#include "scripts/ScriptCodec.h"
#include "scripts/ScriptProblems.h"
#include "scripts/ScriptStructure.h"
#include "support/Corpus.h"

namespace zolt {
namespace {

constexpr int kScriptLines = 100000;

const TScriptLines& Script() {
  static const TScriptLines lines = bench::SampleScript(kScriptLines);
  return lines;
}

void BM_StructureFromScratch(benchmark::State& state) {
  for (auto _ : state) {
    TScriptStructure structure(TScriptKind::Remote);
    structure.LinesReset(Script());
    benchmark::DoNotOptimize(structure.CheckBraces());
    benchmark::DoNotOptimize(structure.Outline(Script()));
  }
}
BENCHMARK(BM_StructureFromScratch)->Unit(benchmark::kMillisecond);

// A keystroke in the middle of the script that opens and closes a block in turn, so that the
// depth of every line after it changes.
class TTyping {
 public:
  TTyping() : FLines(Script()), FStructure(TScriptKind::Remote) { FStructure.LinesReset(FLines); }
  TScriptStructure& TypeOneKey() {
    std::string& line = FLines[kScriptLines / 2];
    if (line.ends_with(" {")) {
      line.resize(line.size() - 2);
    } else {
      line += " {";
    }
    FStructure.LineChanged(FLines, kScriptLines / 2);
    return FStructure;
  }
  const TScriptLines& Lines() const { return FLines; }

 private:
  TScriptLines FLines;
  TScriptStructure FStructure;
};

void BM_BraceCheckPerKeystroke(benchmark::State& state) {
  TTyping typing;
  for (auto _ : state)
    benchmark::DoNotOptimize(typing.TypeOneKey().CheckBraces());
}
BENCHMARK(BM_BraceCheckPerKeystroke)->Unit(benchmark::kMicrosecond);

void BM_OutlinePerKeystroke(benchmark::State& state) {
  TTyping typing;
  for (auto _ : state)
    benchmark::DoNotOptimize(typing.TypeOneKey().Outline(typing.Lines()));
}
BENCHMARK(BM_OutlinePerKeystroke)->Unit(benchmark::kMicrosecond);

// The worst caret move: a "{" on the first line that nothing closes, so the search for its
// partner passes over every line.
void BM_UnmatchedBraceOnTheFirstLine(benchmark::State& state) {
  TScriptLines lines = Script();
  lines.insert(lines.begin(), "alias unclosed {");
  TScriptStructure structure(TScriptKind::Remote);
  structure.LinesReset(lines);
  for (auto _ : state)
    benchmark::DoNotOptimize(structure.MatchBrace(lines, {16, 1}));
}
BENCHMARK(BM_UnmatchedBraceOnTheFirstLine)->Unit(benchmark::kMicrosecond);

// What the editor checks after a pause in typing, and the language server after a change.
void BM_ProblemsOf10000Lines(benchmark::State& state) {
  const TScriptLines& script = Script();
  const std::vector<std::string_view> lines(script.begin(), script.begin() + 10000);
  for (auto _ : state)
    benchmark::DoNotOptimize(ScriptProblems(TScriptKind::Remote, lines));
}
BENCHMARK(BM_ProblemsOf10000Lines)->Unit(benchmark::kMillisecond);

std::vector<TScriptNodeInfo> CorpusScripts() {
  const std::string& mainIni = bench::CorpusMainIni();
  return ScriptsInTreeOrder(ReadScriptCatalogue(TIniFile(mainIni), ScriptDirOf(mainIni)));
}

void BM_DefinitionIndexOf50MB(benchmark::State& state) {
  const std::vector<TScriptNodeInfo> scripts = CorpusScripts();
  const std::atomic<bool> never{false};
  for (auto _ : state)
    benchmark::DoNotOptimize(TDefinitionIndex::Build(scripts, never));
}
BENCHMARK(BM_DefinitionIndexOf50MB)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FindInTheIndexOf50MB(benchmark::State& state) {
  const std::atomic<bool> never{false};
  const TDefinitionIndex index = *TDefinitionIndex::Build(CorpusScripts(), never);
  for (auto _ : state)
    benchmark::DoNotOptimize(index.Find("Welcome"));
}
BENCHMARK(BM_FindInTheIndexOf50MB)->Unit(benchmark::kMillisecond);

// Counts the calls the walk reports.
class TUseCounter final : public TScriptSearchListener {
 public:
  std::size_t Calls = 0;
  void ScriptStarted(const TScriptEntry&) override {}
  void LineMatched(const TScriptEntry&, const TScriptHit&) override { ++Calls; }
  void ProgressDot() override {}
};

// Every call of a name that most lines hold ("msg") and of one that none does, in process on
// every core, as "zoltscript uses" and Shift+F12 run it.
void BM_UsesOf50MB(benchmark::State& state, const char* name) {
  std::vector<TScriptEntry> scripts;
  const std::string& mainIni = bench::CorpusMainIni();
  for (TScriptGroup& group : ReadScriptCatalogue(TIniFile(mainIni), ScriptDirOf(mainIni)).Groups) {
    for (TScriptEntry& script : group.Scripts)
      scripts.push_back(std::move(script));
  }
  const TUseSearch search(std::move(scripts), name);
  const std::atomic<bool> never{false};
  TUseCounter counter;
  for (auto _ : state) {
    counter.Calls = 0;
    search.Run(never, counter);
  }
  state.counters["calls"] = static_cast<double>(counter.Calls);
}
BENCHMARK_CAPTURE(BM_UsesOf50MB, msg, "msg")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_UsesOf50MB, none, "kickban")->Unit(benchmark::kMillisecond)->UseRealTime();

// Bringing the index up to date after saving the 100,000-line script: read and index it again.
void BM_IndexOneScriptAfterASave(benchmark::State& state) {
  static QTemporaryDir dir;
  const std::string path = dir.path().toStdString() + "/big.txt";
  std::ofstream(path, std::ios::binary) << JoinPlainText(Script());
  const TScriptNodeInfo script{path, true, "script"};
  TDefinitionIndex index({IndexScript(script)});
  for (auto _ : state)
    index.Update(IndexScript(script));
}
BENCHMARK(BM_IndexOneScriptAfterASave)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zolt

BENCHMARK_MAIN();
