// The editor's small shared types: positions, selection modes, replace answers.
#pragma once

#include "platform/BufferCoord.h"

namespace zolt {

enum class TSynSelectionMode { smNormal, smColumn, smLine };

// The answer to the question asked before each replacement of a prompted replace pass.
enum class TSynReplaceAction { raCancel = 0, raSkip = 1, raReplace = 2, raReplaceAll = 3 };

}  // namespace zolt
