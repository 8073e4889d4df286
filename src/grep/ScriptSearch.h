// The search across scripts without any window: reads every script of a list, each in its own
// layout, and matches each line against one compiled term. The grep worker thread and
// "zoltscript grep" both run it; it reports through a listener in the calling thread.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "scripts/zoltscript_Classes.h"

namespace zolt {

enum class TCaseMode { Sensitive, IgnoreCase };

// A progress dot follows every this many lines of a script.
inline constexpr int kLinesPerProgressDot = 50;

class TScriptSearchListener {
 public:
  virtual ~TScriptSearchListener() = default;
  // Before the lines of each script are read.
  virtual void ScriptStarted(const TScriptNodeInfo& script) = 0;
  // lineNo is the editor's 1-based line number (key n0 is line 1); line is the text as stored,
  // without the indentation the editor adds.
  virtual void LineMatched(const TScriptNodeInfo& script, int lineNo, const std::string& line) = 0;
  // After lines 50, 100, 150, ... of the current script.
  virtual void ProgressDot() = 0;
};

class TScriptSearch {
 public:
  // scripts: copies of the tree's payloads in tree order, so that the search never needs the
  // tree. The term is compiled here, once.
  TScriptSearch(std::vector<TScriptNodeInfo> scripts, std::string term, TCaseMode caseMode);

  const std::string& Term() const { return FTerm; }

  // Reads INI-layout scripts by their keys n0, n1, ... and plain scripts by their lines; a file
  // that cannot be read has no lines. Returns quietly, before the next script or line, once
  // stop is set. An exception from matching or from the listener ends the walk and reaches the
  // caller.
  void Run(const std::atomic<bool>& stop, TScriptSearchListener& listener) const;

 private:
  std::vector<TScriptNodeInfo> FScripts;
  std::string FTerm;
  std::string FPattern;
  int FStartPosition;  // +1 or -1: the case mode travels in FindPattern's position
};

}  // namespace zolt
