#include "DefinitionIndexWorker.h"

#include <QPointer>
#include <QThread>
#include <atomic>

namespace zolt {

// What the worker and the window share: the worker writes Result before it ends, and the
// window reads it only after the thread has finished.
struct TDefinitionIndexWorker::TJob {
  std::atomic<bool> Stop{false};
  std::optional<TDefinitionIndex> Result;
};

TDefinitionIndexWorker::TDefinitionIndexWorker(QObject* parent) : QObject(parent) {}

TDefinitionIndexWorker::~TDefinitionIndexWorker() {
  Halt();
}

void TDefinitionIndexWorker::Start(std::vector<TScriptNodeInfo> scripts) {
  Halt();
  auto job = std::make_shared<TJob>();
  QThread* thread = QThread::create([job, scripts = std::move(scripts)] {
    job->Result = TDefinitionIndex::Build(scripts, job->Stop);
  });
  FThread = thread;
  FJob = std::move(job);
  // A halted build's thread is deleted before its queued end arrives: the guard tells.
  const QPointer<QThread> guard(thread);
  connect(
      thread, &QThread::finished, this,
      [this, guard] {
        if (guard && guard == FThread) Finished();
      },
      Qt::QueuedConnection);
  thread->start(QThread::LowPriority);
}

void TDefinitionIndexWorker::Halt() {
  if (FThread == nullptr) return;
  FJob->Stop = true;
  FThread->wait();
  // Its queued end goes with it: a halted build installs nothing.
  delete std::exchange(FThread, nullptr);
  FJob.reset();
}

void TDefinitionIndexWorker::Finished() {
  QThread* thread = std::exchange(FThread, nullptr);
  thread->wait();
  thread->deleteLater();
  const std::shared_ptr<TJob> job = std::exchange(FJob, nullptr);
  if (job->Result) emit built(std::make_shared<TDefinitionIndex>(std::move(*job->Result)));
}

}  // namespace zolt
