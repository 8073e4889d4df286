// The payloads hung on tree nodes and on search results.
#pragma once

#include <string>

#include "platform/BufferCoord.h"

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

// One hit of the search across scripts: CaretPos is column 0 and the 1-based line.
class TGrepInfo {
 public:
  std::string ScriptFile;
  TBufferCoord CaretPos{0, 0};
  std::string SectionName;
};

}  // namespace zolt
