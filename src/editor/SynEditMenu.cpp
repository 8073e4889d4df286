// The control's context menu: the standard editing entries, the owner's hook that fills the
// menu, and its opening under the mouse or the caret. Every entry presses a key, so a menu
// entry and its key cannot drift apart.
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <algorithm>

#include "SynEdit.h"

namespace zolt {
namespace {

using C = TSynEditorCommand;

struct TSynMenuEntry {
  const char* Caption;
  C Command;
  QKeyCombination Key;  // a key of the key table that runs Command
  bool StartsGroup;     // a separator goes before it
};

constexpr TSynMenuEntry kEditEntries[] = {
    {"&Undo", C::ecUndo, Qt::CTRL | Qt::Key_Z, false},
    {"&Redo", C::ecRedo, Qt::CTRL | Qt::SHIFT | Qt::Key_Z, false},
    {"Cu&t", C::ecCut, Qt::CTRL | Qt::Key_X, true},
    {"&Copy", C::ecCopy, Qt::CTRL | Qt::Key_C, false},
    {"&Paste", C::ecPaste, Qt::CTRL | Qt::Key_V, false},
    // Delete with a selection deletes it: the only use the menu has for the key.
    {"&Delete", C::ecDeleteChar, QKeyCombination(Qt::Key_Delete), false},
    {"Select &All", C::ecSelectAll, Qt::CTRL | Qt::Key_A, true},
};

}  // namespace

bool TSynEdit::CanRunFromMenu(TSynEditorCommand command) const {
  switch (command) {
    case C::ecUndo:
      return CanEdit() && CanUndo();
    case C::ecRedo:
      return CanEdit() && CanRedo();
    case C::ecCut:
    case C::ecDeleteChar:
      return CanEdit() && SelAvail();
    case C::ecCopy:
      return SelAvail();
    case C::ecPaste:
      return CanEdit() && !QGuiApplication::clipboard()->text().isEmpty();
    case C::ecSelectAll:
      return LastPos() != TBufferCoord{1, 1};
    default:
      return true;
  }
}

QAction* TSynEdit::AddKeyAction(QMenu& menu, const QString& caption, QKeyCombination key) {
  // The key is shown after a tab, not set as the action's shortcut: the key table and the
  // owner's hook already answer it, and a second binding would fire twice.
  const QString text = caption + u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
  return menu.addAction(text, this, [this, key] { ExecuteKey(key); });
}

QAction* TSynEdit::AddEditAction(QMenu& menu, TSynEditorCommand command) {
  const auto* entry =
      std::find_if(std::begin(kEditEntries), std::end(kEditEntries),
                   [command](const TSynMenuEntry& e) { return e.Command == command; });
  if (entry == std::end(kEditEntries)) return nullptr;
  QAction* action = AddKeyAction(menu, QString::fromLatin1(entry->Caption), entry->Key);
  action->setEnabled(CanRunFromMenu(command));
  return action;
}

void TSynEdit::AddEditActions(QMenu& menu) {
  for (const TSynMenuEntry& entry : kEditEntries) {
    if (entry.StartsGroup) menu.addSeparator();
    AddEditAction(menu, entry.Command);
  }
}

std::unique_ptr<QMenu> TSynEdit::CreateContextMenu() {
  auto menu = std::make_unique<QMenu>(this);
  menu->setObjectName(QStringLiteral("mnuEditor"));
  if (OnContextMenu) {
    OnContextMenu(*menu);
  } else {
    AddEditActions(*menu);
  }
  return menu;
}

void TSynEdit::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  if (event->reason() != QContextMenuEvent::Mouse) {
    ShowContextMenuAtCaret();
    return;
  }
  CreateContextMenu()->exec(event->globalPos());
}

void TSynEdit::ShowContextMenuAtCaret() {
  EnsureCursorPosVisible();
  const QPoint below = RowColumnToPixels(FCaret) + QPoint(0, FLineHeight);
  CreateContextMenu()->exec(mapToGlobal(below));
}

}  // namespace zolt
