// What the editor reads at its start for completion and help, read the same way by the tools
// that offer them: its highlighter settings with the scheme file beside the executable, the
// help file there (optional, as in the window), and the completion list's own words from both.
#pragma once

#include <vector>

#include "highlighter/SynIrc.h"
#include "platform/HelpFile.h"
#include "scripts/Completion.h"

namespace zolt::cli {

struct TEditorWords {
  TEditorWords();

  TSynIrc Syn;
  HelpFile Help;
  std::vector<TCompletionWord> BuiltIn;
};

}  // namespace zolt::cli
