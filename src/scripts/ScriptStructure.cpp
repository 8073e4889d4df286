#include "ScriptStructure.h"

#include <algorithm>

namespace zolt {
namespace {

// Walks text from `from` by `step` (+1 or -1) looking for the brace that takes need to 0:
// `deeper` adds one to need, `shallower` takes one away. Returns its index, or leaves need as
// it is at the end of the text and returns nullopt.
std::optional<std::size_t> FindInLine(std::string_view text, std::ptrdiff_t from, int step,
                                      char deeper, char shallower, int& need) {
  for (std::ptrdiff_t i = from; i >= 0 && i < static_cast<std::ptrdiff_t>(text.size()); i += step) {
    const char c = text[static_cast<std::size_t>(i)];
    if (c == deeper) {
      ++need;
    } else if (c == shallower && --need == 0) {
      return static_cast<std::size_t>(i);
    }
  }
  return std::nullopt;
}

TBraceMatch MatchedAt(int lineIndex, std::size_t offset) {
  return {TBraceMatch::TKind::Matched, {static_cast<int>(offset) + 1, lineIndex + 1}};
}

constexpr TBraceMatch kUnmatched{TBraceMatch::TKind::Unmatched, {}};

}  // namespace

TScriptStructure::TLineSummary TScriptStructure::Summarize(const std::string& line) const {
  return {ScanLineBraces(line), LineRole(FKind, line)};
}

void TScriptStructure::LinesReset(std::span<const std::string> lines) {
  FLines.clear();
  FBlocks.clear();
  FLines.reserve(lines.size());
  for (const std::string& line : lines)
    FLines.push_back(Summarize(line));
}

void TScriptStructure::LinesInserted(std::span<const std::string> lines, int index, int count) {
  index = std::clamp(index, 0, LineCount());
  count = std::clamp(count, 0, static_cast<int>(lines.size()) - index);
  std::vector<TLineSummary> inserted;
  inserted.reserve(static_cast<std::size_t>(count));
  for (const std::string& line :
       lines.subspan(static_cast<std::size_t>(index), static_cast<std::size_t>(count)))
    inserted.push_back(Summarize(line));
  FLines.insert(FLines.begin() + index, inserted.begin(), inserted.end());
  BlocksChangedFrom(index);
}

void TScriptStructure::LinesDeleted(int index, int count) {
  index = std::clamp(index, 0, LineCount());
  count = std::clamp(count, 0, LineCount() - index);
  FLines.erase(FLines.begin() + index, FLines.begin() + index + count);
  BlocksChangedFrom(index);
}

void TScriptStructure::BlocksChangedFrom(int index) {
  FBlocks.resize(std::min(FBlocks.size(), static_cast<std::size_t>(index / FBlockLines)));
}

void TScriptStructure::LineChanged(std::span<const std::string> lines, int index) {
  if (index < 0 || index >= LineCount() || static_cast<std::size_t>(index) >= lines.size()) return;
  FLines[static_cast<std::size_t>(index)] = Summarize(lines[static_cast<std::size_t>(index)]);
  const auto block = static_cast<std::size_t>(index / FBlockLines);
  if (block < FBlocks.size()) FBlocks[block].reset();
}

const TBlockBraces& TScriptStructure::BlockBraces(std::size_t block) {
  std::optional<TBlockBraces>& sum = FBlocks[block];
  if (!sum) {
    sum.emplace();
    const std::size_t first = block * static_cast<std::size_t>(FBlockLines);
    const std::size_t end = std::min(FLines.size(), first + static_cast<std::size_t>(FBlockLines));
    for (std::size_t line = first; line < end; ++line)
      sum->AddLine(FLines[line].Braces);
  }
  return *sum;
}

std::optional<TBraceProblem> TScriptStructure::CheckBraces() {
  const std::size_t blockLines = static_cast<std::size_t>(FBlockLines);
  FBlocks.resize((FLines.size() + blockLines - 1) / blockLines);
  TBraceBalance balance;
  for (std::size_t block = 0; block < FBlocks.size(); ++block) {
    if (balance.AddBlock(BlockBraces(block))) continue;
    // A "}" without a "{" in this block: find its line.
    for (std::size_t line = block * blockLines; line < FLines.size() && !balance.Broken(); ++line)
      balance.AddLine(FLines[line].Braces);
    break;
  }
  return balance.Problem();
}

TBraceMatch TScriptStructure::MatchBrace(std::span<const std::string> lines,
                                         TBufferCoord at) const {
  const int line = at.Line - 1;
  if (line < 0 || line >= std::min(LineCount(), static_cast<int>(lines.size()))) return {};
  const std::string_view text = CountedBraceText(lines[static_cast<std::size_t>(line)]);
  const std::ptrdiff_t column = at.Char - 1;
  if (column < 0 || column >= static_cast<std::ptrdiff_t>(text.size())) return {};
  int need = 1;
  switch (text[static_cast<std::size_t>(column)]) {
    case '(':
      if (auto found = FindInLine(text, column + 1, 1, '(', ')', need))
        return MatchedAt(line, *found);
      return kUnmatched;
    case ')':
      if (auto found = FindInLine(text, column - 1, -1, ')', '(', need))
        return MatchedAt(line, *found);
      return kUnmatched;
    case '{':
      if (auto found = FindInLine(text, column + 1, 1, '{', '}', need))
        return MatchedAt(line, *found);
      return MatchCurlyForward(lines, line + 1, need);
    case '}':
      if (auto found = FindInLine(text, column - 1, -1, '}', '{', need))
        return MatchedAt(line, *found);
      return MatchCurlyBackward(lines, line - 1, need);
    default:
      return {};
  }
}

// need "}" still to come from the start of line on.
TBraceMatch TScriptStructure::MatchCurlyForward(std::span<const std::string> lines, int line,
                                                int need) const {
  for (const int end = std::min(LineCount(), static_cast<int>(lines.size())); line < end; ++line) {
    const TLineBraces& braces = FLines[static_cast<std::size_t>(line)].Braces;
    if (need + braces.MinPrefix <= 0) {
      const std::string_view text = CountedBraceText(lines[static_cast<std::size_t>(line)]);
      if (auto found = FindInLine(text, 0, 1, '{', '}', need)) return MatchedAt(line, *found);
      return kUnmatched;  // the summary was out of date
    }
    need += braces.Delta;
  }
  return kUnmatched;
}

// need "{" still to come from the end of line backwards.
TBraceMatch TScriptStructure::MatchCurlyBackward(std::span<const std::string> lines, int line,
                                                 int need) const {
  for (line = std::min({line, LineCount() - 1, static_cast<int>(lines.size()) - 1}); line >= 0;
       --line) {
    const TLineBraces& braces = FLines[static_cast<std::size_t>(line)].Braces;
    if (need - braces.MaxSuffix() <= 0) {
      const std::string_view text = CountedBraceText(lines[static_cast<std::size_t>(line)]);
      const auto last = static_cast<std::ptrdiff_t>(text.size()) - 1;
      if (auto found = FindInLine(text, last, -1, '}', '{', need)) return MatchedAt(line, *found);
      return kUnmatched;
    }
    need -= braces.Delta;
  }
  return kUnmatched;
}

TOutline TScriptStructure::Outline(std::span<const std::string> lines) const {
  const std::size_t count = std::min(FLines.size(), lines.size());
  const auto definitions = std::count_if(
      FLines.begin(), FLines.end(),
      [](const TLineSummary& line) { return line.Role.Type == TLineRole::TType::Definition; });
  TOutlineBuilder builder(FKind, static_cast<std::size_t>(definitions));
  for (std::size_t i = 0; i < count; ++i)
    builder.AddLine(FLines[i].Braces, FLines[i].Role, [&] { return std::string_view(lines[i]); });
  return std::move(builder).Finish();
}

}  // namespace zolt
