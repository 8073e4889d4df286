// Where one hit of the search across scripts is: what the results window hangs on each of its
// lines, and what a double click there opens.
#pragma once

#include <string>

#include "platform/BufferCoord.h"

namespace zolt {

// CaretPos is column 0 and the 1-based line.
class TGrepInfo {
 public:
  std::string ScriptFile;
  TBufferCoord CaretPos{0, 0};
  std::string SectionName;
};

}  // namespace zolt
