#include "ScriptBraces.h"

#include <algorithm>

namespace zolt {

bool IsCommentLine(std::string_view line) {
  const std::string_view text = TrimBlanks(line);
  return !text.empty() && text.front() == ';';
}

std::string_view CountedBraceText(std::string_view line) {
  if (IsCommentLine(line)) return {};
  return line.substr(0, line.find('\0'));
}

TLineBraces ScanLineBraces(std::string_view line) {
  TLineBraces braces;
  ForEachCountedBrace(line, [&braces](std::size_t, char brace) {
    if (brace == '{') {
      ++braces.Delta;
    } else {
      braces.MinPrefix = std::min(braces.MinPrefix, --braces.Delta);
    }
  });
  return braces;
}

std::string_view BraceProblemText(TBraceProblem::TKind kind) {
  return kind == TBraceProblem::TKind::UnmatchedClose ? "unmatched }" : "unclosed {";
}

void TBraceBalance::AddLine(const TLineBraces& line) {
  ++FLines;
  if (Broken()) return;
  if (FDepth + line.MinPrefix < 0) {
    FUnmatchedClose = FLines;
    return;
  }
  // Depth touches 0 in this line: a "{" still open at the end must come after that point,
  // in this line when it ends above 0, else in a later one.
  if (FDepth + line.MinPrefix == 0) FOutermostOpen = FDepth + line.Delta > 0 ? FLines : 0;
  FDepth += line.Delta;
}

bool TBraceBalance::AddBlock(const TBlockBraces& block) {
  if (Broken() || FDepth + block.Braces.MinPrefix < 0) return false;
  // The same rule as AddLine's: the block's last line that touches depth 0 decides.
  if (FDepth + block.Braces.MinPrefix == 0)
    FOutermostOpen = block.EndsAboveMinimum ? FLines + block.LastAtMinimum + 1 : 0;
  FLines += block.Lines;
  FDepth += block.Braces.Delta;
  return true;
}

void TBlockBraces::AddLine(const TLineBraces& line) {
  const int lowest = Braces.Delta + line.MinPrefix;
  if (Lines == 0 || lowest <= Braces.MinPrefix) {
    Braces.MinPrefix = lowest;
    LastAtMinimum = Lines;
    EndsAboveMinimum = Braces.Delta + line.Delta > lowest;
  }
  Braces.Delta += line.Delta;
  ++Lines;
}

std::optional<TBraceProblem> TBraceBalance::Problem() const {
  if (FUnmatchedClose) return TBraceProblem{TBraceProblem::TKind::UnmatchedClose, *FUnmatchedClose};
  if (FDepth > 0) return TBraceProblem{TBraceProblem::TKind::UnclosedOpen, FOutermostOpen};
  return std::nullopt;
}

}  // namespace zolt
