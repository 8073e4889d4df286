// The main window's definition index: built by a worker after OPEN from copies of the tree's
// payloads, halted like the search when the catalogue goes, installed in one move when done,
// brought up to date by the same worker for a script saved or changed on disk. It gives the
// tree its marks on scripts with errors, the problems list the problems of the scripts as
// saved, and go to definition and completion their names.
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
  FIndexWorker->Start(PayloadsOf(FTree->ScriptsInTreeOrder()));
}

void TfrmMain::HaltDefinitionIndex() {
  FIndexWorker->Halt();
  FDefinitionIndex.reset();
}

void TfrmMain::DefinitionIndexBuilt(std::shared_ptr<TDefinitionIndex> index) {
  FDefinitionIndex = std::move(index);
  ShowErrorMarks();
}

void TfrmMain::UpdateDefinitionIndex(const TScriptNodeInfo& saved) {
  // Read on the worker: a long script takes longer to check than a pause of the window may.
  if (FDefinitionIndex != nullptr || FIndexWorker->Building()) FIndexWorker->Refresh(saved);
}

void TfrmMain::DefinitionIndexRefreshed(std::vector<TIndexedScript> scripts) {
  if (FDefinitionIndex == nullptr) return;
  for (TIndexedScript& indexed : scripts) {
    if (QTreeWidgetItem* node = FTree->NodeOf(indexed.Script))
      SetWarningMark(node, ErrorMarkText(indexed.Problems));
    FDefinitionIndex->Update(std::move(indexed));
  }
}

}  // namespace zolt
