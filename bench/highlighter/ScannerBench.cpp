// Scanner throughput on a generated 3 MB script of typical lines, next to a loop that only
// copies the same bytes: the ratio says what the scanning itself costs.
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "highlighter/SynIrc.h"

namespace {

std::vector<std::string> TypicalScript() {
  const std::array<std::string, 10> lines = {
      "; handles the greeting of a channel",
      "on 1:JOIN:#zolt:{",
      "  if ($nick == $me) { halt }",
      "  /msg $chan Welcome $nick, \"enjoy your stay\" (%visits visits)",
      "  inc %visits 1",
      "  set %last.seen $ctime ; remembered for later",
      "  if (%visits > 100) { /ctcp $nick PING } else { echo -a $nick joined #12 }",
      "  timer 1 2.5 notice $nick $+(Hello,$chr(32),$nick)",
      "}",
      ""};
  std::vector<std::string> script;
  std::size_t size = 0;
  for (std::size_t i = 0; size < (3u << 20); ++i) {
    script.push_back(lines[i % lines.size()]);
    size += script.back().size();
  }
  return script;
}

std::int64_t TotalBytes(const std::vector<std::string>& script) {
  std::int64_t total = 0;
  for (const std::string& line : script)
    total += static_cast<std::int64_t>(line.size());
  return total;
}

// Random lower-case words of 3 to 9 letters, so that the lists' quick tests let most words of
// the script through to the hash look-up.
std::vector<std::string> RandomWords(int count, std::string_view prefix) {
  std::mt19937 random(7);
  std::vector<std::string> words;
  for (int i = 0; i < count; ++i) {
    std::string word(prefix);
    for (std::size_t length = 3 + random() % 7; length > 0; --length)
      word += static_cast<char>('a' + random() % 26);
    words.push_back(word);
  }
  return words;
}

// Argument: the number of words added to each list beyond the main window's two.
void BM_Scanner(benchmark::State& state) {
  const std::vector<std::string> script = TypicalScript();
  zolt::TSynIrc syn;
  zolt::ApplyMainWindowSettings(syn);
  const auto extra = static_cast<int>(state.range(0));
  for (const std::string& word : RandomWords(extra, ""))
    syn.KeyWords().Add(word);
  for (const std::string& word : RandomWords(extra, "/"))
    syn.IRCCommands().Add(word);
  for (auto _ : state) {
    int tokens = 0;
    for (std::size_t i = 0; i < script.size(); ++i) {
      for (syn.BeginLine(script[i], static_cast<int>(i)); !syn.AtLineEnd(); syn.NextToken())
        ++tokens;
    }
    benchmark::DoNotOptimize(tokens);
  }
  state.SetBytesProcessed(state.iterations() * TotalBytes(script));
}
BENCHMARK(BM_Scanner)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ByteCopy(benchmark::State& state) {
  const std::vector<std::string> script = TypicalScript();
  std::string copy;
  for (auto _ : state) {
    for (const std::string& line : script) {
      copy.resize(line.size());
      for (std::size_t i = 0; i < line.size(); ++i)
        copy[i] = line[i];
      benchmark::DoNotOptimize(copy.data());
      benchmark::ClobberMemory();
    }
  }
  state.SetBytesProcessed(state.iterations() * TotalBytes(script));
}
BENCHMARK(BM_ByteCopy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
