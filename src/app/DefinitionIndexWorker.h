// Builds the definition index of a catalogue in a thread of its own, from copies of the
// scripts' payloads, so that the window goes on while every script is read and checked; reads
// a saved script again the same way. The worker idiom of the program's background work: an
// atomic stop flag the worker checks before each script, and the result handed over by value
// once the thread has ended.
#pragma once

#include <QObject>
#include <memory>
#include <optional>
#include <vector>

#include "scripts/DefinitionIndex.h"

class QThread;

namespace zolt {

class TDefinitionIndexWorker : public QObject {
  Q_OBJECT
 public:
  explicit TDefinitionIndexWorker(QObject* parent = nullptr);
  ~TDefinitionIndexWorker() override;  // halts a build still running
  TDefinitionIndexWorker(const TDefinitionIndexWorker&) = delete;
  TDefinitionIndexWorker& operator=(const TDefinitionIndexWorker&) = delete;

  // Halts the work still running, then starts a build over the scripts, in their order.
  void Start(std::vector<TScriptNodeInfo> scripts);
  // Reads a script again (after a save or a change on disk), once the work under way is done.
  void Refresh(const TScriptNodeInfo& script);
  // Stops the work, if any runs, and waits for it: the wait is one script's reading. Scripts
  // waiting for their refresh are forgotten.
  void Halt();
  // A build of the whole catalogue is under way.
  bool Building() const;

 signals:
  // In the thread that started the build, once it has ended: the index of every script.
  void built(std::shared_ptr<TDefinitionIndex> index);
  // The same for scripts read again.
  void refreshed(std::vector<TIndexedScript> scripts);

 private:
  struct TJob;

  void Run(std::shared_ptr<TJob> job);
  void Finished();
  void RefreshWaiting();

  QThread* FThread = nullptr;
  std::shared_ptr<TJob> FJob;
  std::vector<TScriptNodeInfo> FWaiting;  // to refresh after the work under way
};

}  // namespace zolt
