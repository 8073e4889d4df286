// The editor's context menu in the main window: the control's editing entries, then go to the
// definition, the uses of the alias, help on the word, find and replace. Each of the window's
// entries presses its key, which the window answers in BuffKeyDown through the same guarded
// operation as the key.
#include <QMenu>
#include <algorithm>

#include "F_Main.h"
#include "ResultsLists.h"
#include "editor/SynEdit.h"
#include "scripts/DefinitionIndex.h"

namespace zolt {

void TfrmMain::InstallBuffContextMenu(TSynEdit& editor) {
  editor.OnContextMenu = [this](QMenu& menu) { FillBuffContextMenu(menu); };
}

void TfrmMain::FillBuffContextMenu(QMenu& menu) {
  TSynEdit* buff = Buff();
  buff->AddEditActions(menu);
  const bool script = CurrentView() != nullptr;
  const TBufferCoord caret = buff->CaretXY();
  const bool onAlias = script && caret.Line <= buff->Lines().Count() &&
                       !AliasCallAt(buff->Lines().Get(caret.Line - 1),
                                    static_cast<std::size_t>(std::max(0, caret.Char - 1)))
                            .empty();
  const struct {
    QString Caption;
    QKeyCombination Key;
    bool Enabled;
    bool StartsGroup;
  } entries[] = {
      {QStringLiteral("&Go to Definition"), QKeyCombination(Qt::Key_F12), onAlias, true},
      {QStringLiteral("Find &Uses"), Qt::SHIFT | Qt::Key_F12,
       !FResults->AliasNamedAt(caret).empty(), false},
      {QStringLiteral("&Help on the Word"), QKeyCombination(Qt::Key_F1), true, false},
      {QStringLiteral("&Find..."), Qt::CTRL | Qt::Key_F, script, true},
      {QStringLiteral("R&eplace..."), Qt::CTRL | Qt::Key_H, script, false},
  };
  for (const auto& entry : entries) {
    if (entry.StartsGroup) menu.addSeparator();
    buff->AddKeyAction(menu, entry.Caption, entry.Key)->setEnabled(entry.Enabled);
  }
}

}  // namespace zolt
