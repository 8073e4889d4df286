// A start of the window on remembered settings, offscreen, from making the window to its first
// paint: ten tabs of 10,000 lines each reopened with their carets, beside a start on the same
// main INI file with no tabs to reopen.
#include <benchmark/benchmark.h>

#include <QTabBar>
#include <QTemporaryDir>
#include <fstream>

#include "app/F_Main.h"
#include "app/WindowSettings.h"
#include "editor/SynEdit.h"
#include "support/WindowBench.h"

namespace zolt {
namespace {

constexpr int kTabs = 10;
constexpr int kLines = 10000;

QTemporaryDir& Scratch() {
  static QTemporaryDir dir;
  return dir;
}

std::string PathOf(const std::string& name) {
  return Scratch().path().toStdString() + "/" + name;
}

std::string Write(const std::string& name, const std::string& bytes) {
  const std::string path = PathOf(name);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string ScriptOfTypicalLines() {
  std::string script = "[script]\r\n";
  for (int i = 0; i < kLines; ++i) {
    script.append("n").append(std::to_string(i)).append("=");
    script.append(i % 10 == 0   ? "on 1:TEXT:*hello*:#lounge:{"
                  : i % 10 == 9 ? "}"
                                : "msg $chan Hello $nick, welcome to %room ; 12 /MSG");
    script.append("\r\n");
  }
  return script;
}

// The catalogue of ten remote scripts, and a settings file that has them all open (the caret
// half-way down each, the last tab in front) or none.
std::string SettingsFile(bool withTabs) {
  const std::string script = ScriptOfTypicalLines();
  std::string mainIni = "[rfiles]\r\nn0=users.ini\r\nn1=vars.ini\r\n";
  TCatalogueMemory catalogue{PathOf("zolt.ini"), {"ZOLT SCRIPTS", "ZOLT SCRIPTS/Remote"}, {}, -1};
  for (int i = 0; i < kTabs; ++i) {
    const std::string name = "s" + std::to_string(i) + ".ini";
    Write(name, script);
    mainIni.append("n").append(std::to_string(i + 2)).append("=").append(name).append("\r\n");
    TTabMemory tab;
    tab.ScriptFile = PathOf(name);
    tab.SectionName = "script";
    tab.CaretLine = kLines / 2;
    tab.TopLine = kLines / 2 - 10;
    tab.Bookmarks = {{1, 1, 100}};
    if (withTabs) catalogue.Tabs.push_back(tab);
  }
  Write("zolt.ini", mainIni);
  catalogue.CurrentTab = withTabs ? kTabs - 1 : -1;
  TWindowSettings settings;
  settings.Geometry = QRect(0, 0, 1000, 700);
  settings.Remember(catalogue);
  const std::string path = PathOf(withTabs ? "tabs/zoltscript.ini" : "none/zoltscript.ini");
  WriteWindowSettings(path, settings);
  return path;
}

// As the program starts: the window made, its settings read, shown, the last main INI file
// opened with its tabs, and painted.
void StartUntilPainted(benchmark::State& state, const std::string& settingsFile) {
  for (auto _ : state) {
    auto window =
        std::make_unique<TfrmMain>(std::make_unique<bench::TAnsweringPrompts>(TPromptAnswer::No),
                                   Scratch().path().toStdString());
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
  return zolt::bench::RunWindowBenchmarks(argc, argv);
}
