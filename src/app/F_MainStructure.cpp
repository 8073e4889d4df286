// The main window's side of the script structure: the outline above the editor, the marks on
// a brace and its partner, the brace check and the caret's place in the status bar, and the
// keys that go to a line, to a brace's partner and to the definition of an alias.
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidgetItem>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "CatalogueIndex.h"
#include "EditorStructure.h"
#include "F_Main.h"
#include "JumpHistory.h"
#include "OutlineBox.h"
#include "ScriptTabs.h"
#include "ScriptTree.h"
#include "ScriptView.h"
#include "WindowStatus.h"
#include "editor/SynEdit.h"
#include "highlighter/SynIrc.h"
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
    return static_cast<int>(std::clamp<qlonglong>(number, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
  }
  const bool allDigits = !trimmed.isEmpty() && std::all_of(trimmed.begin(), trimmed.end(),
                                                           [](QChar c) { return c.isDigit(); });
  return allDigits ? std::optional<int>(std::numeric_limits<int>::max()) : std::nullopt;
}

// "greet.ini [script] line 5: alias hello {", the file named from the client's folder on; a
// local alias that the caller's file cannot call says so.
QString DescribeLocation(const TDefinitionLocation& location, const std::string& scriptDir,
                         std::string_view callerFile) {
  std::string_view file = location.Script.ScriptFile;
  if (!scriptDir.empty() && file.starts_with(scriptDir)) file.remove_prefix(scriptDir.size());
  const bool elsewhere = location.Local && location.Script.ScriptFile != callerFile;
  return DisplayText(FormatMessage(
      elsewhere ? "%s [%s] line %d, local to its file: %s" : "%s [%s] line %d: %s",
      {file, location.Script.SectionName, std::to_string(location.Line), location.Text}));
}

}  // namespace

QWidget* TfrmMain::CreateEditorPane() {
  FOutlineBox = new TOutlineBox;
  FOutlineBox->setFocusPolicy(Qt::ClickFocus);
  connect(FOutlineBox, &TOutlineBox::definitionChosen, this, [this](int line) {
    FHistory->RecordJump([this, line] { ShowLineCentred(line); });
    Buff()->setFocus();
  });

  auto* pane = new QWidget;
  auto* layout = new QVBoxLayout(pane);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FScriptTabs->Bar());
  layout->addWidget(FOutlineBox);
  layout->addWidget(FScriptTabs->Editors(), 1);
  return pane;
}

void TfrmMain::ShowStructureOfView() {
  FOutlineBox->SetOutline(CurrentView() != nullptr ? CurrentView()->Structure().Outline()
                                                   : TOutline());
  ShowStructureStatus();
}

void TfrmMain::ShowStructureStatus() {
  // The empty read-only editor shown without a script has no place to tell.
  const TScriptView* view = CurrentView();
  if (view == nullptr) {
    FStatus->ClearPlace();
    return;
  }
  const TBufferCoord caret = view->Editor()->CaretXY();
  FStatus->ShowPlace(caret, BraceWarningText(view->Structure().BraceProblem()));
  FOutlineBox->ShowEntryAt(caret.Line);
}

void TfrmMain::GoToLine() {
  const int last = std::max(1, Buff()->Lines().Count());
  const std::optional<QString> answer = FPrompts->InputQuery(
      this, QStringLiteral("Go to line"),
      DisplayText(FormatMessage("Line number (1 - %d):", {std::to_string(last)})));
  if (!answer) return;
  const std::optional<int> line = ParseLineNumber(*answer);
  if (!line) {
    FStatus->SetActionStatus(QStringLiteral("%1 is not a line number").arg(answer->trimmed()));
    return;
  }
  FHistory->RecordJump([this, line, last] { ShowLineCentred(std::clamp(*line, 1, last)); });
  Buff()->setFocus();
}

void TfrmMain::GoToBracePartner() {
  if (CurrentView() == nullptr) return;
  if (const std::optional<TBufferCoord> partner = CurrentView()->Structure().CaretAtPartner())
    FHistory->RecordJump([this, partner] { CurrentView()->Editor()->SetCaretXY(*partner); });
}

void TfrmMain::ShowLineCentred(int line) {
  Buff()->SetCaretXY({1, line});
  Buff()->SetTopLine(Buff()->CaretXY().Line - Buff()->LinesInWindow() / 2);
}

void TfrmMain::GoToDefinitionAt(TBufferCoord pos) {
  if (pos.Line < 1 || pos.Line > Buff()->Lines().Count()) return;
  const std::string name(AliasCallAt(Buff()->Lines().Get(pos.Line - 1),
                                     static_cast<std::size_t>(std::max(0, pos.Char - 1))));
  if (name.empty()) {
    FStatus->SetActionStatus(QStringLiteral("No alias name at the caret"));
    return;
  }
  const TDefinitionIndex* index = FIndex->Index();
  if (index == nullptr && FIndex->Building()) {
    FStatus->SetActionStatus(
        QStringLiteral("The definitions are still being read; try again in a moment"));
    return;
  }
  const std::string callerFile =
      CurrentView() != nullptr ? CurrentView()->Script().ScriptFile : std::string();
  const std::vector<TDefinitionLocation> found =
      index != nullptr ? index->FindFrom(name, callerFile) : std::vector<TDefinitionLocation>();
  if (found.empty()) {
    FStatus->SetActionStatus(DisplayText(FormatMessage("No definition of %s", {name})));
    return;
  }
  std::size_t chosen = 0;
  if (found.size() > 1) {
    QStringList items;
    for (const TDefinitionLocation& location : found)
      items.push_back(DescribeLocation(location, FScriptDir, callerFile));
    const std::optional<int> choice =
        FPrompts->ChooseItem(this, DisplayText(FormatMessage("Definitions of %s", {name})), items);
    if (!choice || *choice < 0 || *choice >= items.size()) return;
    chosen = static_cast<std::size_t>(*choice);
  }
  OpenDefinition(found[chosen]);
}

void TfrmMain::OpenDefinition(const TDefinitionLocation& location) {
  FHistory->RecordJump([this, &location] {
    if (FScriptTabs->OpenScript(location.Script) != nullptr) ShowLineCentred(location.Line);
  });
  Buff()->setFocus();
}

}  // namespace zolt
