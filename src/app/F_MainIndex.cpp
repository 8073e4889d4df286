// The main window's definition index: built by a worker after OPEN from copies of the tree's
// payloads, halted like the search when the catalogue goes, installed in one move when done,
// brought up to date for a script when it is saved. It gives the tree its marks on scripts
// with errors, the problems list the problems of the scripts as saved, and go to definition and
// completion their names.
#include <QTreeWidgetItem>
#include <atomic>
#include <optional>

#include "DefinitionIndexWorker.h"
#include "EditorProblems.h"
#include "F_Main.h"
#include "ScriptTree.h"
#include "TreeWarningMarks.h"
#include "scripts/DefinitionIndex.h"
#include "scripts/ScriptCatalogue.h"

namespace zolt {

const TDefinitionIndex* TfrmMain::DefinitionIndex() const {
  return FDefinitionIndex.get();
}

void TfrmMain::StartDefinitionIndex() {
  HaltDefinitionIndex();
  FIndexWorker->Start(PayloadsOf(ScriptsInTreeOrder()));
}

void TfrmMain::HaltDefinitionIndex() {
  FIndexWorker->Halt();
  FDefinitionIndex.reset();
  FSavedWhileIndexing.clear();
}

void TfrmMain::DefinitionIndexBuilt(std::shared_ptr<TDefinitionIndex> index) {
  FDefinitionIndex = std::move(index);
  // The worker may have read these before they were saved.
  for (const TScriptNodeInfo& saved : std::exchange(FSavedWhileIndexing, {}))
    FDefinitionIndex->Update(IndexScript(saved));
  ShowErrorMarks();
}

void TfrmMain::UpdateDefinitionIndex(const TScriptNodeInfo& saved) {
  if (FIndexWorker->Running()) {
    FSavedWhileIndexing.push_back(saved);
    return;
  }
  if (FDefinitionIndex == nullptr) return;
  TIndexedScript indexed = IndexScript(saved);
  const QString warning = ErrorMarkText(indexed.Problems);
  FDefinitionIndex->Update(std::move(indexed));
  if (QTreeWidgetItem* node = NodeOf(saved)) SetWarningMark(node, warning);
}

}  // namespace zolt
