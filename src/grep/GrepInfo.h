// Where one hit of the search across scripts is: what the results window hangs on each of its
// lines, and what a double click there opens.
#pragma once

#include <string>

#include "platform/BufferCoord.h"

namespace zolt {

// CaretPos is the 1-based line and column 0, or for a row that opens at its place the column.
class TGrepInfo {
 public:
  std::string ScriptFile;
  TBufferCoord CaretPos{0, 0};
  std::string SectionName;
};

}  // namespace zolt
