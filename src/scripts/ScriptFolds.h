// The stretches of a script that can be folded away: a block from the line of its "{" to the
// line of its "}", a #group to its end, and a run of three or more comment lines. Built from
// the lines' brace summaries and roles, as the outline is, so that the structure kept beside
// the editor finds them without reading the text again.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "ScriptBraces.h"
#include "ScriptCatalogue.h"
#include "ScriptOutline.h"
#include "platform/FoldRanges.h"

namespace zolt {

// Whether a line with this role starts or ends a #group.
constexpr bool IsGroupRole(TLineRole role) {
  return role.Type == TLineRole::TType::GroupEnd ||
         (role.Type == TLineRole::TType::Definition && role.Kind == TDefinitionKind::Group);
}

class TFoldRangeBuilder {
 public:
  // Where the builder stands between two lines: what it would do with the lines that follow
  // depends on this alone.
  struct TState {
    std::vector<int> OpenBraces;
    std::vector<int> OpenLasts;  // the Last so far of each range in OpenBraces
    int OpenGroup = -1;
    int Line = 0;
    int CommentRunStart = 0;
    std::size_t Opened = 0;  // ranges opened so far

    friend bool operator==(const TState&, const TState&) = default;
  };

  // A script's lines in order, each with its brace summary, role and whether it is a comment.
  void AddLine(const TLineBraces& braces, TLineRole role, bool comment);
  TFoldRanges Finish() &&;

  TState State() const;
  // Back to a state this builder passed, forgetting the ranges opened since.
  void Restore(const TState& state);
  // The ranges opened so far, in order of First; Last 0 while open.
  TFoldRanges& Opened() { return FRanges; }

 private:
  void EndCommentRun();
  int Open(TFoldKind kind);

  TFoldRanges FRanges;  // in order of First; Last 0 while open
  // The range of each counted "{" still open, innermost last. Braces opened on one line share
  // one range: it ends with the outermost of them that closes.
  std::vector<int> FOpenBraces;
  int FOpenGroup = -1;
  int FLine = 0;
  int FCommentRunStart = 0;  // 0: the line before was no comment
};

TFoldRanges ScriptFoldRanges(TScriptKind kind, std::span<const std::string_view> lines);

}  // namespace zolt
