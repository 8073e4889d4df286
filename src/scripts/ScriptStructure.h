// The structure of the script in the editor, kept up to date as it is edited: each line's
// brace summary and role are computed when the line changes, so the brace check, a brace's
// partner and the outline walk these small summaries instead of rescanning the text.
//
// Use: construct with the script's kind, call LinesReset with the lines when a script is
// loaded, then forward each change the editor's line list reports (LinesInserted,
// LinesDeleted, LineChanged, with its 0-based indexes and the list as it is after the change).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ScriptBraces.h"
#include "ScriptCatalogue.h"
#include "ScriptFolds.h"
#include "ScriptOutline.h"
#include "platform/BufferCoord.h"

namespace zolt {

struct TBraceMatch {
  enum class TKind {
    NotABrace,  // no counted "{", "}", "(" or ")" at the position
    Matched,
    Unmatched,
  };
  TKind Kind = TKind::NotABrace;
  TBufferCoord Partner;  // when Matched

  friend bool operator==(const TBraceMatch&, const TBraceMatch&) = default;
};

class TScriptStructure {
 public:
  // blockLines: how many lines the brace check takes together (smaller in tests).
  explicit TScriptStructure(TScriptKind kind, int blockLines = 512)
      : FKind(kind), FBlockLines(blockLines), FFolds(blockLines) {}

  int LineCount() const { return static_cast<int>(FLines.size()); }

  void LinesReset(std::span<const std::string> lines);
  void LinesInserted(std::span<const std::string> lines, int index, int count);
  void LinesDeleted(int index, int count);
  void LineChanged(std::span<const std::string> lines, int index);

  // The first "}" without a "{", or else the outermost "{" still open at the end. Blocks of
  // lines are summed once and kept until one of their lines changes, so a keystroke costs one
  // block, not a walk over every line.
  std::optional<TBraceProblem> CheckBraces();

  // The partner of the brace at `at` (1-based column and line, as the caret's): "{" and "}"
  // across lines, "(" and ")" within their line. Reads the text of the brace's line and of
  // the partner's only; the lines between are passed over by their summaries.
  TBraceMatch MatchBrace(std::span<const std::string> lines, TBufferCoord at) const;

  TOutline Outline(std::span<const std::string> lines) const;

  // Read again from the block of the first line changed since, until the reading agrees with
  // the one before.
  TFoldRanges FoldRanges() { return FFolds.Ranges(FLines); }
  // Whether the fold ranges may have changed since this was last asked, other than by lines
  // moving as FoldRangesLinesInserted and FoldRangesLinesDeleted move them: most edits (typing
  // a word, a new line between two others) leave them as they were.
  bool TakeFoldRangesChanged() { return FFolds.TakeChanged(); }

 private:
  TLineSummary Summarize(const std::string& line) const;
  TBraceMatch MatchCurlyForward(std::span<const std::string> lines, int line, int need) const;
  TBraceMatch MatchCurlyBackward(std::span<const std::string> lines, int line, int need) const;

  // Forgets the block sums from the block of line index on (lines there have moved).
  void BlocksChangedFrom(int index);
  const TBlockBraces& BlockBraces(std::size_t block);

  TScriptKind FKind;
  int FBlockLines;
  std::vector<TLineSummary> FLines;
  std::vector<std::optional<TBlockBraces>> FBlocks;  // nullopt: to be summed again
  TScriptFolds FFolds;
};

}  // namespace zolt
