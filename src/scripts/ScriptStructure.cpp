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

// What of a line's summary the fold ranges read.
template <typename TSummary>
bool SameForFolds(const TSummary& a, const TSummary& b) {
  const auto group = [](TLineRole role) { return IsGroupRole(role) ? role : TLineRole{}; };
  return a.Braces == b.Braces && a.Comment == b.Comment && group(a.Role) == group(b.Role);
}

// A line that neither opens, closes nor belongs to any range.
template <typename TSummary>
bool FoldsNothing(const TSummary& line) {
  return SameForFolds(line, TSummary{});
}

}  // namespace

TScriptStructure::TLineSummary TScriptStructure::Summarize(const std::string& line) const {
  return {ScanLineBraces(line), LineRole(FKind, line), IsCommentLine(line)};
}

void TScriptStructure::NoteFoldsBetween(int before, int after,
                                        std::span<const TLineSummary> lines) {
  // Lines that fold nothing only move the ranges, unless they split a run of comments or
  // close the gap between two runs.
  const bool betweenComments = before >= 0 && after < LineCount() &&
                               FLines[static_cast<std::size_t>(before)].Comment &&
                               FLines[static_cast<std::size_t>(after)].Comment;
  if (betweenComments || !std::all_of(lines.begin(), lines.end(), FoldsNothing<TLineSummary>))
    FFoldRangesChanged = true;
}

void TScriptStructure::LinesReset(std::span<const std::string> lines) {
  FLines.clear();
  FBlocks.clear();
  FLines.reserve(lines.size());
  for (const std::string& line : lines)
    FLines.push_back(Summarize(line));
  FFoldRangesChanged = true;
  FFoldStates.clear();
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
  NoteFoldsBetween(index - 1, index + count, inserted);
  FFoldStates.clear();  // the lines after have moved
}

void TScriptStructure::LinesDeleted(int index, int count) {
  index = std::clamp(index, 0, LineCount());
  count = std::clamp(count, 0, LineCount() - index);
  const std::vector<TLineSummary> deleted(FLines.begin() + index, FLines.begin() + index + count);
  FLines.erase(FLines.begin() + index, FLines.begin() + index + count);
  BlocksChangedFrom(index);
  NoteFoldsBetween(index - 1, index, deleted);
  FFoldStates.clear();
}

void TScriptStructure::TFoldBlockLines::AddLine(const TLineBraces& braces, TLineRole role, int line,
                                                int& depth) {
  Groups = Groups || IsGroupRole(role);
  const int closed = depth + braces.MinPrefix;
  if (closed < Lowest) {
    Lowest = closed;
    LowestOpenings.clear();
  }
  if (closed == Lowest && braces.MaxSuffix() > 0) LowestOpenings.push_back(line);
  depth += braces.Delta;
}

void TScriptStructure::NoteFoldLineChanged(int index) {
  FFoldRangesChanged = true;
  FFoldsChangedFirst = FFoldsChangedFirst < 0 ? index : std::min(FFoldsChangedFirst, index);
  FFoldsChangedLast = std::max(FFoldsChangedLast, index);
}

void TScriptStructure::BlocksChangedFrom(int index) {
  FBlocks.resize(std::min(FBlocks.size(), static_cast<std::size_t>(index / FBlockLines)));
}

void TScriptStructure::LineChanged(std::span<const std::string> lines, int index) {
  if (index < 0 || index >= LineCount() || static_cast<std::size_t>(index) >= lines.size()) return;
  TLineSummary& summary = FLines[static_cast<std::size_t>(index)];
  const TLineSummary changed = Summarize(lines[static_cast<std::size_t>(index)]);
  if (!SameForFolds(summary, changed)) NoteFoldLineChanged(index);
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

TFoldRanges TScriptStructure::FoldRanges() {
  if (FFoldStates.empty()) {
    BuildFolds();
  } else if (FFoldsChangedFirst >= 0) {
    UpdateFolds();
  }
  FFoldsChangedFirst = FFoldsChangedLast = -1;
  TFoldRangeBuilder end = FFoldEnd;
  return std::move(end).Finish();
}

void TScriptStructure::AddFoldLine(TFoldRangeBuilder& builder, std::size_t line) const {
  builder.AddLine(FLines[line].Braces, FLines[line].Role, FLines[line].Comment);
}

void TScriptStructure::BuildFolds() {
  FFoldEnd = {};
  const auto blockLines = static_cast<std::size_t>(FBlockLines);
  FFoldStates.assign(std::max<std::size_t>(1, (FLines.size() + blockLines - 1) / blockLines),
                     FFoldEnd.State());
  FFoldBlocks.assign(FFoldStates.size(), {});
  ReadFolds(FFoldEnd, 0, FFoldStates.size());
}

void TScriptStructure::UpdateFolds() {
  const auto first = static_cast<std::size_t>(FFoldsChangedFirst / FBlockLines);
  const TFoldRangeBuilder::TState from = FFoldStates[first];
  TFoldRangeBuilder read;
  read.Opened().assign(FFoldEnd.Opened().begin(),
                       FFoldEnd.Opened().begin() + static_cast<std::ptrdiff_t>(from.Opened));
  read.Restore(from);
  const std::size_t agreed =
      ReadFolds(read, first, static_cast<std::size_t>(FFoldsChangedLast / FBlockLines));
  if (agreed == FFoldStates.size()) {
    FFoldEnd = std::move(read);
    return;
  }
  // From the block where both readings agree on, the one before holds: only the ranges read
  // again and not open there change.
  const TFoldRangeBuilder::TState& at = FFoldStates[agreed];
  const auto openThere = [&at](int range) {
    return range == at.OpenGroup || std::ranges::find(at.OpenBraces, range) != at.OpenBraces.end();
  };
  TFoldRanges& ranges = FFoldEnd.Opened();
  const auto take = [&](int range) {
    if (!openThere(range))
      ranges[static_cast<std::size_t>(range)] = read.Opened()[static_cast<std::size_t>(range)];
  };
  for (const int range : from.OpenBraces)
    take(range);
  if (from.OpenGroup >= 0) take(from.OpenGroup);
  for (auto range = static_cast<int>(from.Opened); range < static_cast<int>(at.Opened); ++range)
    take(range);
}

// Reads the lines from the start of block on, keeping the state at each block's start. Returns
// the first block after lastChanged where the state and the ranges still open are those of the
// reading before, or the block count when none is.
std::size_t TScriptStructure::ReadFolds(TFoldRangeBuilder& builder, std::size_t block,
                                        std::size_t lastChanged) {
  const auto blockLines = static_cast<std::size_t>(FBlockLines);
  const TFoldRanges& before = FFoldEnd.Opened();
  const auto sameRange = [&](int range) {
    const TFoldRange& now = builder.Opened()[static_cast<std::size_t>(range)];
    const TFoldRange& was = before[static_cast<std::size_t>(range)];
    return now.First == was.First && now.Kind == was.Kind;
  };
  for (std::size_t at = block; at < FFoldStates.size(); ++at) {
    if (at > block) {
      TFoldRangeBuilder::TState state = builder.State();
      if (at > lastChanged && state == FFoldStates[at] &&
          std::ranges::all_of(state.OpenBraces, sameRange) &&
          (state.OpenGroup < 0 || sameRange(state.OpenGroup)))
        return at;
      const bool passed = at > lastChanged && PassBlock(builder, state, at);
      FFoldStates[at] = std::move(state);
      if (passed) continue;
    }
    const std::size_t end = std::min(FLines.size(), (at + 1) * blockLines);
    TFoldBlockLines& lines = FFoldBlocks[at];
    lines = {};
    int depth = 0;  // from the block's start, as if nothing were open before it
    for (std::size_t line = at * blockLines; line < end; ++line) {
      AddFoldLine(builder, line);
      lines.AddLine(FLines[line].Braces, FLines[line].Role, static_cast<int>(line) + 1, depth);
    }
  }
  return FFoldStates.size();
}

// A "{" typed or a "}" taken away leaves one reading with open ranges beneath those of the
// other, to the end of the script perhaps. Where the block's lines never reach down to them,
// nor hold a group, the block's ranges are those read before but for their kind: a block's
// everywhere above those ranges, a definition's only where nothing is open around them.
bool TScriptStructure::PassBlock(TFoldRangeBuilder& builder, const TFoldRangeBuilder::TState& state,
                                 std::size_t at) {
  const TFoldRangeBuilder::TState& was = FFoldStates[at];
  const TFoldBlockLines& block = FFoldBlocks[at];
  const TFoldRanges& before = FFoldEnd.Opened();
  TFoldRanges& ranges = builder.Opened();
  const auto first = [](const TFoldRanges& in, int range) {
    return range < 0 ? 0 : in[static_cast<std::size_t>(range)].First;
  };
  if (state.OpenBraces.size() == was.OpenBraces.size() || block.Groups ||
      first(ranges, state.OpenGroup) != first(before, was.OpenGroup) || state.Line != was.Line ||
      state.CommentRunStart != was.CommentRunStart)
    return false;
  const bool deeper = state.OpenBraces.size() > was.OpenBraces.size();
  const std::size_t beneath = deeper ? state.OpenBraces.size() - was.OpenBraces.size()
                                     : was.OpenBraces.size() - state.OpenBraces.size();
  const std::size_t shared = std::min(state.OpenBraces.size(), was.OpenBraces.size());
  // Position p of the ranges open in both, in this reading and in the one before.
  const std::size_t nowFrom = deeper ? beneath : 0;
  const std::size_t wasFrom = deeper ? 0 : beneath;
  std::vector<std::pair<int, int>> same;  // the index before, the index now
  for (std::size_t p = 0; p < shared; ++p) {
    const int now = state.OpenBraces[nowFrom + p];
    const int then = was.OpenBraces[wasFrom + p];
    if (first(ranges, now) != first(before, then) ||
        state.OpenLasts[nowFrom + p] != was.OpenLasts[wasFrom + p])
      return false;
    same.emplace_back(then, now);
  }
  // A range with braces on both sides would end as the lines above close it: read it.
  const std::vector<int>& more = deeper ? state.OpenBraces : was.OpenBraces;
  for (std::size_t p = 0; p < beneath; ++p) {
    if (std::find(more.begin() + static_cast<std::ptrdiff_t>(beneath), more.end(), more[p]) !=
        more.end())
      return false;
  }
  const int lowest = static_cast<int>(shared) + block.Lowest;
  if (lowest < 0) return false;
  const TFoldRangeBuilder::TState next =
      at + 1 < FFoldStates.size() ? FFoldStates[at + 1] : FFoldEnd.State();
  for (const auto& [then, now] : same)
    ranges[static_cast<std::size_t>(now)].Last = before[static_cast<std::size_t>(then)].Last;
  const bool definitions = !deeper && lowest == 0;
  for (std::size_t range = was.Opened; range < next.Opened; ++range) {
    TFoldRange inside = before[range];
    if (inside.Kind == TFoldKind::Definition || inside.Kind == TFoldKind::Block) {
      const bool top =
          definitions && std::ranges::binary_search(block.LowestOpenings, inside.First);
      inside.Kind = top ? TFoldKind::Definition : TFoldKind::Block;
    }
    ranges.push_back(inside);
  }
  // The state after the block, in this reading's indexes.
  const auto shift =
      static_cast<std::ptrdiff_t>(state.Opened) - static_cast<std::ptrdiff_t>(was.Opened);
  const auto index = [&](int then) {
    if (then >= static_cast<int>(was.Opened)) return then + static_cast<int>(shift);
    return std::ranges::find(same, then, &std::pair<int, int>::first)->second;
  };
  TFoldRangeBuilder::TState passed = next;
  passed.OpenBraces.clear();
  passed.OpenLasts.clear();
  if (deeper) {
    passed.OpenBraces.assign(state.OpenBraces.begin(),
                             state.OpenBraces.begin() + static_cast<std::ptrdiff_t>(beneath));
    passed.OpenLasts.assign(state.OpenLasts.begin(),
                            state.OpenLasts.begin() + static_cast<std::ptrdiff_t>(beneath));
  }
  for (std::size_t p = deeper ? 0 : beneath; p < next.OpenBraces.size(); ++p) {
    passed.OpenBraces.push_back(index(next.OpenBraces[p]));
    passed.OpenLasts.push_back(next.OpenLasts[p]);
  }
  passed.OpenGroup = state.OpenGroup;
  passed.Opened = ranges.size();
  builder.Restore(passed);
  return true;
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
