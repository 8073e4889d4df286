// The search across scripts, or another walk over them that reports as it does (the uses of an
// alias), in a worker thread. The worker owns copies of the scripts to
// search, so it never touches the tree; it never waits for the GUI thread either: results,
// the caption and progress dots go into an outbox, a script at a time, that the GUI thread
// drains when told.
#pragma once

#include <QThread>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "GrepInfo.h"
#include "SearchTerm.h"
#include "scripts/ScriptCatalogue.h"

namespace zolt {

struct TGrepHit {
  TGrepInfo Info;
  std::string Line;        // as stored in the file, without the editor's indentation
  std::string ScriptText;  // the script's text in the tree
  std::size_t Script = 0;  // the script's place in the searched list: one per tree node
  int MatchStart = 0;      // 0-based offset of the matched part in Line, in bytes
  int MatchLength = 0;
  // How Line's bytes read (maybe ANSI for a line of ASCII only, which reads alike in both).
  TTextEncoding Encoding = TTextEncoding::Ansi;
};

// What the worker produced since the GUI thread last looked.
struct TGrepProgress {
  // "Searching for %s in %s" for the script searched latest, and its progress dots, one per
  // 50 lines read: the window shows as many as its caption has room for.
  std::optional<std::string> Caption;
  int Dots = 0;
  std::vector<TGrepHit> Hits;
};

class TScriptSearchListener;

class TGrepThread : public QThread {
  Q_OBJECT
 public:
  // What the worker runs: a walk over scripts that reports through the listener and returns
  // once stop is set.
  using TWalk = std::function<void(const std::atomic<bool>& stop, TScriptSearchListener& listener)>;

  // Everything is in place before the thread starts: the scripts and the term, matched with
  // letter case. The caption names the term's Text(): UTF-8 for a term of characters.
  TGrepThread(std::vector<TScriptEntry> scripts, TSearchTerm term, QObject* parent = nullptr);
  // A term of bytes.
  TGrepThread(std::vector<TScriptEntry> scripts, std::string term, QObject* parent = nullptr);
  // Any other walk; captionPattern names what is looked for and where, for term and each
  // script's file ("Searching for %s in %s"). Its hits open at their matched part: the
  // CaretPos of each is the 1-based column of the match in the line as stored.
  TGrepThread(TWalk walk, std::string captionPattern, std::string term, QObject* parent = nullptr);
  ~TGrepThread() override;

  // The worker stops before its next line or script; what it found before stays in the outbox.
  void RequestStop();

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

  TWalk FWalk;
  std::string FCaptionPattern;
  std::string FTerm;
  bool FOpensAtMatch = true;
  std::atomic<bool> FStop{false};
  mutable std::mutex FMutex;
  TGrepProgress FOutbox;
  bool FNotified = false;
  std::optional<std::string> FFailure;
};

}  // namespace zolt
