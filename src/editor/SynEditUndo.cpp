/*
 * Applies each edit to a TSynEditLines and records it for undo, emptying the redo stack. A record
 * either merges into the last one, for a run of typing or of deletions in one direction, or is
 * pushed with a group number; every record made between BeginBlock and EndBlock shares one group.
 * Undo and Redo move a whole group between the two stacks and answer the caret state to restore.
 * FSavedDepth counts the undo records that lead to the saved text, and Modified compares it with
 * the stack's size.
 */
#include "SynEditUndo.h"

namespace zolt {
namespace {

// a followed by b, the last piece of a and the first of b on one line.
TSynTextPieces Joined(TSynTextPieces a, const TSynTextPieces& b) {
  // Both lists need at least one piece: {"ab","c"} and {"d","e"} give {"ab","cd","e"}.
  a.back() += b.front();
  a.insert(a.end(), b.begin() + 1, b.end());
  return a;
}

TBufferCoord EndOf(TBufferCoord begin, const TSynTextPieces& text) {
  const int lastLength = static_cast<int>(text.back().size());
  // {"xy"} from (3,2) ends at (5,2); {"x","yz"} from (3,2) ends at (3,3), just after the last
  // piece.
  if (text.size() == 1) return {begin.Char + lastLength, begin.Line};
  return {lastLength + 1, begin.Line + static_cast<int>(text.size()) - 1};
}

TSynCaretState CollapsedAt(TBufferCoord pos, TSynSelectionMode mode) {
  return {pos, pos, pos, mode};
}

}  // namespace

TSynTextSpan TSynEditUndoList::Insert(TSynEditLines& lines, TBufferCoord pos, TSynTextPieces text,
                                      const TSynCaretState& before, TSynMergeKind merge) {
  TSynEditChange change;
  change.Kind = TSynChangeKind::Insert;
  change.Pos = pos;
  // An empty text becomes one empty piece, as Joined and EndOf need a piece to work on.
  change.Text = text.empty() ? TSynTextPieces{""} : std::move(text);
  change.Span = lines.InsertText(pos, change.Text);  // the record keeps its own copy for redo
  change.Before = before;
  change.Merge = merge;
  const TSynTextSpan span = change.Span;
  Record(std::move(change));
  return span;
}

void TSynEditUndoList::Delete(TSynEditLines& lines, TBufferCoord begin, TBufferCoord end,
                              const TSynCaretState& before, TSynMergeKind merge) {
  TSynEditChange change;
  change.Kind = TSynChangeKind::Delete;
  change.Pos = lines.Clamp(begin);
  change.Text = lines.DeleteText(begin, end);
  // The span is rebuilt from the clamped start and the text that was actually deleted.
  change.Span = {change.Pos, EndOf(change.Pos, change.Text)};
  change.Before = before;
  change.Merge = merge;
  Record(std::move(change));
}

void TSynEditUndoList::Record(TSynEditChange change) {
  // The saved text was among the undone steps that this change drops.
  if (FSavedDepth != kUnreachable && FSavedDepth > FUndo.size()) FSavedDepth = kUnreachable;
  FRedo.clear();
  if (!MergeIntoLast(change)) {
    // Inside a block every record shares the block's group.
    change.Group = FBlockDepth > 0 ? FBlockGroup : FNextGroup++;
    FUndo.push_back(std::move(change));
  }
  FMergeAllowed = true;
}

bool TSynEditUndoList::MergeIntoLast(const TSynEditChange& change) {
  // Growing the record that ends at the saved text would take that text out of reach.
  if (!FMergeAllowed || FBlockDepth > 0 || FUndo.empty() || FUndo.size() == FSavedDepth) {
    return false;
  }
  if (change.Merge == TSynMergeKind::None || change.Merge != FUndo.back().Merge) return false;
  // Every merge keeps the last record's Before, so undo restores the caret from before the whole
  // run.
  TSynEditChange& last = FUndo.back();
  switch (change.Merge) {
    case TSynMergeKind::Typing:
      // If the last record's span ends at (3,1), an insertion starting at (3,1) joins it, and the
      // merged span then ends where the new one does.
      if (change.Span.Begin != last.Span.End) return false;
      last.Text = Joined(std::move(last.Text), change.Text);
      last.Span.End = change.Span.End;
      return true;
    case TSynMergeKind::DeleteForward:
      if (change.Span.Begin != last.Span.Begin) return false;
      last.Text = Joined(std::move(last.Text), change.Text);
      last.Span.End = EndOf(last.Span.Begin, last.Text);
      return true;
    case TSynMergeKind::DeleteBackward:
      // A backward delete ends where the last one began, so its text goes first and the record's
      // start moves back.
      if (change.Span.End != last.Span.Begin) return false;
      last.Text = Joined(change.Text, last.Text);
      last.Span.Begin = change.Span.Begin;
      last.Pos = change.Pos;
      return true;
    case TSynMergeKind::None:
      break;
  }
  return false;
}

void TSynEditUndoList::BeginBlock() {
  if (FBlockDepth++ == 0) {
    FBlockGroup = FNextGroup++;
    // Stops a block's first record from merging into one made before the block.
    FMergeAllowed = false;
  }
}

void TSynEditUndoList::EndBlock() {
  if (FBlockDepth == 0) return;
  if (--FBlockDepth == 0) FMergeAllowed = false;
}

std::optional<TSynCaretState> TSynEditUndoList::Undo(TSynEditLines& lines) {
  if (FUndo.empty()) return std::nullopt;
  const int group = FUndo.back().Group;
  TSynCaretState state;
  // The last record is undone first, so state ends as the Before of the group's earliest record.
  while (!FUndo.empty() && FUndo.back().Group == group) {
    TSynEditChange change = std::move(FUndo.back());
    FUndo.pop_back();
    if (change.Kind == TSynChangeKind::Insert) {
      lines.DeleteText(change.Span.Begin, change.Span.End);
    } else {
      lines.InsertText(change.Span.Begin, change.Text);
    }
    state = change.Before;
    FRedo.push_back(std::move(change));
  }
  FMergeAllowed = false;
  return state;
}

std::optional<TSynCaretState> TSynEditUndoList::Redo(TSynEditLines& lines) {
  if (FRedo.empty()) return std::nullopt;
  const int group = FRedo.back().Group;
  TSynCaretState state;
  while (!FRedo.empty() && FRedo.back().Group == group) {
    TSynEditChange change = std::move(FRedo.back());
    FRedo.pop_back();
    if (change.Kind == TSynChangeKind::Insert) {
      // The span is taken anew from this insertion, and the caret collapses at the insertion's end
      // or at the deletion's start.
      change.Span = lines.InsertText(change.Pos, change.Text);
      state = CollapsedAt(change.Span.End, change.Before.Mode);
    } else {
      lines.DeleteText(change.Span.Begin, change.Span.End);
      state = CollapsedAt(change.Span.Begin, change.Before.Mode);
    }
    FUndo.push_back(std::move(change));
  }
  FMergeAllowed = false;
  return state;
}

void TSynEditUndoList::Clear() {
  // Unmodified text sits at depth 0, which matches the emptied stack.
  FSavedDepth = Modified() ? kUnreachable : 0;
  FUndo.clear();
  FRedo.clear();
  FMergeAllowed = false;
}

void TSynEditUndoList::SetModified(bool value) {
  FSavedDepth = value ? kUnreachable : FUndo.size();
}

}  // namespace zolt
