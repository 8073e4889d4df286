// The main window's side of the search across scripts: asking for the term, running the worker,
// handing its results to the results window, and opening a result.
#include <QApplication>
#include <QPointer>
#include <QTreeWidgetItem>

#include "F_Main.h"
#include "JumpHistory.h"
#include "ScriptTabs.h"
#include "ScriptTree.h"
#include "ScriptView.h"
#include "editor/SynEdit.h"
#include "grep/D_GrepResults.h"
#include "grep/thread_Grep.h"
#include "platform/AnsiCodec.h"
#include "platform/Messages.h"
#include "scripts/ScriptCatalogue.h"

namespace zolt {
namespace {

// Search results shown per turn of the event loop: a few milliseconds' work.
constexpr std::size_t kHitsPerDrain = 2000;

}  // namespace

void TfrmMain::StartScriptGrep() {
  // The word at the caret is what one most often looks for; else the term of the last search.
  const std::string word = Buff()->WordAtCursor();
  QStringList history;
  for (const std::string& term : FGrepTerms.Terms())
    history.append(AnsiToUnicode(term));
  const std::optional<QString> term =
      FPrompts->InputWithHistory(this, QStringLiteral("Term to search for"),
                                 QStringLiteral("Please enter a term to search for"),
                                 AnsiToUnicode(word.empty() ? FGrepTerms.Latest() : word), history);
  if (!term) return;
  const std::string termBytes = TypedAnsiBytes(*term);
  FGrepTerms.Remember(termBytes);

  HaltScriptGrep();  // one search at a time
  FGrepResults->BeginSearch(termBytes);
  FResultsList = TResultsList::SearchHits;
  FGrepResults->show();
  StartResultsThread(new TGrepThread(ScriptsAsTheyStand(), termBytes, this));
}

void TfrmMain::StartResultsThread(TGrepThread* thread) {
  FGrepThread = thread;
  const QPointer<TGrepThread> guard(thread);
  const auto drain = [this, guard] {
    if (guard) ShowGrepProgress(guard);
  };
  connect(thread, &TGrepThread::progressAvailable, this, drain, Qt::QueuedConnection);
  connect(thread, &QThread::finished, this, drain, Qt::QueuedConnection);
  thread->start();
}

void TfrmMain::ShowGrepProgress(TGrepThread* thread) {
  if (thread != FGrepThread) return;  // halted: it has nothing more to say
  FGrepResults->ShowProgress(thread->TakeProgress(kHitsPerDrain));
  // The search is over once the thread has ended and everything it found is shown.
  if (thread->isFinished() && !thread->HasProgress()) GrepThreadDone(thread);
}

void TfrmMain::GrepThreadDone(TGrepThread* thread) {
  FGrepThread = nullptr;
  FGrepResults->ShowSummary();
  const std::optional<std::string> failure = thread->Failure();
  thread->deleteLater();
  if (failure) FPrompts->ShowError(FGrepResults, DisplayText(*failure));
}

void TfrmMain::HaltScriptGrep() {
  if (FGrepThread == nullptr) return;
  TGrepThread* thread = std::exchange(FGrepThread, nullptr);
  // The worker never waits for this thread, so waiting for it to notice the stop is safe; it
  // checks before every line.
  thread->RequestStop();
  thread->wait();
  // What it found before the stop stays listed, with the summary of it.
  FGrepResults->ShowProgress(thread->TakeProgress());
  FGrepResults->ShowSummary();
  delete thread;
}

std::vector<TScriptEntry> TfrmMain::ScriptsAsTheyStand() const {
  std::vector<TScriptEntry> scripts = FTree->ScriptsInTreeOrder();
  for (TScriptEntry& script : scripts) {
    const TScriptView* open = FScriptTabs->ViewOf(script.Info);
    if (open != nullptr && open->Modified())
      script.UnsavedLines = std::make_shared<const TScriptLines>(open->Editor()->Lines().Strings());
  }
  return scripts;
}

void TfrmMain::OpenGrepResult(const TGrepInfo& info) {
  const TScriptNodeInfo* script =
      PayloadOf(FTree->NodeOf({info.ScriptFile, false, info.SectionName}));
  if (script == nullptr) return;
  FHistory->RecordJump([&] {
    if (FScriptTabs->OpenScript(*script) == nullptr) return;
    Buff()->SetCaretXY(info.CaretPos);
    OpenProblemOnLine(info);
    OpenUseOnLine(info);
    Buff()->EnsureCursorPosVisible();
    Buff()->setFocus();
    show();
    activateWindow();
  });
}

void TfrmMain::OpenNextGrepResult(bool backwards) {
  if (!FGrepResults->ChooseNextResult(backwards)) QApplication::beep();
}

}  // namespace zolt
