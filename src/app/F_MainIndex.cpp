// The main window's definition index: built by a worker after OPEN from copies of the tree's
// payloads, halted like the search when the catalogue goes, installed in one move when done,
// brought up to date for a script when it is saved. It gives the tree its marks on scripts
// with errors, the problems list the problems of the scripts as saved, and go to definition and
// completion their names.
#include <QPointer>
#include <QThread>
#include <QTreeWidgetItem>
#include <atomic>
#include <optional>

#include "EditorProblems.h"
#include "F_Main.h"
#include "ScriptTree.h"
#include "TreeWarningMarks.h"
#include "scripts/DefinitionIndex.h"
#include "scripts/ScriptCatalogue.h"

namespace zolt {

// What the worker and the window share: the worker writes Result before it ends, and the
// window reads it only after the thread has finished.
struct TIndexJob {
  std::atomic<bool> Stop{false};
  std::optional<TDefinitionIndex> Result;
};

const TDefinitionIndex* TfrmMain::DefinitionIndex() const {
  return FDefinitionIndex.get();
}

void TfrmMain::StartDefinitionIndex() {
  HaltDefinitionIndex();
  auto job = std::make_shared<TIndexJob>();
  QThread* thread = QThread::create([job, scripts = PayloadsOf(ScriptsInTreeOrder())] {
    job->Result = TDefinitionIndex::Build(scripts, job->Stop);
  });
  FIndexThread = thread;
  FIndexJob = std::move(job);
  const QPointer<QThread> guard(thread);
  connect(
      thread, &QThread::finished, this,
      [this, guard] {
        if (guard && guard == FIndexThread) DefinitionIndexBuilt();
      },
      Qt::QueuedConnection);
  thread->start(QThread::LowPriority);
}

void TfrmMain::HaltDefinitionIndex() {
  if (FIndexThread != nullptr) {
    // The worker checks the flag before each script, so the wait is one script's reading.
    FIndexJob->Stop = true;
    FIndexThread->wait();
    delete std::exchange(FIndexThread, nullptr);
  }
  FIndexJob.reset();
  FDefinitionIndex.reset();
  FSavedWhileIndexing.clear();
}

void TfrmMain::DefinitionIndexBuilt() {
  QThread* thread = std::exchange(FIndexThread, nullptr);
  thread->wait();
  thread->deleteLater();
  const std::shared_ptr<TIndexJob> job = std::exchange(FIndexJob, nullptr);
  if (!job->Result) return;
  FDefinitionIndex = std::make_unique<TDefinitionIndex>(std::move(*job->Result));
  // The worker may have read these before they were saved.
  for (const TScriptNodeInfo& saved : std::exchange(FSavedWhileIndexing, {}))
    FDefinitionIndex->Update(IndexScript(saved));
  ShowErrorMarks();
}

void TfrmMain::UpdateDefinitionIndex(const TScriptNodeInfo& saved) {
  if (FIndexThread != nullptr) {
    FSavedWhileIndexing.push_back(saved);
    return;
  }
  if (FDefinitionIndex == nullptr) return;
  TIndexedScript indexed = IndexScript(saved);
  const QString warning = ErrorMarkText(indexed.Problems);
  FDefinitionIndex->Update(std::move(indexed));
  if (QTreeWidgetItem* node = NodeOf(saved)) SetWarningMark(node, warning);
}

}  // namespace zolt
