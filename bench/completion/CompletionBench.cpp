// Completion with 10,000 candidates: the list opened and filtered without a display, and the
// popup of the main window offscreen, opened with Ctrl+Space and fed one keystroke at a time,
// everything the GUI thread does for it short of painting.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <array>
#include <atomic>
#include <fstream>

#include "app/CompletionPopup.h"
#include "app/F_Main.h"
#include "app/ScriptTree.h"
#include "editor/SampleScript.h"
#include "editor/SynEdit.h"
#include "platform/FileIO.h"
#include "platform/HelpFile.h"
#include "scripts/Completion.h"
#include "scripts/DefinitionIndex.h"
#include "support/WindowBench.h"

namespace zolt {
namespace {

constexpr int kAliases = 10000;

// "kotamiru", "bepasuno" ...: names that share starts and middles as a real catalogue's do.
std::string AliasName(int i) {
  static constexpr std::array<const char*, 20> kSyllables = {
      "ko", "ta", "mi", "ru", "be", "pa", "su", "no", "ge", "li",
      "da", "ve", "xo", "ha", "ni", "ju", "fe", "wa", "yo", "ze"};
  std::string name;
  for (const int part : {i % 20, (i / 20) % 20, (i / 400) % 20, (i / 8000) % 20})
    name += kSyllables[static_cast<std::size_t>(part)];
  return name;
}

const std::vector<TCompletionWord>& BuiltIn() {
  static const HelpFile help = HelpFile::Parse(ReadWholeFile(ZOLT_HELP_FILE).value_or(""));
  static const std::vector<TCompletionWord> words = BuiltInCompletionWords(
      help, std::vector<std::string>{"FINGER", "PING"}, std::vector<std::string>{"/CTCP", "/MSG"});
  return words;
}

const TDefinitionIndex& Index() {
  static const TDefinitionIndex index = [] {
    std::vector<TIndexedScript> scripts(100);
    for (int i = 0; i < kAliases; ++i) {
      TIndexedScript& script = scripts[static_cast<std::size_t>(i % 100)];
      std::string file = "s";
      file.append(std::to_string(i % 100)).append(".txt");
      script.Script = {file, true, "aliases"};
      script.Aliases.push_back(
          {i / 100 + 1, AliasName(i), std::string("alias ").append(AliasName(i)), false});
    }
    return TDefinitionIndex(std::move(scripts));
  }();
  return index;
}

TCompletionSources Sources(const std::vector<std::string>& script) {
  TCompletionSources sources;
  sources.BuiltIn = BuiltIn();
  sources.Index = &Index();
  sources.ScriptLines = script;
  return sources;
}

void OpenList(benchmark::State& state, int scriptLines) {
  const std::vector<std::string> script = bench::SampleScript(scriptLines);
  std::size_t shown = 0;
  for (auto _ : state) {
    const TCompletionList list(Sources(script), "");
    shown = list.MatchCount();
  }
  state.counters["candidates"] = static_cast<double>(shown);
}

// Ctrl+Space on an empty word in a 2,000-line script: every candidate is shown.
void BM_ListOpensWith10000Candidates(benchmark::State& state) {
  OpenList(state, 2000);
}
BENCHMARK(BM_ListOpensWith10000Candidates)->Unit(benchmark::kMillisecond);

// The same in a 100,000-line script, whose words are read each time the list opens.
void BM_ListOpensIn100000LineScript(benchmark::State& state) {
  OpenList(state, 100000);
}
BENCHMARK(BM_ListOpensIn100000LineScript)->Unit(benchmark::kMillisecond);

// Typing "kota" and taking it back again, one character per call.
void BM_ListFiltersPerKeystroke(benchmark::State& state) {
  const std::vector<std::string> script = bench::SampleScript(2000);
  TCompletionList list(Sources(script), "");
  constexpr std::array<const char*, 8> kTyped = {"", "k", "ko", "kot", "kota", "kot", "ko", "k"};
  std::size_t step = 0;
  for (auto _ : state)
    list.Filter(kTyped[step++ % kTyped.size()]);
}
BENCHMARK(BM_ListFiltersPerKeystroke)->Unit(benchmark::kMicrosecond);

// The main window over a client folder with 10,000 aliases, editing a 2,000-line remote script
// at a new empty line, with the program's help file beside it.
struct CompletingWindow {
  CompletingWindow() {
    std::ofstream aliases(Path("aliases.txt"), std::ios::binary);
    for (int i = 0; i < kAliases; ++i)
      aliases << "/" << AliasName(i) << " echo -a " << i << "\r\n";
    std::ofstream remote(Path("remote.ini"), std::ios::binary);
    remote << "[script]\r\n";
    const std::vector<std::string> script = bench::SampleScript(2000);
    for (std::size_t i = 0; i < script.size(); ++i)
      remote << "n" << i << "=" << script[i] << "\r\n";
    remote.close();
    aliases.close();
    std::ofstream(Path("SYNHELP.HLP"), std::ios::binary)
        << ReadWholeFile(ZOLT_HELP_FILE).value_or("");
    std::ofstream(Path("zolt.ini"), std::ios::binary)
        << "[afiles]\r\nn0=aliases.txt\r\n[rfiles]\r\nn0=users.ini\r\nn1=vars.ini\r\nn2=remote."
           "ini\r\n";
    window.resize(800, 600);
    window.show();
    window.OpenMainIniFile(Path("zolt.ini"));
    while (window.DefinitionIndex() == nullptr)
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    for (QTreeWidgetItem* node : window.Tree()->NodesInTreeOrder()) {
      if (node->text(0) == "remote.ini") window.Tree()->setCurrentItem(node);
    }
    window.Buff()->setFocus();
    window.Buff()->SetCaretXY({1, window.Buff()->Lines().Count()});
    Key(Qt::Key_End);
    Key(Qt::Key_Return);
    popup = window.findChild<TCompletionPopup*>();
  }
  std::string Path(const char* name) const { return dir.path().toStdString() + "/" + name; }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(window.Buff(), &press);
  }

  QTemporaryDir dir;
  TfrmMain window{std::make_unique<bench::TAnsweringPrompts>(), dir.path().toStdString()};
  TCompletionPopup* popup = nullptr;
};

CompletingWindow& Window() {
  static CompletingWindow window;
  return window;
}

void BM_PopupOpensWith10000Candidates(benchmark::State& state) {
  CompletingWindow& window = Window();
  for (auto _ : state) {
    window.Key(Qt::Key_Space, Qt::ControlModifier);
    state.PauseTiming();
    if (!window.popup->IsOpen()) state.SkipWithError("the list did not open");
    state.counters["candidates"] = static_cast<double>(window.popup->List()->MatchCount());
    window.Key(Qt::Key_Escape);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PopupOpensWith10000Candidates)->Unit(benchmark::kMillisecond);

// A "k" typed and taken back in turn: the list narrows to the names holding it and widens to
// all 10,000 again, the costlier way.
void BM_PopupKeystroke(benchmark::State& state) {
  CompletingWindow& window = Window();
  window.Key(Qt::Key_Space, Qt::ControlModifier);
  bool typed = false;
  for (auto _ : state) {
    if (typed) {
      window.Key(Qt::Key_Backspace);
    } else {
      window.Key(Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
    }
    typed = !typed;
  }
  if (!window.popup->IsOpen()) state.SkipWithError("the list closed");
  if (typed) window.Key(Qt::Key_Backspace);
  window.Key(Qt::Key_Escape);
}
BENCHMARK(BM_PopupKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zolt

int main(int argc, char** argv) {
  return zolt::bench::RunWidgetBenchmarks(argc, argv);
}
