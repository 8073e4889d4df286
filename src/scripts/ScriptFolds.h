// The stretches of a script that can be folded away: a block from the line of its "{" to the
// line of its "}", a #group to its end, and a run of three or more comment lines. Built from
// the lines' brace summaries and roles, as the outline is, so that the structure kept beside
// the editor finds them without reading the text again.
#pragma once

#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "ScriptBraces.h"
#include "ScriptCatalogue.h"
#include "ScriptOutline.h"
#include "platform/FoldRanges.h"

namespace zolt {

// Whether a line with this role starts or ends a #group.
constexpr bool IsGroupRole(TLineRole role) {
  return role.Type == TLineRole::TType::GroupEnd ||
         (role.Type == TLineRole::TType::Definition && role.Kind == TDefinitionKind::Group);
}

class TFoldRangeBuilder {
 public:
  // Where the builder stands between two lines: what it would do with the lines that follow
  // depends on this alone.
  struct TState {
    std::vector<int> OpenBraces;
    std::vector<int> OpenLasts;  // the Last so far of each range in OpenBraces
    int OpenGroup = -1;
    int Line = 0;
    int CommentRunStart = 0;
    std::size_t Opened = 0;  // ranges opened so far

    // As the lines it stands after move, the ranges it refers to staying where they are.
    void MoveLines(const TLineMove& move);

    friend bool operator==(const TState&, const TState&) = default;
  };

  // A script's lines in order, each with its brace summary, role and whether it is a comment.
  void AddLine(const TLineBraces& braces, TLineRole role, bool comment);
  // The ranges after the last line.
  TFoldRanges Finish() const;

  TState State() const;
  void SaveState(TState& state) const;  // into state, in the room it has
  // Back to a state this builder passed, forgetting the ranges opened since.
  void Restore(const TState& state);
  // The ranges opened so far, in order of First; Last 0 while open.
  TFoldRanges& Opened() { return FRanges; }
  const TFoldRanges& Opened() const { return FRanges; }
  // As the lines read after state from, which this builder passed, move; none of the ranges
  // opened goes, those whose first line went start at 0.
  void MoveLines(const TLineMove& move, const TState& from);

 private:
  // Whether the run of comments before line next is long enough to fold.
  bool CommentRunFolds(int next) const;
  void EndCommentRun();
  int Open(TFoldKind kind);

  TFoldRanges FRanges;  // in order of First; Last 0 while open
  // The range of each counted "{" still open, innermost last. Braces opened on one line share
  // one range: it ends with the outermost of them that closes.
  std::vector<int> FOpenBraces;
  int FOpenGroup = -1;
  int FLine = 0;
  int FCommentRunStart = 0;  // 0: the line before was no comment; below: a run lines moved in
};

TFoldRanges ScriptFoldRanges(TScriptKind kind, std::span<const std::string_view> lines);

// What the structure keeps of each line: its brace summary, its role and whether it is a
// comment.
struct TLineSummary {
  TLineBraces Braces;
  TLineRole Role;
  bool Comment = false;
};

// The fold ranges of the script in the editor, followed as its lines change. Each change is
// told with the lines' summaries as they are after it; the ranges are read again when asked,
// from the block of the first line changed since, until the reading agrees with the one
// before. Blocks of lines move with the lines inserted or deleted, each with the builder's
// state at its start, so that a new line costs no reading from the start.
class TScriptFolds {
 public:
  // blockLines: how many lines a block holds when read from the start (smaller in tests).
  explicit TScriptFolds(int blockLines) : FBlockLines(blockLines) {}

  void LinesReset();
  void LinesInserted(std::span<const TLineSummary> lines, int index, int count);
  void LinesDeleted(std::span<const TLineSummary> lines, int index,
                    std::span<const TLineSummary> deleted);
  void LineChanged(const TLineSummary& was, const TLineSummary& now, int index);

  TFoldRanges Ranges(std::span<const TLineSummary> lines);
  // Whether the ranges may have changed since this was last asked, other than by lines moving
  // as FoldRangesLinesInserted and FoldRangesLinesDeleted move them.
  bool TakeChanged() { return std::exchange(FChanged, false); }

 private:
  using TState = TFoldRangeBuilder::TState;
  // Consecutive lines, with what the ranges need of them to pass over them.
  struct TBlock {
    int Start = 0;        // 0-based
    TState State;         // the builder's before the block's first line
    bool Groups = false;  // a line that starts or ends a group
    int Lowest = 0;       // the lowest depth after a line's "}", from 0 at the block's start
    std::vector<int> LowestOpenings;  // 1-based lines that open a range at that depth

    void AddLine(const TLineSummary& line, int number, int& depth);
  };

  std::size_t BlockOf(int index) const;
  int BlockEnd(std::size_t block, std::size_t lineCount) const;
  void ToRead(int first, int last);
  bool ChangedBetween(std::span<const TLineSummary> lines, int before, int after,
                      std::span<const TLineSummary> moved);
  void MoveLines(const TLineMove& move, std::size_t block);

  void Build(std::span<const TLineSummary> lines);
  void Update(std::span<const TLineSummary> lines);
  std::size_t Read(std::span<const TLineSummary> lines, TFoldRangeBuilder& builder,
                   std::size_t block, std::size_t lastToRead);
  void ReadBlock(std::span<const TLineSummary> lines, TFoldRangeBuilder& builder,
                 std::size_t block);
  bool SplitBlock(std::size_t block, std::size_t lineCount);
  bool Agrees(const TFoldRangeBuilder& builder, const TState& state, const TState& was) const;
  void Join(TFoldRangeBuilder& read, std::size_t agreed);
  // Where the open ranges of two readings stand: the one deeper has Beneath more beneath the
  // Shared ones, which start at NowFrom in this reading's and at WasFrom in the one before.
  struct TStacks {
    TStacks(const TState& now, const TState& was);
    bool Deeper;
    std::size_t Beneath, Shared, NowFrom, WasFrom;
  };
  bool PassBlock(TFoldRangeBuilder& builder, const TState& state, std::size_t at);
  bool CanPass(const TFoldRangeBuilder& builder, const TState& state, std::size_t at,
               const TStacks& stacks) const;
  void TakeBlockRanges(TFoldRangeBuilder& builder, const TState& state, std::size_t at,
                       const TStacks& stacks, const TState& next) const;
  const TState& StateAfterBlock(const TState& state, const TState& was, const TState& next,
                                const TStacks& stacks, std::size_t opened);

  int FBlockLines;
  bool FChanged = true;
  std::vector<TBlock> FBlocks;  // none: to be read from the start
  TFoldRangeBuilder FEnd;       // after the last line
  int FReadFirst = -1;          // the lines changed since the last reading
  int FReadLast = -1;
  TState FPassed;  // the state after a block passed over, kept for the room of its lists
};

}  // namespace zolt
