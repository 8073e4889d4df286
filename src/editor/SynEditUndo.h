// Undo and redo for the editor: each edit made through the control is recorded as an
// insertion or a deletion of text, with the caret and selection that held before it. Records
// of one compound operation share a group and undo as one step; consecutive typing (or
// deleting character by character) merges into one record. The list also knows the step at
// which the text was last loaded or saved, so that undoing back to it makes the text
// unmodified again. Display-free.
#pragma once

#include <optional>
#include <vector>

#include "SynEditLines.h"

namespace zolt {

// Where the caret and the selection stood, to be restored with the text.
struct TSynCaretState {
  TBufferCoord Caret;
  TBufferCoord BlockBegin;  // the selection's anchor
  TBufferCoord BlockEnd;
  TSynSelectionMode Mode = TSynSelectionMode::smNormal;
};

enum class TSynChangeKind { Insert, Delete };

// How a record may merge with the one before it.
enum class TSynMergeKind { None, Typing, DeleteForward, DeleteBackward };

struct TSynEditChange {
  TSynChangeKind Kind = TSynChangeKind::Insert;
  TBufferCoord Pos;     // where the insertion was asked for (padding may start before it)
  TSynTextSpan Span;    // the text's place while it is in the lines
  TSynTextPieces Text;  // the inserted text as asked for, or the deleted text
  TSynCaretState Before;
  TSynMergeKind Merge = TSynMergeKind::None;
  int Group = 0;
};

class TSynEditUndoList {
 public:
  // Applies an insertion or deletion to the lines and records it (the redo list empties).
  TSynTextSpan Insert(TSynEditLines& lines, TBufferCoord pos, TSynTextPieces text,
                      const TSynCaretState& before, TSynMergeKind merge = TSynMergeKind::None);
  void Delete(TSynEditLines& lines, TBufferCoord begin, TBufferCoord end,
              const TSynCaretState& before, TSynMergeKind merge = TSynMergeKind::None);

  // Records made between the outermost BeginBlock and EndBlock undo as one step.
  void BeginBlock();
  void EndBlock();
  // The next record starts a new step even if it could merge (the caret moved meanwhile).
  void BreakMerge() { FMergeAllowed = false; }

  bool CanUndo() const { return !FUndo.empty(); }
  bool CanRedo() const { return !FRedo.empty(); }
  // Reverts the last step and answers where the caret stood before it; nothing when empty.
  std::optional<TSynCaretState> Undo(TSynEditLines& lines);
  // Repeats the last undone step and answers the caret after it.
  std::optional<TSynCaretState> Redo(TSynEditLines& lines);
  // Forgets every step. The text stays modified or unmodified as it was.
  void Clear();

  // Whether the text differs from the one last marked as saved: true once that text can no
  // longer be reached by undo and redo.
  bool Modified() const { return FSavedDepth != FUndo.size(); }
  // false: the text as it stands is the saved one; true: no step leads back to a saved text.
  void SetModified(bool value);

 private:
  void Record(TSynEditChange change);
  bool MergeIntoLast(const TSynEditChange& change);

  std::vector<TSynEditChange> FUndo;
  std::vector<TSynEditChange> FRedo;
  int FBlockDepth = 0;
  int FNextGroup = 1;
  int FBlockGroup = 0;
  bool FMergeAllowed = false;
  // The number of undo records that lead to the saved text; kUnreachable when none does.
  static constexpr std::size_t kUnreachable = static_cast<std::size_t>(-1);
  std::size_t FSavedDepth = 0;
};

}  // namespace zolt
