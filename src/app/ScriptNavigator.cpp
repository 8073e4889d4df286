/*
 * Turns the user's moves into caret and view changes on the editor of the current tab, using the
 * tabs to find the view in front and the catalogue index to find alias definitions. Each move is
 * wrapped in a callable and handed to the jump history instead of being done directly. When a move
 * cannot happen, the status bar says why. The outline box is owned here and takes a view's
 * structure only while that view is the current tab, through the signals Follow connects.
 */
#include "ScriptNavigator.h"

#include <algorithm>
#include <limits>

#include "CatalogueIndex.h"
#include "EditorProblems.h"
#include "EditorStructure.h"
#include "JumpHistory.h"
#include "OutlineBox.h"
#include "ScriptTabs.h"
#include "ScriptView.h"
#include "UserPrompts.h"
#include "WindowStatus.h"
#include "editor/SynEdit.h"
#include "platform/AnsiCodec.h"
#include "platform/Messages.h"
#include "scripts/DefinitionIndex.h"

namespace zolt {
namespace {

// A whole number as the user typed it (blanks around it allowed); a number too large for an
// int comes out as the largest int, since it is clamped to the script anyway.
std::optional<int> ParseLineNumber(const QString& text) {
  const QString trimmed = text.trimmed();
  bool ok = false;
  const qlonglong number = trimmed.toLongLong(&ok);
  if (ok) {
    // A number that fits a qlonglong but not an int, such as 5000000000, is cut down to the
    // largest int rather than wrapped.
    return static_cast<int>(std::clamp<qlonglong>(number, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
  }
  // Reached only when toLongLong fails. A run of digits too long for a qlonglong, such as twenty
  // nines, still reads as the largest int; empty text, or text with any non-digit, gives no
  // number.
  const bool allDigits = !trimmed.isEmpty() && std::all_of(trimmed.begin(), trimmed.end(),
                                                           [](QChar c) { return c.isDigit(); });
  return allDigits ? std::optional<int>(std::numeric_limits<int>::max()) : std::nullopt;
}

// "greet.ini [script] line 5: alias hello {", the file named from the client's folder on; a
// local alias that the caller's file cannot call says so.
QString DescribeLocation(const TDefinitionLocation& location, const std::string& scriptDir,
                         std::string_view callerFile) {
  std::string_view file = location.Script.ScriptFile;
  // The folder prefix is stripped only when the file lies under it; any other path is shown in
  // full.
  if (!scriptDir.empty() && file.starts_with(scriptDir)) file.remove_prefix(scriptDir.size());
  // A local definition in the caller's own file can be called, so only a local one in another file
  // gets the warning.
  const bool elsewhere = location.Local && location.Script.ScriptFile != callerFile;
  return DisplayText(FormatMessage(
      elsewhere ? "%s [%s] line %d, local to its file: %s" : "%s [%s] line %d: %s",
      {file, location.Script.SectionName, std::to_string(location.Line), location.Text}));
}

}  // namespace

TScriptNavigator::TScriptNavigator(const TContext& context)
    : FContext(context), FOutlineBox(new TOutlineBox) {
  FOutlineBox->setFocusPolicy(Qt::ClickFocus);
  connect(FOutlineBox, &TOutlineBox::definitionChosen, this, [this](int line) {
    FContext.History.RecordJump([this, line] { ShowLineCentred(line); });
    FContext.Tabs.Editor()->setFocus();
  });
}

void TScriptNavigator::Follow(TScriptView& view) {
  TScriptView* held = &view;
  // The view is held by address and compared with the current view on each signal. Structure
  // changes in views behind other tabs therefore leave the outline and the status bar alone.
  connect(&view.Structure(), &TEditorStructure::outlineChanged, this, [this, held] {
    if (held == FContext.Tabs.CurrentView())
      FOutlineBox->SetOutline(held->Structure().Outline(), held->Editor()->Encoding());
  });
  connect(&view.Structure(), &TEditorStructure::refreshed, this, [this, held] {
    if (held == FContext.Tabs.CurrentView()) ShowStructureStatus();
  });
}

void TScriptNavigator::ShowOutlineList() {
  FOutlineBox->setFocus();
  FOutlineBox->showPopup();
}

void TScriptNavigator::ShowStructureOfView() {
  const TScriptView* view = FContext.Tabs.CurrentView();
  if (view == nullptr) {
    FOutlineBox->SetOutline(TOutline(), TTextEncoding::Ansi);
  } else {
    FOutlineBox->SetOutline(view->Structure().Outline(), view->Editor()->Encoding());
  }
  ShowStructureStatus();
}

void TScriptNavigator::ShowStructureStatus() {
  // The empty read-only editor shown without a script has no place to tell.
  const TScriptView* view = FContext.Tabs.CurrentView();
  if (view == nullptr) {
    FContext.Status.ClearPlace();
    return;
  }
  const TSynEdit& editor = *view->Editor();
  const TBufferCoord caret = editor.CaretXY();
  FContext.Status.ShowPlace(caret.Line, editor.CharColumn(caret),
                            BraceWarningText(view->Structure().BraceProblem()), editor.Encoding());
  FOutlineBox->ShowEntryAt(caret.Line);
}

void TScriptNavigator::GoToLine() {
  const int last = std::max(1, FContext.Tabs.Editor()->Lines().Count());
  const std::optional<QString> answer = FContext.Prompts.InputQuery(
      &FContext.DialogParent, QStringLiteral("Go to line"),
      DisplayText(FormatMessage("Line number (1 - %d):", {std::to_string(last)})));
  if (!answer) return;
  const std::optional<int> line = ParseLineNumber(*answer);
  if (!line) {
    FContext.Status.SetActionStatus(
        QStringLiteral("%1 is not a line number").arg(answer->trimmed()));
    return;
  }
  FContext.History.RecordJump([this, line, last] { ShowLineCentred(std::clamp(*line, 1, last)); });
  FContext.Tabs.Editor()->setFocus();
}

void TScriptNavigator::GoToBracePartner() {
  TScriptView* view = FContext.Tabs.CurrentView();
  if (view == nullptr) return;
  if (const std::optional<TBufferCoord> partner = view->Structure().CaretAtPartner())
    FContext.History.RecordJump([view, partner] { view->Editor()->SetCaretXY(*partner); });
}

void TScriptNavigator::ShowLineCentred(int line) {
  FContext.Tabs.Editor()->SetCaretXY({1, line});
  FContext.Tabs.Editor()->SetTopLine(FContext.Tabs.Editor()->CaretXY().Line -
                                     FContext.Tabs.Editor()->LinesInWindow() / 2);
}

void TScriptNavigator::GoToDefinitionAt(TBufferCoord pos) {
  if (pos.Line < 1 || pos.Line > FContext.Tabs.Editor()->Lines().Count()) return;
  // pos is 1-based in both line and character. The character becomes a 0-based offset, with 0 as
  // the floor for a character of 0 or less.
  const std::string name(AliasCallAt(FContext.Tabs.Editor()->Lines().Get(pos.Line - 1),
                                     static_cast<std::size_t>(std::max(0, pos.Char - 1))));
  if (name.empty()) {
    FContext.Status.SetActionStatus(QStringLiteral("No alias name at the caret"));
    return;
  }
  const TDefinitionIndex* index = FContext.Index.Index();
  // Only an index that is missing and still building gets the wait message. A missing index that
  // is not building falls through and finds nothing.
  if (index == nullptr && FContext.Index.Building()) {
    FContext.Status.SetActionStatus(
        QStringLiteral("The definitions are still being read; try again in a moment"));
    return;
  }
  const TScriptView* caller = FContext.Tabs.CurrentView();
  const std::string callerFile = caller != nullptr ? caller->Script().ScriptFile : std::string();
  const std::vector<TDefinitionLocation> found =
      index != nullptr ? index->FindFrom(name, callerFile) : std::vector<TDefinitionLocation>();
  if (found.empty()) {
    FContext.Status.SetActionStatus(DisplayText(FormatMessage("No definition of %s", {name})));
    return;
  }
  std::size_t chosen = 0;
  // A single match opens at once. Several matches are listed for the user to pick from, in the
  // order FindFrom returned them.
  if (found.size() > 1) {
    QStringList items;
    for (const TDefinitionLocation& location : found)
      items.push_back(DescribeLocation(location, FContext.ScriptDir, callerFile));
    const std::optional<int> choice = FContext.Prompts.ChooseItem(
        &FContext.DialogParent, DisplayText(FormatMessage("Definitions of %s", {name})), items);
    // A cancelled choice, or an index outside the list, opens nothing.
    if (!choice || *choice < 0 || *choice >= items.size()) return;
    chosen = static_cast<std::size_t>(*choice);
  }
  OpenDefinition(found[chosen]);
}

void TScriptNavigator::OpenDefinition(const TDefinitionLocation& location) {
  FContext.History.RecordJump([this, &location] {
    if (FContext.Tabs.OpenScript(location.Script) != nullptr) ShowLineCentred(location.Line);
  });
  FContext.Tabs.Editor()->setFocus();
}

void TScriptNavigator::GoToNextProblem(bool backwards) {
  TScriptView* view = FContext.Tabs.CurrentView();
  if (view == nullptr) return;
  // GoToNext supplies the message to show; when it gives none, the script is reported as having no
  // problems.
  if (const std::optional<std::string> message = view->Problems().GoToNext(backwards)) {
    FContext.Status.SetActionStatus(DisplayText(*message));
  } else {
    FContext.Status.SetActionStatus(QStringLiteral("No problems in the script"));
  }
}

}  // namespace zolt
