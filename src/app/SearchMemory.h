// The find and replace values remembered between searches, for one program run.
#pragma once

#include <string>

namespace zolt {

struct TSearchMemory {
  bool LastBackward = false;
  bool LastCaseSensitivity = false;
  bool LastWholeWordsOnly = false;
  bool LastFromCaret = false;
  bool LastSelectedTextOnly = false;
  std::string LastSearchFor;
  std::string LastSearchForHistory;  // lines joined by CR LF
  std::string LastReplaceWith;
  std::string LastReplaceWithHistory;
  // Whether the next RunSearch starts at the caret rather than covering the whole scope.
  bool NextSearchFromCaret = false;
};

}  // namespace zolt
