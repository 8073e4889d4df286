// The editor's context menu in the main window: the control's editing entries, then go to the
// definition, the uses of the alias, help on the word, find and replace. Each of the window's
// entries presses its key, which the window answers through the same guarded operation as the
// key.
#pragma once

class QMenu;

namespace zolt {

class TSynEdit;

// script: a script is open in the editor; aliasNamed: the caret stands on the name of an alias,
// in a call or in a definition's head.
void FillEditorContextMenu(QMenu& menu, TSynEdit& editor, bool script, bool aliasNamed);

}  // namespace zolt
