#include "CatalogueIndex.h"

#include <QTreeWidgetItem>

#include "DefinitionIndexWorker.h"
#include "EditorProblems.h"
#include "ScriptTree.h"
#include "TreeWarningMarks.h"
#include "scripts/DefinitionIndex.h"
#include "scripts/ScriptCatalogue.h"

namespace zolt {

TCatalogueIndex::TCatalogueIndex(TScriptTree& tree)
    : FTree(tree), FIndexWorker(new TDefinitionIndexWorker(this)) {
  connect(FIndexWorker, &TDefinitionIndexWorker::built, this, &TCatalogueIndex::Built);
  connect(FIndexWorker, &TDefinitionIndexWorker::refreshed, this, &TCatalogueIndex::Refreshed);
  ShowWarningMarks(&FTree);
}

TCatalogueIndex::~TCatalogueIndex() = default;

bool TCatalogueIndex::Building() const {
  return FIndexWorker->Building();
}

void TCatalogueIndex::Start() {
  Halt();
  FIndexWorker->Start(PayloadsOf(FTree.ScriptsInTreeOrder()));
}

void TCatalogueIndex::Halt() {
  FIndexWorker->Halt();
  FDefinitionIndex.reset();
}

void TCatalogueIndex::Built(std::shared_ptr<TDefinitionIndex> index) {
  FDefinitionIndex = std::move(index);
  ShowErrorMarks();
}

void TCatalogueIndex::Update(const TScriptNodeInfo& saved) {
  // Read on the worker: a long script takes longer to check than a pause of the window may.
  if (FDefinitionIndex != nullptr || FIndexWorker->Building()) FIndexWorker->Refresh(saved);
}

void TCatalogueIndex::Refreshed(std::vector<TIndexedScript> scripts) {
  if (FDefinitionIndex == nullptr) return;
  for (TIndexedScript& indexed : scripts) {
    if (QTreeWidgetItem* node = FTree.NodeOf(indexed.Script))
      SetWarningMark(node, ErrorMarkText(indexed.Problems));
    FDefinitionIndex->Update(std::move(indexed));
  }
}

// The index holds the scripts in the order of the tree's script nodes, which stay as they are
// until the next OPEN halts the index.
void TCatalogueIndex::ShowErrorMarks() {
  const std::vector<TIndexedScript>& scripts = FDefinitionIndex->Scripts();
  std::size_t i = 0;
  for (QTreeWidgetItem* node : FTree.NodesInTreeOrder()) {
    const TScriptNodeInfo* info = PayloadOf(node);
    if (info == nullptr) continue;
    if (i < scripts.size() && scripts[i].Script == *info)
      SetWarningMark(node, ErrorMarkText(scripts[i].Problems));
    ++i;
  }
}

}  // namespace zolt
