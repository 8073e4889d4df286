#include "SchemeEditing.h"

#include "ScriptTabs.h"
#include "ScriptView.h"
#include "dialogs/D_EditScheme.h"
#include "editor/SynEdit.h"
#include "highlighter/SynIrc.h"
#include "scripts/Completion.h"

namespace zolt {

void EditScheme(QWidget& parent, TSynIrc& highlighter, const TScriptTabs& tabs,
                const std::string& helpFile, const std::string& schemeFile) {
  // Colours and styles change in the highlighter while the dialog is open, so both editors follow
  // them; the word lists come back only on OK, or with a named scheme chosen.
  TdlgEditScheme dialog(&parent);
  dialog.SetEditedHighlighter(&highlighter);  // the highlighter the editors paint with
  dialog.SetReservedWords(highlighter.KeyWords().Words());
  dialog.SetIrcCommands(highlighter.IRCCommands().Words());
  // The named schemes list the words that completion takes from the help file; without the
  // file they list none.
  dialog.SetHelpWords(HelpFileWords(helpFile));
  if (dialog.exec() != QDialog::Accepted) return;

  highlighter.KeyWords().Assign(dialog.ReservedWords());
  highlighter.IRCCommands().Assign(dialog.IrcCommands());
  for (const std::unique_ptr<TScriptView>& view : tabs.Views())
    view->Editor()->viewport()->update();
  highlighter.SaveSchemeToFile(schemeFile);
}

}  // namespace zolt
