// The payload hung on the tree's script nodes.
#pragma once

#include <string>

namespace zolt {

// Where one script of the catalogue lives. A script is identified by (ScriptFile, SectionName).
class TScriptNodeInfo {
 public:
  std::string ScriptFile;
  bool IsPlainText = false;
  // The INI section that holds the script; for a plain file it still names the kind of script.
  std::string SectionName;

  friend bool operator==(const TScriptNodeInfo&, const TScriptNodeInfo&) = default;
};

}  // namespace zolt
