// A start of the window on remembered settings, offscreen, from making the window to its first
// paint: ten tabs of 10,000 lines each reopened with their carets, beside a start on the same
// main INI file with no tabs to reopen.
#include <benchmark/benchmark.h>

#include <QTabBar>

#include "app/F_Main.h"
#include "app/WindowSettings.h"
#include "editor/SynEdit.h"
#include "support/ScratchFiles.h"
#include "support/WindowBench.h"

namespace zolt {
namespace {

constexpr int kTabs = 10;
constexpr int kLines = 10000;

using bench::ScratchDir;
using bench::ScratchPath;
using bench::WriteScratchFile;

// The catalogue of ten remote scripts, and a settings file that has them all open (the caret
// half-way down each, the last tab in front) or none.
std::string SettingsFile(bool withTabs) {
  const std::string script = bench::TypicalIniScript(kLines);
  std::string mainIni = "[rfiles]\r\nn0=users.ini\r\nn1=vars.ini\r\n";
  TCatalogueMemory catalogue{
      ScratchPath("zolt.ini"), {"ZOLT SCRIPTS", "ZOLT SCRIPTS/Remote"}, {}, -1};
  for (int i = 0; i < kTabs; ++i) {
    const std::string name = "s" + std::to_string(i) + ".ini";
    WriteScratchFile(name, script);
    mainIni.append("n").append(std::to_string(i + 2)).append("=").append(name).append("\r\n");
    TTabMemory tab;
    tab.ScriptFile = ScratchPath(name);
    tab.SectionName = "script";
    tab.CaretLine = kLines / 2;
    tab.TopLine = kLines / 2 - 10;
    tab.Bookmarks = {{1, 1, 100}};
    if (withTabs) catalogue.Tabs.push_back(tab);
  }
  WriteScratchFile("zolt.ini", mainIni);
  catalogue.CurrentTab = withTabs ? kTabs - 1 : -1;
  TWindowSettings settings;
  settings.Geometry = QRect(0, 0, 1000, 700);
  settings.Remember(catalogue);
  const std::string path = ScratchPath(withTabs ? "tabs/zoltscript.ini" : "none/zoltscript.ini");
  WriteWindowSettings(path, settings);
  return path;
}

// As the program starts: the window made, its settings read, shown, the last main INI file
// opened with its tabs, and painted.
void StartUntilPainted(benchmark::State& state, const std::string& settingsFile) {
  for (auto _ : state) {
    auto window =
        std::make_unique<TfrmMain>(std::make_unique<bench::TAnsweringPrompts>(TPromptAnswer::No),
                                   ScratchDir().path().toStdString());
    window->UseSettingsFile(settingsFile);
    window->show();
    window->OpenAtStart(std::nullopt);
    window->repaint();
    state.PauseTiming();
    state.counters["tabs"] = window->Tabs()->count();
    window.reset();
    state.ResumeTiming();
  }
}

void BM_StartRestoring10TabsOf10000LinesUntilPainted(benchmark::State& state) {
  StartUntilPainted(state, SettingsFile(true));
}
BENCHMARK(BM_StartRestoring10TabsOf10000LinesUntilPainted)->Unit(benchmark::kMillisecond);

void BM_StartWithoutTabsUntilPainted(benchmark::State& state) {
  StartUntilPainted(state, SettingsFile(false));
}
BENCHMARK(BM_StartWithoutTabsUntilPainted)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zolt

int main(int argc, char** argv) {
  return zolt::bench::RunWidgetBenchmarks(argc, argv);
}
