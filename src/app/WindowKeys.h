// The main window's keys in one table, as the editor has its keystroke table: each key with
// exactly its modifiers, the command it runs, and whether it acts on the editor (so only while
// the editor has the focus) or on the window from anywhere in it.
#pragma once

#include <Qt>
#include <optional>
#include <vector>

namespace zolt {

enum class TWindowCommand {
  Help,
  FindNext,
  FindPrevious,
  Find,
  Replace,
  SearchAll,
  NextResult,
  PreviousResult,
  GoToDefinition,
  ListUses,
  GoToLine,
  BracePartner,
  Outline,
  NextProblem,
  PreviousProblem,
  ProblemsList,
  Save,
  Open,
  TreeOrEditor,
  NextTab,
  PreviousTab,
  CloseTab,
  Back,
  Forward,
};

enum class TKeyPlace { Editor, Window };

struct TWindowKey {
  int Key;  // a Qt::Key value; a letter as its Latin key (Ctrl+F on any layout)
  Qt::KeyboardModifiers Modifiers;
  TWindowCommand Command;
  TKeyPlace Place;
};

const std::vector<TWindowKey>& WindowKeys();

// The command of a key pressed with those modifiers (Shift, Ctrl and Alt count; Ctrl+Shift+Tab
// arrives as Backtab and is found as Tab with Shift), where it was pressed: in the editor, both
// the editor's and the window's keys; elsewhere the window's only.
std::optional<TWindowCommand> WindowCommandFor(int key, Qt::KeyboardModifiers modifiers,
                                               TKeyPlace place);

}  // namespace zolt
