// Builds the definition index of a catalogue in a thread of its own, from copies of the
// scripts' payloads, so that the window goes on while every script is read and checked. The
// worker idiom of the program's background work: an atomic stop flag the worker checks before
// each script, and the result handed over by value once the thread has ended.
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

  // Halts a build still running, then starts one over the scripts, in their order.
  void Start(std::vector<TScriptNodeInfo> scripts);
  // Stops the build, if one runs, and waits for it: the wait is one script's reading.
  void Halt();
  bool Running() const { return FThread != nullptr; }

 signals:
  // In the thread that started the build, once it has ended: the index of every script.
  void built(std::shared_ptr<TDefinitionIndex> index);

 private:
  struct TJob;

  void Finished();

  QThread* FThread = nullptr;
  std::shared_ptr<TJob> FJob;
};

}  // namespace zolt
