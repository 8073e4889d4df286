// The search across scripts in a worker thread. The worker owns copies of the scripts to
// search, so it never touches the tree; it never waits for the GUI thread either: results,
// the caption and progress dots go into an outbox that the GUI thread drains when told.
#pragma once

#include <QThread>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "scripts/zoltscript_Classes.h"

namespace zolt {

struct TGrepHit {
  TGrepInfo Info;
  std::string Line;  // as stored in the file, without the editor's indentation
};

// What the worker produced since the GUI thread last looked.
struct TGrepProgress {
  std::optional<std::string> Caption;  // the caption's latest text, dots included
  std::vector<TGrepHit> Hits;
};

class TGrepThread : public QThread {
  Q_OBJECT
 public:
  // Everything is in place before the thread starts: the scripts, the term as typed and the
  // case mode.
  TGrepThread(std::vector<TScriptNodeInfo> scripts, std::string term, QObject* parent = nullptr);
  ~TGrepThread() override;

  // The worker stops before its next line or script; whatever it produces is dropped.
  void RequestStop();
  bool StopRequested() const { return FStop.load(); }

  // GUI thread: takes the outbox's contents, at most maxHits results at a time so that showing
  // them never holds the GUI thread long; the rest is announced again.
  TGrepProgress TakeProgress(std::size_t maxHits = SIZE_MAX);

  // Whether the outbox holds anything not yet taken.
  bool HasProgress() const;

  // The message of the error that ended the search, if one did.
  std::optional<std::string> Failure() const;

 signals:
  // Emitted when the outbox gets something after being empty: one notification per batch.
  void progressAvailable();

 protected:
  void run() override;

 private:
  class Listener;
  void Post(const std::function<void(TGrepProgress&)>& change);

  std::vector<TScriptNodeInfo> FScripts;
  std::string FTerm;
  std::atomic<bool> FStop{false};
  mutable std::mutex FMutex;
  TGrepProgress FOutbox;
  bool FNotified = false;
  std::optional<std::string> FFailure;
};

}  // namespace zolt
