#include "ScriptFolds.h"

#include <algorithm>

namespace zolt {
namespace {

constexpr int kFewestCommentLines = 3;
constexpr int kCutCommentRun = -1;  // no reading has this run

// A run of comments that lines moved in stands for none: whether it is long enough to fold is
// to be read again.
int MovedCommentRunStart(const TLineMove& move, int start, int line) {
  return start > 0 && move.Cuts(start, line) ? kCutCommentRun : move(start);
}

// What of a line's summary the fold ranges read.
bool SameForFolds(const TLineSummary& a, const TLineSummary& b) {
  const auto group = [](TLineRole role) { return IsGroupRole(role) ? role : TLineRole{}; };
  return a.Braces == b.Braces && a.Comment == b.Comment && group(a.Role) == group(b.Role);
}

// A line that neither opens, closes nor belongs to any range.
bool FoldsNothing(const TLineSummary& line) {
  return SameForFolds(line, TLineSummary{});
}

void AddLine(TFoldRangeBuilder& builder, const TLineSummary& line) {
  builder.AddLine(line.Braces, line.Role, line.Comment);
}

}  // namespace

int TFoldRangeBuilder::Open(TFoldKind kind) {
  FRanges.push_back({FLine, 0, kind});
  return static_cast<int>(FRanges.size()) - 1;
}

bool TFoldRangeBuilder::CommentRunFolds(int next) const {
  return FCommentRunStart > 0 && next - FCommentRunStart >= kFewestCommentLines;
}

void TFoldRangeBuilder::EndCommentRun() {
  if (CommentRunFolds(FLine)) FRanges.push_back({FCommentRunStart, FLine - 1, TFoldKind::Comments});
  FCommentRunStart = 0;
}

void TFoldRangeBuilder::AddLine(const TLineBraces& braces, TLineRole role, bool comment) {
  ++FLine;
  if (comment) {
    if (FCommentRunStart == 0) FCommentRunStart = FLine;
    return;  // a comment holds no brace that counts, and no group
  }
  EndCommentRun();
  // Closing first: "} else {" ends one block and starts the next. A "}" without a "{" closes
  // nothing, as the outline takes it.
  for (int closing = -braces.MinPrefix; closing > 0 && !FOpenBraces.empty(); --closing) {
    FRanges[static_cast<std::size_t>(FOpenBraces.back())].Last = FLine;
    FOpenBraces.pop_back();
  }
  if (FOpenBraces.empty() && IsGroupRole(role)) {
    if (role.Type == TLineRole::TType::GroupEnd) {
      if (FOpenGroup >= 0) FRanges[static_cast<std::size_t>(FOpenGroup)].Last = FLine;
      FOpenGroup = -1;
    } else {
      FOpenGroup = Open(TFoldKind::Group);
    }
  }
  if (const int opening = braces.MaxSuffix(); opening > 0) {
    const int range = Open(FOpenBraces.empty() ? TFoldKind::Definition : TFoldKind::Block);
    FOpenBraces.insert(FOpenBraces.end(), static_cast<std::size_t>(opening), range);
  }
}

TFoldRanges TFoldRangeBuilder::Finish() const {
  TFoldRanges ranges;
  ranges.reserve(FRanges.size() + 1);
  // Still open at the end, or closed on the line that opened it: nothing to fold. Few are, so
  // the stretches between them go whole.
  const auto folds = [](const TFoldRange& range) { return range.Last > range.First; };
  for (auto from = FRanges.begin(); from != FRanges.end();) {
    const auto to = std::find_if_not(from, FRanges.end(), folds);
    ranges.insert(ranges.end(), from, to);
    from = to == FRanges.end() ? to : to + 1;
  }
  if (CommentRunFolds(FLine + 1)) ranges.push_back({FCommentRunStart, FLine, TFoldKind::Comments});
  return ranges;
}

TFoldRangeBuilder::TState TFoldRangeBuilder::State() const {
  TState state;
  SaveState(state);
  return state;
}

void TFoldRangeBuilder::SaveState(TState& state) const {
  state.OpenBraces = FOpenBraces;
  state.OpenLasts.clear();
  for (const int range : FOpenBraces)
    state.OpenLasts.push_back(FRanges[static_cast<std::size_t>(range)].Last);
  state.OpenGroup = FOpenGroup;
  state.Line = FLine;
  state.CommentRunStart = FCommentRunStart;
  state.Opened = FRanges.size();
}

void TFoldRangeBuilder::Restore(const TState& state) {
  FRanges.resize(state.Opened);
  for (std::size_t i = 0; i < state.OpenBraces.size(); ++i)
    FRanges[static_cast<std::size_t>(state.OpenBraces[i])].Last = state.OpenLasts[i];
  if (state.OpenGroup >= 0) FRanges[static_cast<std::size_t>(state.OpenGroup)].Last = 0;
  FOpenBraces = state.OpenBraces;
  FOpenGroup = state.OpenGroup;
  FLine = state.Line;
  FCommentRunStart = state.CommentRunStart;
}

void TFoldRangeBuilder::TState::MoveLines(const TLineMove& move) {
  CommentRunStart = MovedCommentRunStart(move, CommentRunStart, Line);
  Line = move(Line);
  for (int& last : OpenLasts)
    last = move(last);
}

void TFoldRangeBuilder::MoveLines(const TLineMove& move, const TState& from) {
  for (auto range = FRanges.begin() + static_cast<std::ptrdiff_t>(from.Opened);
       range != FRanges.end(); ++range) {
    // Gone with its first line, a range stands for none: no range read again is it.
    range->First = move.Gone(range->First) ? 0 : move(range->First);
    range->Last = move(range->Last);
  }
  // Those opened before and still open there end after it; a range's braces stand together.
  for (auto open = from.OpenBraces.begin(); open != from.OpenBraces.end(); ++open) {
    if (open == from.OpenBraces.begin() || *open != *(open - 1))
      FRanges[static_cast<std::size_t>(*open)].Last =
          move(FRanges[static_cast<std::size_t>(*open)].Last);
  }
  if (from.OpenGroup >= 0)
    FRanges[static_cast<std::size_t>(from.OpenGroup)].Last =
        move(FRanges[static_cast<std::size_t>(from.OpenGroup)].Last);
  FCommentRunStart = MovedCommentRunStart(move, FCommentRunStart, FLine);
  FLine = move(FLine);
}

TFoldRanges ScriptFoldRanges(TScriptKind kind, std::span<const std::string_view> lines) {
  TFoldRangeBuilder builder;
  for (const std::string_view line : lines)
    builder.AddLine(ScanLineBraces(line), LineRole(kind, line), IsCommentLine(line));
  return builder.Finish();
}

void TScriptFolds::TBlock::AddLine(const TLineSummary& line, int number, int& depth) {
  Groups = Groups || IsGroupRole(line.Role);
  const int closed = depth + line.Braces.MinPrefix;
  if (closed < Lowest) {
    Lowest = closed;
    LowestOpenings.clear();
  }
  if (closed == Lowest && line.Braces.MaxSuffix() > 0) LowestOpenings.push_back(number);
  depth += line.Braces.Delta;
}

void TScriptFolds::LinesReset() {
  FChanged = true;
  FBlocks.clear();
  FReadFirst = FReadLast = -1;
}

// The block that holds line index, or that a line inserted at index goes to.
std::size_t TScriptFolds::BlockOf(int index) const {
  const auto after = std::upper_bound(FBlocks.begin() + 1, FBlocks.end(), index,
                                      [](int at, const TBlock& block) { return at < block.Start; });
  return static_cast<std::size_t>(after - FBlocks.begin()) - 1;
}

int TScriptFolds::BlockEnd(std::size_t block, std::size_t lineCount) const {
  return block + 1 < FBlocks.size() ? FBlocks[block + 1].Start : static_cast<int>(lineCount);
}

void TScriptFolds::ToRead(int first, int last) {
  FReadFirst = FReadFirst < 0 ? first : std::min(FReadFirst, first);
  FReadLast = std::max(FReadLast, last);
}

// After lines moved in or out between lines before and after: whether the ranges changed
// other than by moving. Lines that fold nothing only move them, unless they split a run of
// comments or close the gap between two runs.
bool TScriptFolds::ChangedBetween(std::span<const TLineSummary> lines, int before, int after,
                                  std::span<const TLineSummary> moved) {
  const bool betweenComments = before >= 0 && after < static_cast<int>(lines.size()) &&
                               lines[static_cast<std::size_t>(before)].Comment &&
                               lines[static_cast<std::size_t>(after)].Comment;
  const bool changed = betweenComments || !std::ranges::all_of(moved, FoldsNothing);
  FChanged = FChanged || changed;
  return changed;
}

void TScriptFolds::LinesInserted(std::span<const TLineSummary> lines, int index, int count) {
  if (count <= 0) return;
  const bool changed = ChangedBetween(
      lines, index - 1, index + count,
      lines.subspan(static_cast<std::size_t>(index), static_cast<std::size_t>(count)));
  if (FBlocks.empty()) return;
  const std::size_t block = BlockOf(index);
  MoveLines({index, count, false}, block);
  // A block grown too long is split when read; the state after the last line, read.
  const bool tooLong = BlockEnd(block, lines.size()) - FBlocks[block].Start > 2 * FBlockLines;
  if (changed || tooLong || index + count == static_cast<int>(lines.size()))
    ToRead(index, index + count - 1);
}

void TScriptFolds::LinesDeleted(std::span<const TLineSummary> lines, int index,
                                std::span<const TLineSummary> deleted) {
  const auto count = static_cast<int>(deleted.size());
  if (count == 0) return;
  const bool changed = ChangedBetween(lines, index - 1, index, deleted);
  if (FBlocks.empty()) return;
  if (lines.empty()) return LinesReset();
  // The blocks that lose lines become one, with a neighbour when none of their lines is left.
  // Lines deleted at a block's end change the state after them: whether a comment ends there.
  std::size_t first = BlockOf(index);
  std::size_t last = BlockOf(index + count - 1);
  const bool atEnd = BlockEnd(last, lines.size() + deleted.size()) == index + count;
  if (FBlocks[first].Start == index && atEnd) {
    if (last + 1 < FBlocks.size()) {
      ++last;
    } else if (first > 0) {
      --first;
    }
  }
  FBlocks.erase(FBlocks.begin() + static_cast<std::ptrdiff_t>(first) + 1,
                FBlocks.begin() + static_cast<std::ptrdiff_t>(last) + 1);
  MoveLines({index, count, true}, first);
  const int start = FBlocks[first].Start;
  if (changed || atEnd || last > first) ToRead(start, start);
}

void TScriptFolds::LineChanged(const TLineSummary& was, const TLineSummary& now, int index) {
  if (SameForFolds(was, now)) return;
  FChanged = true;
  ToRead(index, index);
}

// The blocks after block move; the lines within it move in its own.
void TScriptFolds::MoveLines(const TLineMove& move, std::size_t block) {
  for (std::size_t at = block; at < FBlocks.size(); ++at) {
    TBlock& moved = FBlocks[at];
    if (at > block) {
      moved.Start = move(moved.Start);
      moved.State.MoveLines(move);
    }
    for (int& line : moved.LowestOpenings)
      line = move(line);
  }
  FEnd.MoveLines(move, FBlocks[block].State);
  // A line to read again that went leaves the one after it to read.
  const auto movedIndex = [&move](int index) {
    if (index < 0) return index;
    return move.Gone(index + 1) ? move.Index : move(index + 1) - 1;
  };
  FReadFirst = movedIndex(FReadFirst);
  FReadLast = movedIndex(FReadLast);
}

TFoldRanges TScriptFolds::Ranges(std::span<const TLineSummary> lines) {
  if (FBlocks.empty()) {
    Build(lines);
  } else if (FReadFirst >= 0) {
    Update(lines);
  }
  FReadFirst = FReadLast = -1;
  return FEnd.Finish();
}

void TScriptFolds::Build(std::span<const TLineSummary> lines) {
  FEnd = {};
  FBlocks.clear();
  for (std::size_t start = 0; start == 0 || start < lines.size();
       start += static_cast<std::size_t>(FBlockLines)) {
    TBlock& block = FBlocks.emplace_back();
    block.Start = static_cast<int>(start);
    block.State = FEnd.State();
  }
  Read(lines, FEnd, 0, FBlocks.size());
}

void TScriptFolds::Update(std::span<const TLineSummary> lines) {
  const std::size_t first = BlockOf(FReadFirst);
  const TState from = FBlocks[first].State;
  TFoldRangeBuilder read;
  read.Opened().reserve(FEnd.Opened().size() + static_cast<std::size_t>(FBlockLines));
  read.Opened().assign(FEnd.Opened().begin(),
                       FEnd.Opened().begin() + static_cast<std::ptrdiff_t>(from.Opened));
  read.Restore(from);
  const std::size_t agreed = Read(lines, read, first, BlockOf(FReadLast));
  if (agreed < FBlocks.size()) Join(read, agreed);
  FEnd = std::move(read);
}

// Reads the lines from the start of block on, keeping the state at each block's start. Returns
// the first block after lastToRead where the reading agrees with the one before, or the block
// count when none does.
std::size_t TScriptFolds::Read(std::span<const TLineSummary> lines, TFoldRangeBuilder& builder,
                               std::size_t block, std::size_t lastToRead) {
  TState state;  // the one it replaces is kept for its room
  for (std::size_t at = block; at < FBlocks.size(); ++at) {
    if (at > block) {
      builder.SaveState(state);
      if (at > lastToRead && Agrees(builder, state, FBlocks[at].State)) return at;
      const bool passed = at > lastToRead && PassBlock(builder, state, at);
      std::swap(FBlocks[at].State, state);
      if (passed) continue;
    }
    if (SplitBlock(at, lines.size()) && lastToRead > at) ++lastToRead;
    ReadBlock(lines, builder, at);
  }
  return FBlocks.size();
}

void TScriptFolds::ReadBlock(std::span<const TLineSummary> lines, TFoldRangeBuilder& builder,
                             std::size_t block) {
  TBlock& read = FBlocks[block];
  read.Groups = false;
  read.Lowest = 0;
  read.LowestOpenings.clear();
  int depth = 0;  // from the block's start, as if nothing were open before it
  for (int line = read.Start, end = BlockEnd(block, lines.size()); line < end; ++line) {
    AddLine(builder, lines[static_cast<std::size_t>(line)]);
    read.AddLine(lines[static_cast<std::size_t>(line)], line + 1, depth);
  }
}

// A block grown to twice its length by new lines gives its tail to a block of its own, whose
// state is read with it.
bool TScriptFolds::SplitBlock(std::size_t block, std::size_t lineCount) {
  const int start = FBlocks[block].Start;
  if (BlockEnd(block, lineCount) - start <= 2 * FBlockLines) return false;
  TBlock tail;
  tail.Start = start + FBlockLines;
  tail.State.Line = -1;  // agrees with no reading
  FBlocks.insert(FBlocks.begin() + static_cast<std::ptrdiff_t>(block) + 1, std::move(tail));
  return true;
}

// Whether the reading stands where the one before stood at the same place: the same state
// but for the indexes of the ranges opened since, which lines inserted or deleted shift.
bool TScriptFolds::Agrees(const TFoldRangeBuilder& builder, const TState& state,
                          const TState& was) const {
  const TFoldRanges& now = builder.Opened();
  const TFoldRanges& before = FEnd.Opened();
  const auto same = [&](int range, int then) {
    if (range < 0 || then < 0) return range == then;
    const TFoldRange& a = now[static_cast<std::size_t>(range)];
    const TFoldRange& b = before[static_cast<std::size_t>(then)];
    return a.First == b.First && a.Kind == b.Kind;
  };
  return state.Line == was.Line && state.CommentRunStart == was.CommentRunStart &&
         state.OpenLasts == was.OpenLasts && same(state.OpenGroup, was.OpenGroup) &&
         std::ranges::equal(state.OpenBraces, was.OpenBraces, same);
}

// From the block where both readings agree on, the one before holds: the reading takes its
// ranges from there, and the Last it found for those still open there. The states kept after
// refer to them by this reading's indexes.
void TScriptFolds::Join(TFoldRangeBuilder& read, std::size_t agreed) {
  const TState now = read.State();
  const TState& was = FBlocks[agreed].State;
  const TFoldRanges& before = FEnd.Opened();
  TFoldRanges& ranges = read.Opened();
  for (std::size_t p = 0; p < now.OpenBraces.size(); ++p)
    ranges[static_cast<std::size_t>(now.OpenBraces[p])].Last =
        before[static_cast<std::size_t>(was.OpenBraces[p])].Last;
  if (now.OpenGroup >= 0)
    ranges[static_cast<std::size_t>(now.OpenGroup)].Last =
        before[static_cast<std::size_t>(was.OpenGroup)].Last;
  ranges.insert(ranges.end(), before.begin() + static_cast<std::ptrdiff_t>(was.Opened),
                before.end());
  const auto shift =
      static_cast<std::ptrdiff_t>(now.Opened) - static_cast<std::ptrdiff_t>(was.Opened);
  const auto index = [&](int then) {
    if (then < 0) return then;
    if (then >= static_cast<int>(was.Opened)) return then + static_cast<int>(shift);
    if (then == was.OpenGroup) return now.OpenGroup;
    const auto open = std::ranges::find(was.OpenBraces, then) - was.OpenBraces.begin();
    return now.OpenBraces[static_cast<std::size_t>(open)];
  };
  const auto renumber = [&](TState& state) {
    for (int& range : state.OpenBraces)
      range = index(range);
    state.OpenGroup = index(state.OpenGroup);
    state.Opened = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(state.Opened) + shift);
  };
  for (std::size_t at = agreed + 1; at < FBlocks.size(); ++at)
    renumber(FBlocks[at].State);
  TState end = FEnd.State();
  renumber(end);
  FBlocks[agreed].State = now;
  read.Restore(end);
}

TScriptFolds::TStacks::TStacks(const TState& now, const TState& was)
    : Deeper(now.OpenBraces.size() > was.OpenBraces.size()),
      Beneath(Deeper ? now.OpenBraces.size() - was.OpenBraces.size()
                     : was.OpenBraces.size() - now.OpenBraces.size()),
      Shared(std::min(now.OpenBraces.size(), was.OpenBraces.size())),
      NowFrom(Deeper ? Beneath : 0),
      WasFrom(Deeper ? 0 : Beneath) {}

// A "{" typed or a "}" taken away leaves one reading with open ranges beneath those of the
// other, to the end of the script perhaps. Where the block's lines never reach down to them,
// nor hold a group, the block's ranges are those read before but for their kind: a block's
// everywhere above those ranges, a definition's only where nothing is open around them.
bool TScriptFolds::PassBlock(TFoldRangeBuilder& builder, const TState& state, std::size_t at) {
  const TState& was = FBlocks[at].State;
  if (state.OpenBraces.size() == was.OpenBraces.size()) return false;
  const TStacks stacks(state, was);
  if (!CanPass(builder, state, at, stacks)) return false;
  TState end;
  const TState& next = at + 1 < FBlocks.size() ? FBlocks[at + 1].State : (end = FEnd.State());
  TakeBlockRanges(builder, state, at, stacks, next);
  builder.Restore(StateAfterBlock(state, was, next, stacks, builder.Opened().size()));
  return true;
}

bool TScriptFolds::CanPass(const TFoldRangeBuilder& builder, const TState& state, std::size_t at,
                           const TStacks& stacks) const {
  const TState& was = FBlocks[at].State;
  const TFoldRanges& before = FEnd.Opened();
  const TFoldRanges& ranges = builder.Opened();
  const auto first = [](const TFoldRanges& in, int range) {
    return range < 0 ? 0 : in[static_cast<std::size_t>(range)].First;
  };
  if (FBlocks[at].Groups || first(ranges, state.OpenGroup) != first(before, was.OpenGroup) ||
      state.Line != was.Line || state.CommentRunStart != was.CommentRunStart)
    return false;
  for (std::size_t p = 0; p < stacks.Shared; ++p) {
    if (first(ranges, state.OpenBraces[stacks.NowFrom + p]) !=
            first(before, was.OpenBraces[stacks.WasFrom + p]) ||
        state.OpenLasts[stacks.NowFrom + p] != was.OpenLasts[stacks.WasFrom + p])
      return false;
  }
  // A range with braces on both sides would end as the lines above close it: read it.
  const std::vector<int>& more = stacks.Deeper ? state.OpenBraces : was.OpenBraces;
  const auto above = more.begin() + static_cast<std::ptrdiff_t>(stacks.Beneath);
  for (auto beneath = more.begin(); beneath != above; ++beneath) {
    if (std::find(above, more.end(), *beneath) != more.end()) return false;
  }
  return static_cast<int>(stacks.Shared) + FBlocks[at].Lowest >= 0;
}

// The ranges open in both readings end as they did; those of the block are those read before,
// of the kind they now have.
void TScriptFolds::TakeBlockRanges(TFoldRangeBuilder& builder, const TState& state, std::size_t at,
                                   const TStacks& stacks, const TState& next) const {
  const TState& was = FBlocks[at].State;
  const TBlock& block = FBlocks[at];
  const TFoldRanges& before = FEnd.Opened();
  TFoldRanges& ranges = builder.Opened();
  for (std::size_t p = 0; p < stacks.Shared; ++p)
    ranges[static_cast<std::size_t>(state.OpenBraces[stacks.NowFrom + p])].Last =
        before[static_cast<std::size_t>(was.OpenBraces[stacks.WasFrom + p])].Last;
  const bool definitions = !stacks.Deeper && static_cast<int>(stacks.Shared) + block.Lowest == 0;
  const std::size_t taken = ranges.size();
  ranges.insert(ranges.end(), before.begin() + static_cast<std::ptrdiff_t>(was.Opened),
                before.begin() + static_cast<std::ptrdiff_t>(next.Opened));
  const auto inBlock = ranges.begin() + static_cast<std::ptrdiff_t>(taken);
  if (!definitions) {
    for (auto inside = inBlock; inside != ranges.end(); ++inside)
      if (inside->Kind == TFoldKind::Definition) inside->Kind = TFoldKind::Block;
    return;
  }
  // The openings at the lowest depth stand in order of line, as the ranges.
  auto opening = block.LowestOpenings.begin();
  const auto atLowest = [&](int line) {
    while (opening != block.LowestOpenings.end() && *opening < line)
      ++opening;
    return opening != block.LowestOpenings.end() && *opening == line;
  };
  for (auto inside = inBlock; inside != ranges.end(); ++inside) {
    if (inside->Kind != TFoldKind::Definition && inside->Kind != TFoldKind::Block) continue;
    inside->Kind = atLowest(inside->First) ? TFoldKind::Definition : TFoldKind::Block;
  }
}

// The state after the block, in this reading's indexes.
const TScriptFolds::TState& TScriptFolds::StateAfterBlock(const TState& state, const TState& was,
                                                          const TState& next, const TStacks& stacks,
                                                          std::size_t opened) {
  const auto shift =
      static_cast<std::ptrdiff_t>(state.Opened) - static_cast<std::ptrdiff_t>(was.Opened);
  const auto index = [&](int then) {
    if (then >= static_cast<int>(was.Opened)) return then + static_cast<int>(shift);
    const auto p = std::find(was.OpenBraces.begin() + static_cast<std::ptrdiff_t>(stacks.WasFrom),
                             was.OpenBraces.end(), then) -
                   was.OpenBraces.begin();
    return state.OpenBraces[static_cast<std::size_t>(p) - stacks.WasFrom + stacks.NowFrom];
  };
  TState& after = FPassed;
  after.Line = next.Line;
  after.CommentRunStart = next.CommentRunStart;
  after.OpenBraces.clear();
  after.OpenLasts.clear();
  if (stacks.Deeper) {
    const auto beneath = static_cast<std::ptrdiff_t>(stacks.Beneath);
    after.OpenBraces.assign(state.OpenBraces.begin(), state.OpenBraces.begin() + beneath);
    after.OpenLasts.assign(state.OpenLasts.begin(), state.OpenLasts.begin() + beneath);
  }
  for (std::size_t p = stacks.Deeper ? 0 : stacks.Beneath; p < next.OpenBraces.size(); ++p) {
    after.OpenBraces.push_back(index(next.OpenBraces[p]));
    after.OpenLasts.push_back(next.OpenLasts[p]);
  }
  after.OpenGroup = state.OpenGroup;
  after.Opened = opened;
  return after;
}

}  // namespace zolt
