#include "DefinitionIndexWorker.h"

#include <QThread>
#include <algorithm>
#include <atomic>

#include "WorkerThread.h"

namespace zolt {

// What the worker and the window share: the worker writes the results before it ends, and the
// window reads them only after the thread has finished.
struct TDefinitionIndexWorker::TJob {
  std::vector<TScriptNodeInfo> Scripts;
  bool WholeCatalogue = false;
  std::atomic<bool> Stop{false};
  std::optional<TDefinitionIndex> Built;
  std::vector<TIndexedScript> Refreshed;

  void Work() {
    if (WholeCatalogue) {
      Built = TDefinitionIndex::Build(Scripts, Stop);
      return;
    }
    for (const TScriptNodeInfo& script : Scripts) {
      if (Stop) return;
      Refreshed.push_back(IndexScript(script));
    }
  }
};

TDefinitionIndexWorker::TDefinitionIndexWorker(QObject* parent) : QObject(parent) {}

TDefinitionIndexWorker::~TDefinitionIndexWorker() {
  Halt();
}

void TDefinitionIndexWorker::Start(std::vector<TScriptNodeInfo> scripts) {
  Halt();
  auto job = std::make_shared<TJob>();
  job->Scripts = std::move(scripts);
  job->WholeCatalogue = true;
  Run(std::move(job));
}

void TDefinitionIndexWorker::Refresh(const TScriptNodeInfo& script) {
  if (std::find(FWaiting.begin(), FWaiting.end(), script) == FWaiting.end())
    FWaiting.push_back(script);
  if (FThread == nullptr) RefreshWaiting();
}

bool TDefinitionIndexWorker::Building() const {
  return FJob != nullptr && FJob->WholeCatalogue;
}

void TDefinitionIndexWorker::RefreshWaiting() {
  auto job = std::make_shared<TJob>();
  job->Scripts = std::exchange(FWaiting, {});
  Run(std::move(job));
}

void TDefinitionIndexWorker::Run(std::shared_ptr<TJob> job) {
  FThread = StartWorkerThread(
      this, [job] { job->Work(); }, FThread, [this] { Finished(); });
  FJob = std::move(job);
}

void TDefinitionIndexWorker::Halt() {
  FWaiting.clear();
  if (FThread == nullptr) return;
  FJob->Stop = true;
  FThread->wait();
  // Its queued end goes with it: a halted job hands over nothing.
  delete std::exchange(FThread, nullptr);
  FJob.reset();
}

void TDefinitionIndexWorker::Finished() {
  QThread* thread = std::exchange(FThread, nullptr);
  thread->wait();
  thread->deleteLater();
  const std::shared_ptr<TJob> job = std::exchange(FJob, nullptr);
  // Scripts saved meanwhile may have been read before their save: read again after this.
  if (job->Built) emit built(std::make_shared<TDefinitionIndex>(std::move(*job->Built)));
  if (!job->Refreshed.empty()) emit refreshed(std::move(job->Refreshed));
  if (FThread == nullptr && !FWaiting.empty()) RefreshWaiting();
}

}  // namespace zolt
