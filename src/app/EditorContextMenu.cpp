/*
 * Builds the editor's context menu each time it opens: the editor's own edit actions first, then
 * five entries that each press a key, enabled by whether a script is open, whether the caret
 * stands in an alias call, whether an alias is named, or always.
 */
#include "EditorContextMenu.h"

#include <QMenu>
#include <algorithm>

#include "editor/SynEdit.h"
#include "scripts/DefinitionIndex.h"

namespace zolt {

void FillEditorContextMenu(QMenu& menu, TSynEdit& editor, bool script, bool aliasNamed) {
  editor.AddEditActions(menu);
  const TBufferCoord caret = editor.CaretXY();
  // The caret is 1-based, so column 1 gives offset 0, and a column below 1 is clamped to 0; a
  // caret past the last line never counts as on an alias.
  const bool onAlias = script && caret.Line <= editor.Lines().Count() &&
                       !AliasCallAt(editor.Lines().Get(caret.Line - 1),
                                    static_cast<std::size_t>(std::max(0, caret.Char - 1)))
                            .empty();
  const struct {
    QString Caption;
    QKeyCombination Key;
    bool Enabled;
    bool StartsGroup;
  } entries[] = {
      {QStringLiteral("&Go to Definition"), QKeyCombination(Qt::Key_F12), onAlias, true},
      {QStringLiteral("Find &Uses"), Qt::SHIFT | Qt::Key_F12, aliasNamed, false},
      {QStringLiteral("&Help on the Word"), QKeyCombination(Qt::Key_F1), true, false},
      {QStringLiteral("&Find..."), Qt::CTRL | Qt::Key_F, script, true},
      {QStringLiteral("R&eplace..."), Qt::CTRL | Qt::Key_H, script, false},
  };
  // Each entry that starts a group gets a separator above it, so the menu splits before Go to
  // Definition and before Find.
  for (const auto& entry : entries) {
    if (entry.StartsGroup) menu.addSeparator();
    editor.AddKeyAction(menu, entry.Caption, entry.Key)->setEnabled(entry.Enabled);
  }
}

}  // namespace zolt
