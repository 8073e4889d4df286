// The main window's side of the uses of an alias: Shift+F12 lists every call of the alias at
// the caret across the catalogue, the unsaved text of open scripts included, in the results
// window. The calls are found by a worker as the search across scripts is, so the window goes
// on meanwhile and the next search or list stops it.
#include <memory>

#include "EditorStructure.h"
#include "F_Main.h"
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

std::string TfrmMain::AliasNamedAt(TBufferCoord pos) const {
  if (CurrentView() == nullptr || pos.Line < 1 || pos.Line > Buff()->Lines().Count()) return {};
  const TScriptKind kind = ScriptKindOfSection(CurrentView()->Script().SectionName);
  return std::string(AliasNameAt(kind, Buff()->Lines().Get(pos.Line - 1),
                                 static_cast<std::size_t>(std::max(0, pos.Char - 1)),
                                 DefinesAlias(CurrentView()->Structure(), pos.Line)));
}

void TfrmMain::ListUsesAt(TBufferCoord pos) {
  const std::string name = AliasNamedAt(pos);
  if (name.empty()) {
    FStatus->SetActionStatus(QStringLiteral("No alias name at the caret"));
    return;
  }
  HaltScriptGrep();  // one walk at a time
  FGrepResults->BeginUses(name);
  FResultsList = TResultsList::Uses;
  FGrepResults->show();
  auto search = std::make_shared<const TUseSearch>(ScriptsAsTheyStand(), name);
  StartResultsThread(
      new TGrepThread([search](const std::atomic<bool>& stop,
                               TScriptSearchListener& listener) { search->Run(stop, listener); },
                      "Looking for uses of %s in %s", name, this));
}

// A row's column is in the line as stored; the editor indents an INI-layout script's lines.
void TfrmMain::OpenUseOnLine(const TGrepInfo& info) {
  if (FResultsList != TResultsList::Uses || CurrentView() == nullptr) return;
  const int line = info.CaretPos.Line;
  if (line < 1 || line > Buff()->Lines().Count()) return;
  const std::string_view text = Buff()->Lines().Get(line - 1);
  const auto indent = CurrentView()->Script().IsPlainText
                          ? std::size_t{0}
                          : text.size() - TrimLeadingBlanks(text).size();
  Buff()->SetCaretXY({info.CaretPos.Char + static_cast<int>(indent), line});
}

}  // namespace zolt
