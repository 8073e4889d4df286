// The main window at scale, offscreen: a keystroke with 50 tabs of 10,000 lines open beside
// the same with one tab, and a 1,000,000-line script opened until painted, with the memory the
// process holds then. Run the million-line benchmark alone for its memory figures.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTabBar>
#include <fstream>
#include <string>

#include "app/F_Main.h"
#include "app/ScriptTree.h"
#include "editor/SynEdit.h"
#include "scripts/ScriptCatalogue.h"
#include "scripts/zoltscript_Classes.h"
#include "support/ScratchFiles.h"
#include "support/WindowBench.h"

namespace zolt {
namespace {

using bench::ScratchDir;
using bench::WriteScratchFile;

// A window listing scriptCount remote scripts of lineCount lines each.
struct TCatalogueWindow {
  TCatalogueWindow(int scriptCount, int lineCount) {
    // The first two entries of the remote list name the users and the variables files.
    std::string mainIni = "[rfiles]\r\nn0=users.ini\r\nn1=vars.ini\r\n";
    for (int i = 0; i < scriptCount; ++i) {
      const std::string name = "s" + std::to_string(scriptCount) + "-" + std::to_string(lineCount) +
                               "-" + std::to_string(i) + ".ini";
      WriteScratchFile(name, bench::TypicalIniScript(lineCount));
      mainIni.append("n").append(std::to_string(i + 2)).append("=").append(name).append("\r\n");
    }
    window.resize(800, 600);
    window.show();
    QApplication::processEvents();
    window.OpenMainIniFile(
        WriteScratchFile("zolt-" + std::to_string(scriptCount) + ".ini", mainIni));
    QApplication::processEvents();
  }
  // The scripts' nodes, in tree order.
  std::vector<QTreeWidgetItem*> Scripts() const {
    std::vector<QTreeWidgetItem*> scripts;
    for (QTreeWidgetItem* node : window.Tree()->NodesInTreeOrder()) {
      const TScriptNodeInfo* info = PayloadOf(node);
      if (info != nullptr && ScriptKindOfSection(info->SectionName) == TScriptKind::Remote)
        scripts.push_back(node);
    }
    return scripts;
  }
  void Open(QTreeWidgetItem* node) {
    window.Tree()->setCurrentItem(node);
    QApplication::processEvents();
  }

  TfrmMain window{std::make_unique<bench::TAnsweringPrompts>(TPromptAnswer::No),
                  ScratchDir().path().toStdString()};
};

void SendKey(QWidget* to, int key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(to, &press);
}

// A letter typed and taken back in the middle of the current script, each painted.
void BM_KeystrokeWithTabsOpen(benchmark::State& state) {
  TCatalogueWindow catalogue(static_cast<int>(state.range(0)), 10000);
  const std::vector<QTreeWidgetItem*> scripts = catalogue.Scripts();
  for (QTreeWidgetItem* script : scripts)
    catalogue.Open(script);
  TSynEdit* editor = catalogue.window.Buff();
  editor->SetCaretXY({5, 5000});
  bool typed = false;
  for (auto _ : state) {
    typed = !typed;
    if (typed) {
      SendKey(editor, Qt::Key_X, QStringLiteral("x"));
    } else {
      SendKey(editor, Qt::Key_Backspace);
    }
    editor->viewport()->repaint();
  }
  state.counters["tabs"] = catalogue.window.Tabs()->count();
  state.counters["lines"] = editor->Lines().Count();
}
BENCHMARK(BM_KeystrokeWithTabsOpen)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

// Resident and peak memory of the process, in MB, from the kernel's account.
double StatusMegabytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024;
  }
  return 0;
}

void BM_OpenMillionLineScriptUntilPainted(benchmark::State& state) {
  TCatalogueWindow catalogue(1, 1000000);
  QTreeWidgetItem* script = catalogue.Scripts().front();
  for (auto _ : state) {
    state.PauseTiming();
    // Away to its folder and its tab closed, so that selecting it loads it again.
    catalogue.window.Tree()->setCurrentItem(script->parent());
    if (catalogue.window.Tabs()->count() > 0) {
      QKeyEvent close(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier);
      QApplication::sendEvent(catalogue.window.Buff(), &close);
    }
    QApplication::processEvents();
    state.ResumeTiming();
    catalogue.window.Tree()->setCurrentItem(script);
    catalogue.window.Buff()->viewport()->repaint();
  }
  state.counters["lines"] = catalogue.window.Buff()->Lines().Count();
  state.counters["resident_mb"] = StatusMegabytes("VmRSS");
  state.counters["peak_mb"] = StatusMegabytes("VmHWM");
}
BENCHMARK(BM_OpenMillionLineScriptUntilPainted)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace zolt

int main(int argc, char** argv) {
  return zolt::bench::RunWidgetBenchmarks(argc, argv);
}
