#include "ResultsLists.h"

#include <QApplication>
#include <QPointer>

#include "JumpHistory.h"
#include "ScriptTabs.h"
#include "ScriptTree.h"
#include "ScriptView.h"
#include "UserPrompts.h"
#include "editor/SynEdit.h"
#include "grep/D_GrepResults.h"
#include "grep/SearchTerm.h"
#include "grep/thread_Grep.h"
#include "platform/AnsiCodec.h"
#include "platform/Messages.h"
#include "scripts/ScriptCatalogue.h"

namespace zolt {
namespace {

// Search results shown per turn of the event loop: a few milliseconds' work.
constexpr std::size_t kHitsPerDrain = 2000;

}  // namespace

TResultsLists::TResultsLists(const TContext& context)
    : FContext(context), FGrepResults(new TdlgGrepRslts(&context.Window)) {
  connect(FGrepResults, &TdlgGrepRslts::resultChosen, this,
          [this](const TGrepInfo& info) { Guarded([this, &info] { OpenResult(info); }); });
}

TResultsLists::~TResultsLists() {
  Halt();
}

bool TResultsLists::Guarded(const std::function<void()>& operation) {
  return RunGuarded(FContext.Prompts, &FContext.Window, operation);
}

void TResultsLists::StartScriptGrep() {
  // The word at the caret is what one most often looks for; else the term of the last search.
  // Terms are characters (kept in UTF-8), matched in each script's own encoding.
  const TSynEdit& editor = *FContext.Tabs.Editor();
  const QString word = editor.DecodedText(editor.WordAtCursor());
  QStringList history;
  for (const std::string& term : FGrepTerms.Terms())
    history.append(QString::fromStdString(term));
  const std::optional<QString> term = FContext.Prompts.InputWithHistory(
      &FContext.Window, QStringLiteral("Term to search for"),
      QStringLiteral("Please enter a term to search for"),
      word.isEmpty() ? QString::fromStdString(FGrepTerms.Latest()) : word, history);
  if (!term) return;
  const std::string termText = term->toStdString();
  FGrepTerms.Remember(termText);

  Halt();  // one search at a time
  FGrepResults->BeginSearch(termText);
  FResultsList = TResultsList::SearchHits;
  FGrepResults->show();
  StartThread(new TGrepThread(ScriptsAsTheyStand(), TSearchTerm::Characters(termText), this));
}

void TResultsLists::StartThread(TGrepThread* thread) {
  FGrepThread = thread;
  const QPointer<TGrepThread> guard(thread);
  const auto drain = [this, guard] {
    if (guard) ShowProgress(guard);
  };
  connect(thread, &TGrepThread::progressAvailable, this, drain, Qt::QueuedConnection);
  connect(thread, &QThread::finished, this, drain, Qt::QueuedConnection);
  thread->start();
}

void TResultsLists::ShowProgress(TGrepThread* thread) {
  if (thread != FGrepThread) return;  // halted: it has nothing more to say
  FGrepResults->ShowProgress(thread->TakeProgress(kHitsPerDrain));
  // The search is over once the thread has ended and everything it found is shown.
  if (thread->isFinished() && !thread->HasProgress()) ThreadDone(thread);
}

void TResultsLists::ThreadDone(TGrepThread* thread) {
  FGrepThread = nullptr;
  FGrepResults->ShowSummary();
  const std::optional<std::string> failure = thread->Failure();
  thread->deleteLater();
  if (failure) FContext.Prompts.ShowError(FGrepResults, DisplayText(*failure));
}

void TResultsLists::Halt() {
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

std::vector<TScriptEntry> TResultsLists::ScriptsAsTheyStand() const {
  std::vector<TScriptEntry> scripts = FContext.Tree.ScriptsInTreeOrder();
  for (TScriptEntry& script : scripts) {
    const TScriptView* open = FContext.Tabs.ViewOf(script.Info);
    if (open != nullptr && open->Modified()) {
      script.UnsavedLines = std::make_shared<const TScriptLines>(open->Editor()->Lines().Strings());
      script.UnsavedEncoding = open->Editor()->Encoding();
    }
  }
  return scripts;
}

void TResultsLists::OpenResult(const TGrepInfo& info) {
  const TScriptNodeInfo* script =
      PayloadOf(FContext.Tree.NodeOf({info.ScriptFile, false, info.SectionName}));
  if (script == nullptr) return;
  FContext.History.RecordJump([&] {
    if (FContext.Tabs.OpenScript(*script) == nullptr) return;
    FContext.Tabs.Editor()->SetCaretXY(info.CaretPos);
    OpenProblemOnLine(info);
    OpenUseOnLine(info);
    FContext.Tabs.Editor()->EnsureCursorPosVisible();
    FContext.Tabs.Editor()->setFocus();
    FContext.Window.show();
    FContext.Window.activateWindow();
  });
}

void TResultsLists::OpenNextResult(bool backwards) {
  if (!FGrepResults->ChooseNextResult(backwards)) QApplication::beep();
}

}  // namespace zolt
