#include "ScriptBraces.h"

#include <algorithm>

namespace zolt {

bool IsCommentLine(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first != std::string_view::npos && line[first] == ';';
}

std::string_view CountedBraceText(std::string_view line) {
  if (IsCommentLine(line)) return {};
  return line.substr(0, line.find('\0'));
}

TLineBraces ScanLineBraces(std::string_view line) {
  TLineBraces braces;
  for (const char c : CountedBraceText(line)) {
    if (c == '{') {
      ++braces.Delta;
    } else if (c == '}') {
      braces.MinPrefix = std::min(braces.MinPrefix, --braces.Delta);
    }
  }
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

std::optional<TBraceProblem> TBraceBalance::Problem() const {
  if (FUnmatchedClose) return TBraceProblem{TBraceProblem::TKind::UnmatchedClose, *FUnmatchedClose};
  if (FDepth > 0) return TBraceProblem{TBraceProblem::TKind::UnclosedOpen, FOutermostOpen};
  return std::nullopt;
}

}  // namespace zolt
