// STAND-IN, to be replaced when the window's background index arrives: the catalogue's
// definition index, built synchronously each time a main INI file is opened, so that what
// reads it (completion) can be built and tried meanwhile.
#include <atomic>

#include "F_Main.h"
#include "scripts/DefinitionIndex.h"

namespace zolt {

const TDefinitionIndex* TfrmMain::DefinitionIndex() const {
  return FDefinitionIndex.get();
}

void TfrmMain::BuildDefinitionIndex() {
  const std::atomic<bool> never{false};
  std::optional<TDefinitionIndex> index = TDefinitionIndex::Build(ScriptsInTreeOrder(), never);
  FDefinitionIndex = std::make_shared<const TDefinitionIndex>(std::move(*index));
}

}  // namespace zolt
