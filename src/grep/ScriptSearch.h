// The search across scripts without any window: reads every script of a list, each in its own
// layout, and matches each line against one compiled term. The grep worker thread and
// "zoltscript grep" both run it; it reports through a listener in the calling thread, in the
// list's order, while helper threads read and match the scripts ahead.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "PatternMatch.h"
#include "ScriptHitReader.h"
#include "SearchTerm.h"
#include "scripts/ScriptCatalogue.h"

namespace zolt {

// A progress dot follows every this many lines of a script.
inline constexpr int kLinesPerProgressDot = 50;

class TScriptSearchListener {
 public:
  virtual ~TScriptSearchListener() = default;
  // Before the lines of each script.
  virtual void ScriptStarted(const TScriptEntry& script) = 0;
  // A matching line, as stored without the indentation the editor adds; hit.Line lives until
  // the next script starts.
  virtual void LineMatched(const TScriptEntry& script, const TScriptHit& hit) = 0;
  // After lines 50, 100, 150, ... of the current script, as far as it was read: a file that
  // cannot hold a match is skipped without reading its lines.
  virtual void ProgressDot() = 0;
  // Whether each hit must tell its line's encoding (TScriptHit::Encoding), as a window that shows
  // the lines as text needs; printing bytes does not, and is spared looking at every hit line.
  virtual bool NeedsLineEncodings() const { return false; }
  // Right after ScriptStarted, for a script whose file could not be read (error: FileErrorText's
  // reason); it has no lines.
  virtual void ScriptUnreadable(const TScriptEntry& /*script*/, int /*error*/) {}
};

class TScriptSearch {
 public:
  // scripts: the tree's scripts in tree order, copied, so that the search never needs the
  // tree. The term is compiled here, once for each encoding it needs.
  TScriptSearch(std::vector<TScriptEntry> scripts, const TSearchTerm& term, TCaseMode caseMode);
  // A term of bytes.
  TScriptSearch(std::vector<TScriptEntry> scripts, std::string term, TCaseMode caseMode);

  const std::string& Term() const { return FTerm; }

  // The threads that read and match by default: one per core this process may run on, up to
  // four.
  static unsigned DefaultWorkers();

  // Reads INI-layout scripts by their keys n0, n1, ... and plain scripts by their lines, or an
  // open script's unsaved lines (in the entry's UnsavedEncoding) where the entry holds them,
  // each matched in its own encoding; a file
  // that cannot be read has no lines and is reported as unreadable. Reports in list order, whatever
  // the number of workers. Returns quietly, before the next script or line, once stop is set. An
  // exception from matching or from the listener ends the walk and reaches the caller, after the
  // reports of everything before it.
  void Run(const std::atomic<bool>& stop, TScriptSearchListener& listener,
           unsigned workers = DefaultWorkers()) const;

 private:
  std::vector<TScriptEntry> FScripts;
  std::string FTerm;
  TTermForms FForms;
};

// Reads one script and finds what a walk over scripts reports of it; called on several threads
// at once, each with an outcome of its own.
using TScriptScan = std::function<void(const TScriptEntry& script, const std::atomic<bool>& stop,
                                       TScriptOutcome& outcome)>;

// The walk under every search across scripts: workers threads scan the scripts ahead, and the
// caller reports each script's outcome in list order, as TScriptSearch::Run describes.
void WalkScripts(const std::vector<TScriptEntry>& scripts, const TScriptScan& scan,
                 const std::atomic<bool>& stop, TScriptSearchListener& listener, unsigned workers);

}  // namespace zolt
