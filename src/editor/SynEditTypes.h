// The editor's small shared types: positions, selection modes, replace answers.
#pragma once

#include "platform/BufferCoord.h"

namespace zolt {

enum class TSynSelectionMode { smNormal, smColumn, smLine };

// The answer to the question asked before each replacement of a prompted replace pass.
enum class TSynReplaceAction { raCancel = 0, raSkip = 1, raReplace = 2, raReplaceAll = 3 };

// A stretch of one line that the view marks over its own colours: a frame, or the colours
// swapped. Both take the text's colours, so a mark shows under any colour scheme.
enum class TSynMarkStyle { Frame, Inverse };

struct TSynMarkedSpan {
  TBufferCoord Begin;  // 1-based, as the caret
  int Length = 1;      // characters
  TSynMarkStyle Style = TSynMarkStyle::Frame;

  friend bool operator==(const TSynMarkedSpan&, const TSynMarkedSpan&) = default;
};

}  // namespace zolt
