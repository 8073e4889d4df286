// The calls of one alias across scripts, for the list of uses and "zoltscript uses": each script
// read in its own layout, an open script's unsaved lines in place of its file, and its calls
// found as AliasUses finds them. They are reported as the search across scripts reports its
// hits, a hit per call: the script's line as stored, the call's name as the matched part, and
// the line's encoding.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "ScriptSearch.h"

namespace zolt {

class TUseSearch {
 public:
  // scripts: in tree order, copied; name: the alias, without its "/" or "$".
  TUseSearch(std::vector<TScriptEntry> scripts, std::string name);

  const std::string& Name() const { return FName; }

  // Reports the calls in list order, as TScriptSearch::Run reports its hits. A definition of
  // the alias is no call; a file without the name in any letter case is passed over unparsed.
  void Run(const std::atomic<bool>& stop, TScriptSearchListener& listener,
           unsigned workers = TScriptSearch::DefaultWorkers()) const;

 private:
  void Scan(const TScriptEntry& script, TScriptOutcome& outcome) const;

  std::vector<TScriptEntry> FScripts;
  std::string FName;
};

}  // namespace zolt
