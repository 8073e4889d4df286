#include "ScriptStructure.h"

#include <algorithm>

namespace zolt {
namespace {

// Walks the symbols of a line from index `from` by `step` (+1 or -1) looking for the one that
// takes need to 0: `deeper` adds one to need, `shallower` takes one away; symbolAt(i) gives
// symbol i of count. Returns its index, or leaves need as it is at the end and returns nullopt.
template <typename TSymbolAt>
std::optional<std::size_t> FindPartner(std::size_t count, std::ptrdiff_t from, int step,
                                       char deeper, char shallower, int& need,
                                       const TSymbolAt& symbolAt) {
  for (std::ptrdiff_t i = from; i >= 0 && i < static_cast<std::ptrdiff_t>(count); i += step) {
    const char c = symbolAt(static_cast<std::size_t>(i));
    if (c == deeper) {
      ++need;
    } else if (c == shallower && --need == 0) {
      return static_cast<std::size_t>(i);
    }
  }
  return std::nullopt;
}

// "(" and ")" pair within their line's counted text, wherever they stand.
std::optional<std::size_t> FindRoundPartner(std::string_view text, std::ptrdiff_t from, int step,
                                            int& need) {
  const char deeper = step > 0 ? '(' : ')';
  const char shallower = step > 0 ? ')' : '(';
  return FindPartner(text.size(), from, step, deeper, shallower, need,
                     [text](std::size_t i) { return text[i]; });
}

struct TBraceAt {
  std::size_t Offset;
  char Brace;
};

std::vector<TBraceAt> CountedBraces(std::string_view line) {
  std::vector<TBraceAt> braces;
  ForEachCountedBrace(line, [&braces](std::size_t offset, char brace) {
    braces.push_back({offset, brace});
  });
  return braces;
}

// The offset of the counted brace, from index `from` of the line's counted braces by `step`,
// that takes need to 0.
std::optional<std::size_t> FindCurlyPartner(const std::vector<TBraceAt>& braces,
                                            std::ptrdiff_t from, int step, int& need) {
  const char deeper = step > 0 ? '{' : '}';
  const char shallower = step > 0 ? '}' : '{';
  const auto found = FindPartner(braces.size(), from, step, deeper, shallower, need,
                                 [&braces](std::size_t i) { return braces[i].Brace; });
  if (!found) return std::nullopt;
  return braces[*found].Offset;
}

TBraceMatch MatchedAt(int lineIndex, std::size_t offset) {
  return {TBraceMatch::TKind::Matched, {static_cast<int>(offset) + 1, lineIndex + 1}};
}

constexpr TBraceMatch kUnmatched{TBraceMatch::TKind::Unmatched, {}};

}  // namespace

TLineSummary TScriptStructure::Summarize(const std::string& line) const {
  return {ScanLineBraces(line), LineRole(FKind, line), IsCommentLine(line)};
}

void TScriptStructure::LinesReset(std::span<const std::string> lines) {
  FLines.clear();
  FBlocks.clear();
  FLines.reserve(lines.size());
  for (const std::string& line : lines)
    FLines.push_back(Summarize(line));
  FFolds.LinesReset();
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
  FFolds.LinesInserted(FLines, index, count);
}

void TScriptStructure::LinesDeleted(int index, int count) {
  index = std::clamp(index, 0, LineCount());
  count = std::clamp(count, 0, LineCount() - index);
  const std::vector<TLineSummary> deleted(FLines.begin() + index, FLines.begin() + index + count);
  FLines.erase(FLines.begin() + index, FLines.begin() + index + count);
  BlocksChangedFrom(index);
  FFolds.LinesDeleted(FLines, index, deleted);
}

void TScriptStructure::BlocksChangedFrom(int index) {
  FBlocks.resize(std::min(FBlocks.size(), static_cast<std::size_t>(index / FBlockLines)));
}

void TScriptStructure::LineChanged(std::span<const std::string> lines, int index) {
  if (index < 0 || index >= LineCount() || static_cast<std::size_t>(index) >= lines.size()) return;
  TLineSummary& summary = FLines[static_cast<std::size_t>(index)];
  const TLineSummary changed = Summarize(lines[static_cast<std::size_t>(index)]);
  FFolds.LineChanged(summary, changed, index);
  summary = changed;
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
  const std::string& lineText = lines[static_cast<std::size_t>(line)];
  const std::string_view text = CountedBraceText(lineText);
  const std::ptrdiff_t column = at.Char - 1;
  if (column < 0 || column >= static_cast<std::ptrdiff_t>(text.size())) return {};
  const char symbol = text[static_cast<std::size_t>(column)];
  int need = 1;
  if (symbol == '(' || symbol == ')') {
    const int step = symbol == '(' ? 1 : -1;
    if (auto found = FindRoundPartner(text, column + step, step, need))
      return MatchedAt(line, *found);
    return kUnmatched;
  }
  const std::vector<TBraceAt> braces = CountedBraces(lineText);
  const auto brace = std::find_if(braces.begin(), braces.end(), [column](const TBraceAt& b) {
    return static_cast<std::ptrdiff_t>(b.Offset) == column;
  });
  if (brace == braces.end()) return {};  // no brace, or one that is text
  const int step = brace->Brace == '{' ? 1 : -1;
  if (auto found = FindCurlyPartner(braces, (brace - braces.begin()) + step, step, need))
    return MatchedAt(line, *found);
  return step > 0 ? MatchCurlyForward(lines, line + 1, need)
                  : MatchCurlyBackward(lines, line - 1, need);
}

// need "}" still to come from the start of line on.
TBraceMatch TScriptStructure::MatchCurlyForward(std::span<const std::string> lines, int line,
                                                int need) const {
  for (const int end = std::min(LineCount(), static_cast<int>(lines.size())); line < end; ++line) {
    const TLineBraces& braces = FLines[static_cast<std::size_t>(line)].Braces;
    if (need + braces.MinPrefix <= 0) {
      if (auto found =
              FindCurlyPartner(CountedBraces(lines[static_cast<std::size_t>(line)]), 0, 1, need))
        return MatchedAt(line, *found);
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
      const std::vector<TBraceAt> counted = CountedBraces(lines[static_cast<std::size_t>(line)]);
      const auto last = static_cast<std::ptrdiff_t>(counted.size()) - 1;
      if (auto found = FindCurlyPartner(counted, last, -1, need)) return MatchedAt(line, *found);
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
