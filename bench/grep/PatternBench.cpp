// In-process figures of the pattern matcher: the adversarial starred term, typical script lines
// for each kind of term, and the bad inputs (very long terms and lines).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "grep/PatternMatch.h"

namespace {

const std::string kScriptLine = "on *:TEXT:*hello*:#:{ msg $chan Welcome to the channel, $nick }";

// Matches the term against every line once per iteration, read once as the search across
// scripts reads it; counts bytes for the throughput.
void MatchLines(benchmark::State& state, const std::string& term,
                const std::vector<std::string>& lines, int startPosition) {
  const zolt::TPattern pattern(zolt::CompilePattern(term), zolt::TTextEncoding::Ansi);
  std::size_t bytes = 0;
  for (const std::string& line : lines)
    bytes += line.size();
  for (auto _ : state) {
    for (const std::string& line : lines) {
      int position = startPosition;
      benchmark::DoNotOptimize(zolt::FindPattern(line, pattern, position));
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// The term that makes a backtracking search exponential, over 1,000 lines of 2,000 "a".
void BM_AdversarialStars(benchmark::State& state) {
  MatchLines(state, "a*a*a*a*a*a*a*a*b", std::vector<std::string>(1000, std::string(2000, 'a')), 1);
}
BENCHMARK(BM_AdversarialStars)->Unit(benchmark::kMillisecond);

// The same with a class at the end, which the test for required literals cannot rule out: the
// full computation runs on every line.
void BM_AdversarialStarsAndClass(benchmark::State& state) {
  MatchLines(state, "a*a*a*a*a*a*a*a*[b]", std::vector<std::string>(1000, std::string(2000, 'a')),
             1);
}
BENCHMARK(BM_AdversarialStarsAndClass)->Unit(benchmark::kMillisecond);

void BM_ScriptLine(benchmark::State& state, const char* term, int startPosition) {
  MatchLines(state, term, std::vector<std::string>(1000, kScriptLine), startPosition);
}
BENCHMARK_CAPTURE(BM_ScriptLine, Literal, "nick }", 1);
BENCHMARK_CAPTURE(BM_ScriptLine, LiteralAbsent, "kickban", 1);
BENCHMARK_CAPTURE(BM_ScriptLine, Class, "n[io]ck", 1);
BENCHMARK_CAPTURE(BM_ScriptLine, Star, "msg.*nick", 1);
BENCHMARK_CAPTURE(BM_ScriptLine, IgnoreCase, "WELCOME", -1);

// Bad inputs: a 10,000-character term on a script line, and 1 MB lines.
void BM_LongTerm(benchmark::State& state, const char* part) {
  std::string term;
  while (term.size() < 10000)
    term += part;
  MatchLines(state, term, {kScriptLine}, 1);
}
BENCHMARK_CAPTURE(BM_LongTerm, Literals, "ab");
BENCHMARK_CAPTURE(BM_LongTerm, Stars, "a*");

void BM_MegabyteLine(benchmark::State& state, const char* term) {
  MatchLines(state, term, {std::string(1 << 20, 'a')}, 1);
}
BENCHMARK_CAPTURE(BM_MegabyteLine, Literal, "ab")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MegabyteLine, AdversarialStars, "a*a*a*a*a*a*a*a*[b]")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MegabyteLine, AnyStar, ".*[b]")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
