#include "ScriptSearch.h"

#include <optional>

#include "PatternMatch.h"
#include "platform/FileIO.h"
#include "platform/IniFile.h"
#include "scripts/ScriptCodec.h"

namespace zolt {
namespace {

// A script's lines as stored, in its own layout: a missing or unreadable file has none. The
// lines are views into the file's text, which lives as long as the object.
class TScriptText {
 public:
  explicit TScriptText(const TScriptNodeInfo& script) {
    if (script.IsPlainText) {
      FPlainText = ReadWholeFile(script.ScriptFile).value_or(std::string());
      FLines = SplitPlainTextViews(FPlainText);
    } else {
      FIni.emplace(script.ScriptFile);
      FLines = ReadIniScriptViews(*FIni, script.SectionName);
    }
  }
  const std::vector<std::string_view>& Lines() const { return FLines; }

 private:
  std::optional<TIniFile> FIni;
  std::string FPlainText;
  std::vector<std::string_view> FLines;
};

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
    const TScriptText text(script);
    int lineNo = 0;
    for (const std::string_view line : text.Lines()) {
      if (stop) return;
      ++lineNo;
      int position = FStartPosition;
      if (FindPattern(line, FPattern, position) > 0)
        listener.LineMatched(script, lineNo, std::string(line));
      if (lineNo % kLinesPerProgressDot == 0) listener.ProgressDot();
    }
  }
}

}  // namespace zolt
