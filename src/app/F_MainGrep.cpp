// The main window's side of the search across scripts: asking for the term, running the worker,
// handing its results to the results window, and opening a result.
#include <QPointer>
#include <QTreeWidgetItem>

#include "F_Main.h"
#include "ScriptTree.h"
#include "editor/SynEdit.h"
#include "grep/D_GrepResults.h"
#include "grep/thread_Grep.h"
#include "platform/AnsiCodec.h"
#include "platform/Messages.h"

namespace zolt {
namespace {

// Search results shown per turn of the event loop: a few milliseconds' work.
constexpr std::size_t kHitsPerDrain = 2000;

}  // namespace

void TfrmMain::StartScriptGrep() {
  const std::optional<QString> term =
      FPrompts->InputQuery(this, QStringLiteral("Term to search for"),
                           QStringLiteral("Please enter a term to search for"));
  if (!term) return;
  const std::string termBytes = TypedAnsiBytes(*term);

  HaltScriptGrep();  // one search at a time
  FGrepResults->ClearResults();
  FGrepResults->show();
  auto* thread = new TGrepThread(ScriptsInTreeOrder(), termBytes, this);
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
  delete thread;
}

std::vector<TScriptNodeInfo> TfrmMain::ScriptsInTreeOrder() const {
  std::vector<TScriptNodeInfo> scripts;
  for (const QTreeWidgetItem* node : FTree->NodesInTreeOrder()) {
    if (const TScriptNodeInfo* info = PayloadOf(node)) scripts.push_back(*info);
  }
  return scripts;
}

void TfrmMain::OpenGrepResult(const TGrepInfo& info) {
  // Every node of that script is selected in turn; the last one stays selected.
  for (QTreeWidgetItem* node : FTree->NodesInTreeOrder()) {
    const TScriptNodeInfo* payload = PayloadOf(node);
    if (payload == nullptr || payload->ScriptFile != info.ScriptFile ||
        payload->SectionName != info.SectionName) {
      continue;
    }
    FTree->setCurrentItem(node);
    FBuff->SetCaretXY(info.CaretPos);
    FBuff->EnsureCursorPosVisible();
    FBuff->setFocus();
    show();
    activateWindow();
  }
}

}  // namespace zolt
