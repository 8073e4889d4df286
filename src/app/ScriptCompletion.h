// The completion popup of a script's editor, fed with the help file beside the executable, the
// highlighter's word lists, the catalogue's definition index and the script being edited.
#pragma once

#include <string>

namespace zolt {

class TCatalogueIndex;
class TScriptView;
class TSynIrc;

// The popup is a child of the view's editor and goes with it; the help file's path, the
// highlighter and the index must outlive the editor, and are read each time the popup opens.
void InstallCompletion(TScriptView& view, const std::string& helpFile, const TSynIrc& highlighter,
                       const TCatalogueIndex& index);

}  // namespace zolt
