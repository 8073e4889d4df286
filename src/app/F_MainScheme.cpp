// The CONFIG button: the highlighting-scheme dialog on the live highlighter.
#include "F_Main.h"
#include "ScriptView.h"
#include "dialogs/D_EditScheme.h"
#include "editor/SynEdit.h"
#include "highlighter/SynIrc.h"
#include "scripts/Completion.h"

namespace zolt {

void TfrmMain::EditScheme() {
  // Colours and styles change in Syn while the dialog is open, so both editors follow them;
  // the word lists come back only on OK, or with a named scheme chosen.
  TdlgEditScheme dialog(this);
  dialog.SetEditedHighlighter(FSyn.get());  // the highlighter Buff paints with
  dialog.SetReservedWords(FSyn->KeyWords().Words());
  dialog.SetIrcCommands(FSyn->IRCCommands().Words());
  // The named schemes list the words that completion takes from the help file; without the
  // file they list none.
  dialog.SetHelpWords(HelpFileWords(FHelpFile));
  if (dialog.exec() != QDialog::Accepted) return;

  FSyn->KeyWords().Assign(dialog.ReservedWords());
  FSyn->IRCCommands().Assign(dialog.IrcCommands());
  for (int tab = 0; ViewOfTab(tab) != nullptr; ++tab)
    ViewOfTab(tab)->Editor()->viewport()->update();
  FSyn->SaveSchemeToFile(FSchemeFile);
}

}  // namespace zolt
