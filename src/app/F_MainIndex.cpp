// STAND-IN, to be replaced when the window's background index arrives: the catalogue's
// definition index, built synchronously each time a main INI file is opened, so that what
// reads it (completion) can be built and tried meanwhile.
#include <atomic>

#include "F_Main.h"
#include "scripts/DefinitionIndex.h"
#include "scripts/ScriptCatalogue.h"

namespace zolt {

const TDefinitionIndex* TfrmMain::DefinitionIndex() const {
  return FDefinitionIndex.get();
}

void TfrmMain::BuildDefinitionIndex() {
  const std::atomic<bool> never{false};
  std::vector<TScriptNodeInfo> scripts;
  for (const TScriptEntry& entry : ScriptsInTreeOrder()) scripts.push_back(entry.Info);
  std::optional<TDefinitionIndex> index = TDefinitionIndex::Build(scripts, never);
  FDefinitionIndex = std::make_shared<const TDefinitionIndex>(std::move(*index));
}

}  // namespace zolt
