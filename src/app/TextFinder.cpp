/*
 * TTextFinder keeps one TSearchMemory for the window. AskSearchOptions fills a search or replace
 * dialog from it, stores what the user confirmed and runs the first search. RunSearch repeats a
 * search from the memory alone (F3, Shift+F3) on the current tab's editor. During a replace pass,
 * ReplaceText answers for each match through one confirmation dialog, made when first needed.
 * RunSearch's ConfirmDialogOfPass deletes that dialog when the pass ends, so the next pass starts
 * with a new one.
 */
#include "TextFinder.h"

#include <QApplication>
#include <memory>

#include "ScriptTabs.h"
#include "WindowStatus.h"
#include "dialogs/dlgConfirmReplace.h"
#include "dialogs/dlgReplaceText.h"
#include "editor/SynEdit.h"
#include "editor/SynEditSearchTarget.h"

namespace zolt {
namespace {

void LoadDialog(TTextSearchDialog& dialog, TTextReplaceDialog* replaceDialog,
                const TSearchMemory& memory) {
  dialog.SetBackward(memory.LastBackward);
  dialog.SetCaseSensitivity(memory.LastCaseSensitivity);
  dialog.SetFromCaret(memory.LastFromCaret);
  dialog.SetSelectedTextOnly(memory.LastSelectedTextOnly);
  dialog.SetSearchFor(memory.LastSearchFor);
  dialog.SetSearchForHistory(memory.LastSearchForHistory);
  if (replaceDialog) {
    replaceDialog->SetReplaceWith(memory.LastReplaceWith);
    replaceDialog->SetReplaceWithHistory(memory.LastReplaceWithHistory);
  }
  dialog.SetWholeWordsOnly(memory.LastWholeWordsOnly);
}

// Takes over the choices of a confirmed dialog. The texts stay characters: each script's
// encoding takes them as it searches.
void Remember(const TTextSearchDialog& dialog, const TTextReplaceDialog* replaceDialog,
              TSearchMemory& memory) {
  memory.LastBackward = dialog.Backward();
  memory.LastCaseSensitivity = dialog.CaseSensitivity();
  memory.LastFromCaret = dialog.FromCaret();
  memory.LastSelectedTextOnly = dialog.SelectedTextOnly();
  memory.LastWholeWordsOnly = dialog.WholeWordsOnly();
  memory.LastSearchFor = dialog.SearchFor();
  memory.LastSearchForHistory = dialog.SearchForHistory();
  if (replaceDialog) {
    memory.LastReplaceWith = replaceDialog->ReplaceWith();
    memory.LastReplaceWithHistory = replaceDialog->ReplaceWithHistory();
  }
}

// Builds the editor's flags from the memory. When NextSearchFromCaret is false, ssoEntireScope is
// added, so the first search after the dialog covers the whole scope unless From caret was ticked.
// A replace always adds ssoReplaceAll with ssoPrompt, so a question is asked before each
// replacement.
TSynSearchOptions OptionsFor(const TSearchMemory& memory, bool replace, bool backwards) {
  TSynSearchOptions options = 0;
  if (memory.LastCaseSensitivity) options |= ssoMatchCase;
  if (memory.LastWholeWordsOnly) options |= ssoWholeWord;
  if (backwards) options |= ssoBackwards;
  if (!memory.NextSearchFromCaret) options |= ssoEntireScope;
  if (memory.LastSelectedTextOnly) options |= ssoSelectedOnly;
  if (replace) options |= ssoReplace | ssoReplaceAll | ssoPrompt;
  return options;
}

// The confirmation dialog serves one pass: it goes when the pass ends, however it ends.
class ConfirmDialogOfPass {
 public:
  ConfirmDialogOfPass() = default;
  ~ConfirmDialogOfPass() { delete ConfirmReplaceDialog; }  // its destructor empties the variable
  ConfirmDialogOfPass(const ConfirmDialogOfPass&) = delete;
  ConfirmDialogOfPass& operator=(const ConfirmDialogOfPass&) = delete;
};

}  // namespace

TTextFinder::TTextFinder(QWidget& window, TScriptTabs& tabs, TWindowStatus& status)
    : FWindow(window), FTabs(tabs), FStatus(status) {}

void TTextFinder::AskSearchOptions(bool replace) {
  FStatus.RestoreScriptStatus();
  // Held as the base dialog type. replaceDialog points into the same object when replace is true
  // and stays null otherwise, so LoadDialog and Remember touch the replacement fields only then.
  std::unique_ptr<TTextSearchDialog> dialog;
  TTextReplaceDialog* replaceDialog = nullptr;
  if (replace) {
    auto made = std::make_unique<TTextReplaceDialog>(&FWindow);
    replaceDialog = made.get();
    dialog = std::move(made);
  } else {
    dialog = std::make_unique<TTextSearchDialog>(&FWindow);
  }
  LoadDialog(*dialog, replaceDialog, FSearchMemory);
  // A cancelled dialog leaves the memory exactly as it was.
  if (dialog->exec() != QDialog::Accepted) return;
  Remember(*dialog, replaceDialog, FSearchMemory);

  FSearchMemory.NextSearchFromCaret = FSearchMemory.LastFromCaret;
  // With an empty text the choices are still kept but nothing is searched, and NextSearchFromCaret
  // keeps the dialog's From caret value.
  if (FSearchMemory.LastSearchFor.isEmpty()) return;
  RunSearch(replace, FSearchMemory.LastBackward);
  // From now on F3 and Shift+F3 go on from the caret.
  FSearchMemory.NextSearchFromCaret = true;
}

void TTextFinder::RunSearch(bool replace, bool backwards) {
  FStatus.RestoreScriptStatus();
  // Lives for this one pass, so any confirmation dialog that ReplaceText made during it is deleted
  // here, also when the search throws.
  const ConfirmDialogOfPass confirmDialog;
  // A tab must be open: the current editor is dereferenced without a check.
  TSynEdit& editor = *FTabs.Editor();
  const int found =
      SearchReplaceText(editor, FSearchMemory.LastSearchFor, FSearchMemory.LastReplaceWith,
                        OptionsFor(FSearchMemory, replace, backwards));
  // A positive count means matches were found or replaced; only zero goes on to the beep and the
  // caret move.
  if (found > 0) return;
  QApplication::beep();
  // Nothing stays selected; the caret stands where the search would have gone on.
  editor.SetBlockBegin(backwards ? editor.BlockBegin() : editor.BlockEnd());
  editor.SetCaretXY(editor.BlockBegin());
  // After the caret's move, which clears it.
  FStatus.SetActionStatus(QStringLiteral("Text not found"));
}

TSynReplaceAction TTextFinder::ReplaceText(const std::string& search, const std::string& replace,
                                           int line, int column) {
  // Replacing a match with identical text changes nothing, so it is skipped without a question.
  if (search == replace) return TSynReplaceAction::raSkip;
  const TSynEdit& editor = *FTabs.Editor();
  // The match's top left in screen coordinates. Together with the window's screen rectangle and
  // the line's bottom, it lets PositionForMatch place the dialog beside the matched line.
  const QPoint match = editor.mapToGlobal(editor.RowColumnToPixels({column, line}));
  const QRect area(FWindow.mapToGlobal(QPoint(0, 0)), FWindow.size());
  if (ConfirmReplaceDialog == nullptr) ConfirmReplaceDialog = new TConfirmReplaceDialog;
  ConfirmReplaceDialog->PositionForMatch(
      area, match.x(), match.y(), match.y() + editor.LineHeight(), editor.DecodedText(search));
  switch (ConfirmReplaceDialog->exec()) {
    case TConfirmReplaceDialog::mrYes:
      return TSynReplaceAction::raReplace;
    case TConfirmReplaceDialog::mrNo:
      return TSynReplaceAction::raSkip;
    case TConfirmReplaceDialog::mrYesToAll:
      return TSynReplaceAction::raReplaceAll;
    // Closing the dialog, or any other result, cancels the rest of the pass.
    default:
      return TSynReplaceAction::raCancel;
  }
}

}  // namespace zolt
