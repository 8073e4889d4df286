// The find and replace values remembered between searches, for one program run.
#pragma once

#include <QString>

namespace zolt {

struct TSearchMemory {
  bool LastBackward = false;
  bool LastCaseSensitivity = false;
  bool LastWholeWordsOnly = false;
  bool LastFromCaret = false;
  bool LastSelectedTextOnly = false;
  // As typed: characters, which each script's encoding takes as it is searched.
  QString LastSearchFor;
  QString LastSearchForHistory;  // lines joined by CR LF
  QString LastReplaceWith;
  QString LastReplaceWithHistory;
  // Whether the next RunSearch starts at the caret rather than covering the whole scope.
  bool NextSearchFromCaret = false;
};

}  // namespace zolt
