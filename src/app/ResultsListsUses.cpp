// The uses of an alias in the results window: Shift+F12 lists every call of the alias at the
// caret across the catalogue, the unsaved text of open scripts included, found by a worker as the
// search across scripts is.
#include <memory>

#include "EditorStructure.h"
#include "ResultsLists.h"
#include "ScriptTabs.h"
#include "ScriptView.h"
#include "WindowStatus.h"
#include "editor/SynEdit.h"
#include "grep/D_GrepResults.h"
#include "grep/UseSearch.h"
#include "grep/thread_Grep.h"
#include "platform/Blanks.h"
#include "scripts/AliasUses.h"

namespace zolt {
namespace {

// Whether the line is the head of an alias, as the outline brought up to date says.
bool DefinesAlias(TEditorStructure& structure, int line) {
  structure.RefreshOutline();
  const TOutline& outline = structure.Outline();
  const int entry = outline.EntryAt(line);
  return entry >= 0 && outline.Entry(entry).Line == line &&
         outline.Entry(entry).Kind == TDefinitionKind::Alias;
}

}  // namespace

std::string TResultsLists::AliasNamedAt(TBufferCoord pos) const {
  const TScriptView* view = FContext.Tabs.CurrentView();
  const TSynEdit& editor = *FContext.Tabs.Editor();
  if (view == nullptr || pos.Line < 1 || pos.Line > editor.Lines().Count()) return {};
  const TScriptKind kind = ScriptKindOfSection(view->Script().SectionName);
  return std::string(AliasNameAt(kind, editor.Lines().Get(pos.Line - 1),
                                 static_cast<std::size_t>(std::max(0, pos.Char - 1)),
                                 DefinesAlias(view->Structure(), pos.Line)));
}

void TResultsLists::ListUsesAt(TBufferCoord pos) {
  const std::string name = AliasNamedAt(pos);
  if (name.empty()) {
    FContext.Status.SetActionStatus(QStringLiteral("No alias name at the caret"));
    return;
  }
  Halt();  // one walk at a time
  FGrepResults->BeginUses(name);
  FResultsList = TResultsList::Uses;
  FGrepResults->show();
  auto search = std::make_shared<const TUseSearch>(ScriptsAsTheyStand(), name);
  StartThread(
      new TGrepThread([search](const std::atomic<bool>& stop,
                               TScriptSearchListener& listener) { search->Run(stop, listener); },
                      "Looking for uses of %s in %s", name, this));
}

// A row's column is in the line as stored; the editor indents an INI-layout script's lines.
void TResultsLists::OpenUseOnLine(const TGrepInfo& info) {
  const TScriptView* view = FContext.Tabs.CurrentView();
  if (FResultsList != TResultsList::Uses || view == nullptr) return;
  TSynEdit& editor = *FContext.Tabs.Editor();
  const int line = info.CaretPos.Line;
  if (line < 1 || line > editor.Lines().Count()) return;
  const std::string_view text = editor.Lines().Get(line - 1);
  const auto indent =
      view->Script().IsPlainText ? std::size_t{0} : text.size() - TrimLeadingBlanks(text).size();
  editor.SetCaretXY({info.CaretPos.Char + static_cast<int>(indent), line});
}

}  // namespace zolt
