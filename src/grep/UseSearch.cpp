#include "UseSearch.h"

#include <span>
#include <string_view>

#include "platform/Blanks.h"
#include "platform/FileIO.h"
#include "scripts/AliasUses.h"
#include "scripts/ScriptText.h"

namespace zolt {
namespace {

// The calls among the uses of one script's lines, each line's text copied once, and each hit
// telling how its line reads.
void CollectCalls(TScriptKind kind, std::span<const std::string_view> lines,
                  const std::string& name, TLinesEncoding encoding, TScriptOutcome& outcome) {
  outcome.LinesRead = static_cast<int>(lines.size());
  const std::vector<TAliasUse> uses = AliasUses(kind, lines, name);
  std::size_t lineBytes = 0;
  for (const TAliasUse& use : uses)
    lineBytes += lines[static_cast<std::size_t>(use.Line - 1)].size();
  outcome.HitLines.clear();
  outcome.HitLines.reserve(lineBytes);  // no reallocation below: the hits point into it
  std::string_view copied;
  TTextEncoding copiedEncoding = TTextEncoding::Ansi;
  int copiedLine = 0;
  for (const TAliasUse& use : uses) {
    if (use.Definition) continue;
    if (use.Line != copiedLine) {
      const std::string_view line = lines[static_cast<std::size_t>(use.Line - 1)];
      const std::size_t at = outcome.HitLines.size();
      outcome.HitLines.append(line);
      copied = std::string_view(outcome.HitLines).substr(at, line.size());
      copiedEncoding = encoding.OfLine(line);
      copiedLine = use.Line;
    }
    outcome.Hits.push_back(
        {use.Line, copied, use.Column - 1, static_cast<int>(name.size()), copiedEncoding});
  }
}

}  // namespace

TUseSearch::TUseSearch(std::vector<TScriptEntry> scripts, std::string name)
    : FScripts(std::move(scripts)), FName(std::move(name)) {}

void TUseSearch::Run(const std::atomic<bool>& stop, TScriptSearchListener& listener,
                     unsigned workers) const {
  WalkScripts(
      FScripts,
      [this](const TScriptEntry& script, const std::atomic<bool>&, TScriptOutcome& outcome) {
        Scan(script, outcome);
      },
      stop, listener, workers);
}

void TUseSearch::Scan(const TScriptEntry& script, TScriptOutcome& outcome) const {
  outcome = TScriptOutcome();
  const TScriptKind kind = ScriptKindOfSection(script.Info.SectionName);
  if (script.UnsavedLines) {
    // As saving stores them: the editor indents an INI-layout script, and the client drops
    // leading blanks anyway.
    std::vector<std::string_view> lines(script.UnsavedLines->begin(), script.UnsavedLines->end());
    if (!script.Info.IsPlainText) {
      for (std::string_view& line : lines)
        line = TrimLeadingBlanks(line);
    }
    CollectCalls(kind, lines, FName, TLinesEncoding(script.UnsavedEncoding), outcome);
    return;
  }
  std::optional<std::string> bytes = ReadWholeFile(script.Info.ScriptFile, &outcome.ReadError);
  if (!bytes || !HoldsIgnoringCase(*bytes, FName)) return;
  const TScriptText text(script.Info, std::move(*bytes));
  CollectCalls(kind, text.Lines(), FName, TLinesEncoding(text.FileText()), outcome);
}

}  // namespace zolt
