// The caret and the selection: moving them, the three selection modes, the selected text and
// its export to the primary selection.
#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>
#include <limits>

#include "SynEdit.h"

namespace zolt {

// Breaks undo merging, so text typed at the new place starts its own record; MoveCaretTo without
// select collapses the selection onto the clamped position.
void TSynEdit::SetCaretXY(TBufferCoord pos) {
  FUndoList.BreakMerge();
  ShowLine(pos.Line);
  MoveCaretTo(ClampToLines(pos), false);
  EnsureCursorPosVisible();
}

// FBlockBegin holds the anchor and FBlockEnd the moving end, in either order; this and BlockEnd
// answer the two ends sorted.
TBufferCoord TSynEdit::BlockBegin() const {
  return std::min(FBlockBegin, FBlockEnd);
}

TBufferCoord TSynEdit::BlockEnd() const {
  return std::max(FBlockBegin, FBlockEnd);
}

void TSynEdit::SetBlockBegin(TBufferCoord pos) {
  // The repainted lines cover the old selection and pos, so the old highlight is erased too.
  const int first = std::min({FBlockBegin.Line, FBlockEnd.Line, pos.Line});
  const int last = std::max({FBlockBegin.Line, FBlockEnd.Line, pos.Line});
  ShowLine(pos.Line);
  FBlockBegin = FBlockEnd = ClampToLines(pos);
  InvalidateLines(first, last);
}

void TSynEdit::SetBlockEnd(TBufferCoord pos) {
  const int first = std::min({FBlockBegin.Line, FBlockEnd.Line, pos.Line});
  const int last = std::max({FBlockBegin.Line, FBlockEnd.Line, pos.Line});
  ShowLine(pos.Line);
  // Keeps the earlier current end as anchor. Since SetBlockBegin(a) puts both ends at a, calling
  // SetBlockBegin(a) and then SetBlockEnd(c) selects from a to c.
  FBlockBegin = BlockBegin();
  FBlockEnd = ClampToLines(pos);
  InvalidateLines(first, last);
}

bool TSynEdit::SelAvail() const {
  // Column mode compares columns, so two ends in the same column on different lines make no
  // selection.
  if (FSelectionMode == TSynSelectionMode::smColumn) {
    return CharToColumn(FBlockBegin.Line, FBlockBegin.Char) !=
           CharToColumn(FBlockEnd.Line, FBlockEnd.Char);
  }
  return FBlockBegin != FBlockEnd;
}

std::pair<int, int> TSynEdit::SelectedColumns(int line) const {
  if (!SelAvail()) return {0, 0};
  const TBufferCoord begin = BlockBegin();
  const TBufferCoord end = BlockEnd();
  if (line < begin.Line || line > end.Line) return {0, 0};
  // Column mode gives every line the same span; line mode gives the whole line.
  switch (FSelectionMode) {
    case TSynSelectionMode::smColumn: {
      const int a = CharToColumn(FBlockBegin.Line, FBlockBegin.Char);
      const int b = CharToColumn(FBlockEnd.Line, FBlockEnd.Char);
      return {std::min(a, b), std::max(a, b)};
    }
    case TSynSelectionMode::smLine:
      return {1, std::numeric_limits<int>::max()};
    case TSynSelectionMode::smNormal:
      break;
  }
  const int first = line == begin.Line ? CharToColumn(line, begin.Char) : 1;
  // A selected line break shows as one cell past the line's end.
  const int last = line == end.Line ? CharToColumn(line, end.Char)
                                    : CharToColumn(line, LineLength(line) + 1) + 1;
  return {first, last};
}

TSynTextPieces TSynEdit::SelPieces() const {
  // With nothing selected, one empty piece is answered, which joins to an empty string.
  if (!SelAvail()) return {""};
  const TBufferCoord begin = BlockBegin();
  const TBufferCoord end = BlockEnd();
  switch (FSelectionMode) {
    case TSynSelectionMode::smNormal:
      return FLines.GetText(begin, end);
    case TSynSelectionMode::smColumn: {
      // The columns come from the first line and are turned back into characters line by line, so
      // each piece is cut at the same columns.
      const auto [left, right] = SelectedColumns(begin.Line);
      TSynTextPieces pieces;
      for (int line = begin.Line; line <= end.Line; ++line) {
        pieces.push_back(
            FLines.GetText({ColumnToChar(line, left), line}, {ColumnToChar(line, right), line})
                .front());
      }
      return pieces;
    }
    case TSynSelectionMode::smLine:
      break;
  }
  TSynTextPieces pieces;
  for (int line = begin.Line; line <= std::min(end.Line, FLines.Count()); ++line)
    pieces.emplace_back(LineText(line));
  if (end.Line < FLines.Count()) pieces.emplace_back();
  return pieces;
}

std::string TSynEdit::SelText() const {
  return JoinLines(SelPieces(), "\r\n");
}

void TSynEdit::SelectAll() {
  FUndoList.BreakMerge();
  FBlockBegin = {1, 1};
  FBlockEnd = FCaret = LastPos();
  FDesiredColumn = CharToColumn(FCaret.Line, FCaret.Char);
  viewport()->update();
  EnsureCursorPosVisible();
  ExportPrimarySelection();
  emit caretMoved();
}

void TSynEdit::SetSelectionMode(TSynSelectionMode mode) {
  if (FSelectionMode == mode) return;
  FSelectionMode = mode;
  viewport()->update();
}

TSynCaretState TSynEdit::CaretState() const {
  return {FCaret, FBlockBegin, FBlockEnd, FSelectionMode};
}

// The stored ends keep their anchor order and are clamped, because the lines may have changed
// since the state was taken.
void TSynEdit::RestoreCaretState(const TSynCaretState& state) {
  ShowLine(state.Caret.Line);  // the text undone or redone comes into view
  FCaret = ClampToLines(state.Caret);
  FBlockBegin = ClampToLines(state.BlockBegin);
  FBlockEnd = ClampToLines(state.BlockEnd);
  FSelectionMode = state.Mode;
  FDesiredColumn = CharToColumn(FCaret.Line, FCaret.Char);
  viewport()->update();
  emit caretMoved();
}

void TSynEdit::MoveCaretTo(TBufferCoord pos, bool select, bool keepColumn) {
  pos = StartOfChar(pos);
  const int first = std::min({FBlockBegin.Line, FBlockEnd.Line, FCaret.Line, pos.Line});
  const int last = std::max({FBlockBegin.Line, FBlockEnd.Line, FCaret.Line, pos.Line});
  if (select) {
    // The anchor is the selection's end away from the caret. With (1,2) to (5,2) selected and the
    // caret at (5,2), moving to (4,2) selects (1,2) to (4,2). With no selection, or the caret at
    // neither end, the old caret is the anchor.
    TBufferCoord anchor = FCaret;
    if (FBlockBegin != FBlockEnd && FCaret == FBlockEnd)
      anchor = FBlockBegin;
    else if (FBlockBegin != FBlockEnd && FCaret == FBlockBegin)
      anchor = FBlockEnd;
    FBlockBegin = anchor;
  } else {
    FBlockBegin = pos;
  }
  FBlockEnd = pos;
  FCaret = pos;
  if (!keepColumn) FDesiredColumn = CharToColumn(pos.Line, pos.Char);
  RestartCaretBlink();
  InvalidateLines(first, last);
  emit caretMoved();
}

QString TSynEdit::SelTextForClipboard() const {
  // Joined with "\n" rather than SelText's "\r\n", then decoded from the editor's bytes.
  return DecodedText(JoinLines(SelPieces(), "\n"));
}

void TSynEdit::ExportPrimarySelection() {
  FPrimaryPending = false;
  QClipboard* clipboard = QGuiApplication::clipboard();
  // An empty selection leaves the primary selection as it was.
  if (clipboard->supportsSelection() && SelAvail()) {
    clipboard->setText(SelTextForClipboard(), QClipboard::Selection);
  }
}

std::pair<int, int> TSynEdit::SelectedLineRange() const {
  // With nothing selected, only the caret's line is answered.
  if (!SelAvail()) return {FCaret.Line, FCaret.Line};
  const TBufferCoord begin = BlockBegin();
  const TBufferCoord end = BlockEnd();
  int last = end.Line;
  // A selection that ends at the start of a line leaves that line alone.
  if (FSelectionMode == TSynSelectionMode::smNormal && end.Char == 1 && end.Line > begin.Line) {
    --last;
  }
  // The last line is clamped to the line count, and to 1 for an empty list.
  return {begin.Line, std::min(last, std::max(1, FLines.Count()))};
}

}  // namespace zolt
