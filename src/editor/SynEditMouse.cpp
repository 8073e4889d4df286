// The control's mouse: click and drag to place the caret and select, double click for a
// word, right click to place the caret for the context menu, middle click to paste the X11
// primary selection, and drag-and-drop of text.
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

#include "SynEdit.h"

namespace zolt {

bool TSynEdit::InSelection(TBufferCoord pos) const {
  const auto [first, last] = SelectedColumns(pos.Line);
  const int column = CharToColumn(pos.Line, pos.Char);
  return column >= first && column < last;
}

void TSynEdit::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  const TBufferCoord pos = PixelsToRowColumn(point + viewport()->pos());
  FUndoList.BreakMerge();
  if (event->button() == Qt::LeftButton) {
    if (ToggleFoldAtMark(point)) return;
    if (event->modifiers() & Qt::ShiftModifier) {
      MoveCaretTo(pos, true);
      FMouseSelecting = true;
    } else if (InSelection(pos)) {
      FDragPending = true;
      FPressPoint = point;
    } else {
      MoveCaretTo(pos, false);
      FMouseSelecting = true;
    }
  } else if (event->button() == Qt::RightButton) {
    // The context menu acts at the caret: on the word clicked, or on the selection clicked in.
    if (!InSelection(pos)) MoveCaretTo(pos, false);
  } else if (event->button() == Qt::MiddleButton) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection() || !CanEdit()) return;
    const QString text = clipboard->text(QClipboard::Selection);
    MoveCaretTo(pos, false);
    if (!text.isEmpty()) InsertUserText(text);
  }
}

void TSynEdit::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (FDragPending) {
    if ((point - FPressPoint).manhattanLength() >= QApplication::startDragDistance()) StartDrag();
    return;
  }
  if (!FMouseSelecting || !(event->buttons() & Qt::LeftButton)) return;
  FLastMousePoint = point;
  MoveCaretTo(PixelsToRowColumn(point + viewport()->pos()), true);
  const bool outside = point.y() < 0 || point.y() >= viewport()->height() ||
                       point.x() < TextLeft() || point.x() >= viewport()->width();
  if (!outside) {
    FScrollTimer.stop();
  } else if (!FScrollTimer.isActive()) {
    FScrollTimer.start();
  }
}

void TSynEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (FDragPending) {
    // Pressed inside the selection without dragging: a plain click.
    FDragPending = false;
    MoveCaretTo(PixelsToRowColumn(event->position().toPoint() + viewport()->pos()), false);
  }
  FMouseSelecting = false;
  FScrollTimer.stop();
  ExportPrimarySelection();
  if (!SelAvail()) emit clicked(FCaret, event->modifiers());
}

void TSynEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const TBufferCoord pos = PixelsToRowColumn(event->position().toPoint() + viewport()->pos());
  const TSynTextSpan word = WordSpanAt(pos);
  MoveCaretTo(word.Begin, false);
  if (word.End != word.Begin) MoveCaretTo(word.End, true);
  FMouseSelecting = false;
  FDragPending = false;
  ExportPrimarySelection();
  emit doubleClicked();
}

void TSynEdit::AutoScroll() {
  const QPoint point = FLastMousePoint;
  if (point.y() < 0) {
    SetTopRow(TopRow() - 1);
  } else if (point.y() >= viewport()->height()) {
    SetTopRow(TopRow() + 1);
  }
  if (point.x() < TextLeft()) {
    SetLeftColumn(FLeftColumn - 1);
  } else if (point.x() >= viewport()->width()) {
    SetLeftColumn(FLeftColumn + 1);
  }
  MoveCaretTo(PixelsToRowColumn(point + viewport()->pos()), true);
}

void TSynEdit::StartDrag() {
  FDragPending = false;
  auto* data = new QMimeData;
  data->setText(SelTextForClipboard());
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  FDragging = true;
  const Qt::DropActions actions = CanEdit() ? Qt::CopyAction | Qt::MoveAction : Qt::CopyAction;
  const Qt::DropAction action = drag->exec(actions, Qt::MoveAction);
  // Still set: the text went to another window; a move takes it out of this one.
  if (FDragging && action == Qt::MoveAction && CanEdit() && SelAvail()) {
    DeleteSelection();
    EditDone();
  }
  FDragging = false;
}

void TSynEdit::dragEnterEvent(QDragEnterEvent* event) {
  if (CanEdit() && event->mimeData()->hasText()) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void TSynEdit::dragMoveEvent(QDragMoveEvent* event) {
  const TBufferCoord pos = PixelsToRowColumn(event->position().toPoint() + viewport()->pos());
  const int oldLine = FDropCaret.Line;
  const bool refused = FDragging && InSelection(pos);
  FDropCaret = refused ? TBufferCoord{0, 0} : pos;
  InvalidateLines(oldLine, oldLine);
  InvalidateLines(pos.Line, pos.Line);
  if (refused) {
    event->ignore();
  } else if (FDragging) {
    event->setDropAction(event->modifiers() & Qt::ControlModifier ? Qt::CopyAction
                                                                  : Qt::MoveAction);
    event->accept();
  } else {
    event->acceptProposedAction();
  }
}

void TSynEdit::dragLeaveEvent(QDragLeaveEvent*) {
  const int oldLine = FDropCaret.Line;
  FDropCaret = {0, 0};
  InvalidateLines(oldLine, oldLine);
}

void TSynEdit::dropEvent(QDropEvent* event) {
  const TBufferCoord pos = PixelsToRowColumn(event->position().toPoint() + viewport()->pos());
  dragLeaveEvent(nullptr);
  const QString text = event->mimeData()->text();
  if (!CanEdit() || text.isEmpty() || (FDragging && InSelection(pos))) {
    event->ignore();
    return;
  }
  FUndoList.BreakMerge();
  // Moving within the control needs the selection; a column selection is only copied.
  const bool move = FDragging && !(event->modifiers() & Qt::ControlModifier) &&
                    FSelectionMode != TSynSelectionMode::smColumn;
  if (move) {
    DropMove(pos);
  } else {
    // Inserted where it falls, even at the caret: a selection there stays in the text.
    MoveCaretTo(pos, false);
    InsertUserText(text);
  }
  if (FDragging) {
    FDragging = false;  // handled here: the drag's end must not remove the text again
    event->setDropAction(move ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
  } else {
    event->acceptProposedAction();
  }
  setFocus();
}

}  // namespace zolt
