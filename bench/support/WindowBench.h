// What the benchmarks that drive the main window share: prompts that answer at once without a
// window, the GUI thread's own CPU time, one window of a kind for a whole run.
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

#include <QApplication>
#include <optional>

#include "app/UserPrompts.h"
#include "support/WidgetBenchMain.h"

namespace zolt::bench {

// Every question gets the same answer: Yes also overwrites a script changed on disk, saves
// every modified script and chooses the first of several items; No cancels those and
// discards. A search asks for Term.
class TAnsweringPrompts : public IUserPrompts {
 public:
  explicit TAnsweringPrompts(TPromptAnswer answer = TPromptAnswer::No) : FAnswer(answer) {}

  std::optional<QString> Term;

  TPromptAnswer AskYesNoCancel(QWidget*, const QString&) override { return FAnswer; }
  std::optional<QString> InputQuery(QWidget*, const QString&, const QString&) override {
    return Term;
  }
  std::optional<QString> OpenFile(QWidget*, const QString&, const QString&, const QString&,
                                  const QString&) override {
    return std::nullopt;
  }
  void ShowError(QWidget*, const QString&) override {}
  std::optional<int> ChooseItem(QWidget*, const QString&, const QStringList&) override {
    if (FAnswer == TPromptAnswer::Yes) return 0;
    return std::nullopt;
  }
  TDiskConflictAnswer AskDiskConflict(QWidget*, const QString&) override {
    return FAnswer == TPromptAnswer::Yes ? TDiskConflictAnswer::Overwrite
                                         : TDiskConflictAnswer::Cancel;
  }
  TSaveAllAnswer AskSaveAll(QWidget*, const QString&) override {
    return FAnswer == TPromptAnswer::Yes ? TSaveAllAnswer::SaveAll : TSaveAllAnswer::Discard;
  }

 private:
  TPromptAnswer FAnswer;
};

// The calling thread's CPU time: what a loaded machine gives to other processes is left out.
inline double ThreadCpuMilliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// One window of a kind for every benchmark of a run, made at its first use and gone with the
// application, before it: no widget may outlive its QApplication.
template <typename TWindow>
TWindow& KeptForTheRun() {
  static TWindow* kept = [] {
    qAddPostRoutine([] { delete kept; });
    return new TWindow;
  }();
  return *kept;
}

}  // namespace zolt::bench
