// The main() of a benchmark that needs widgets: the benchmarks run under an application object,
// offscreen unless QT_QPA_PLATFORM says otherwise.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

namespace zolt::bench {

inline int RunWidgetBenchmarks(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace zolt::bench
