#include "ScriptSearch.h"

#include "PatternMatch.h"
#include "platform/FileIO.h"
#include "platform/IniFile.h"
#include "scripts/ScriptCodec.h"

namespace zolt {
namespace {

// A script's lines as stored, in its own layout: a missing or unreadable file has none.
TScriptLines ReadScriptLines(const TScriptNodeInfo& script) {
  if (!script.IsPlainText) return ReadIniScript(TIniFile(script.ScriptFile), script.SectionName);
  const std::optional<std::string> bytes = ReadWholeFile(script.ScriptFile);
  return bytes ? SplitPlainText(*bytes) : TScriptLines();
}

}  // namespace

TScriptSearch::TScriptSearch(std::vector<TScriptNodeInfo> scripts, std::string term,
                             TCaseMode caseMode)
    : FScripts(std::move(scripts)),
      FTerm(std::move(term)),
      FPattern(CompilePattern(FTerm)),
      FStartPosition(caseMode == TCaseMode::IgnoreCase ? -1 : 1) {}

void TScriptSearch::Run(const std::atomic<bool>& stop, TScriptSearchListener& listener) const {
  for (const TScriptNodeInfo& script : FScripts) {
    if (stop) return;
    listener.ScriptStarted(script);
    const TScriptLines lines = ReadScriptLines(script);
    int lineNo = 0;
    for (const std::string& line : lines) {
      if (stop) return;
      ++lineNo;
      int position = FStartPosition;
      if (FindPattern(line, FPattern, position) > 0) listener.LineMatched(script, lineNo, line);
      if (lineNo % kLinesPerProgressDot == 0) listener.ProgressDot();
    }
  }
}

}  // namespace zolt
