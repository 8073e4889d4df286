#include "ScriptFolds.h"

namespace zolt {
namespace {

constexpr int kFewestCommentLines = 3;

}  // namespace

int TFoldRangeBuilder::Open(TFoldKind kind) {
  FRanges.push_back({FLine, 0, kind});
  return static_cast<int>(FRanges.size()) - 1;
}

void TFoldRangeBuilder::EndCommentRun() {
  if (FCommentRunStart > 0 && FLine - FCommentRunStart >= kFewestCommentLines)
    FRanges.push_back({FCommentRunStart, FLine - 1, TFoldKind::Comments});
  FCommentRunStart = 0;
}

void TFoldRangeBuilder::AddLine(const TLineBraces& braces, TLineRole role, bool comment) {
  ++FLine;
  if (comment) {
    if (FCommentRunStart == 0) FCommentRunStart = FLine;
    return;  // a comment holds no brace that counts, and no group
  }
  EndCommentRun();
  // Closing first: "} else {" ends one block and starts the next. A "}" without a "{" closes
  // nothing, as the outline takes it.
  for (int closing = -braces.MinPrefix; closing > 0 && !FOpenBraces.empty(); --closing) {
    FRanges[static_cast<std::size_t>(FOpenBraces.back())].Last = FLine;
    FOpenBraces.pop_back();
  }
  if (FOpenBraces.empty() && IsGroupRole(role)) {
    if (role.Type == TLineRole::TType::GroupEnd) {
      if (FOpenGroup >= 0) FRanges[static_cast<std::size_t>(FOpenGroup)].Last = FLine;
      FOpenGroup = -1;
    } else {
      FOpenGroup = Open(TFoldKind::Group);
    }
  }
  if (const int opening = braces.MaxSuffix(); opening > 0) {
    const int range = Open(FOpenBraces.empty() ? TFoldKind::Definition : TFoldKind::Block);
    FOpenBraces.insert(FOpenBraces.end(), static_cast<std::size_t>(opening), range);
  }
}

TFoldRanges TFoldRangeBuilder::Finish() && {
  ++FLine;
  EndCommentRun();
  // Still open at the end, or closed on the line that opened it: nothing to fold.
  std::erase_if(FRanges, [](const TFoldRange& range) { return range.Last <= range.First; });
  return std::move(FRanges);
}

TFoldRangeBuilder::TState TFoldRangeBuilder::State() const {
  TState state{FOpenBraces, {}, FOpenGroup, FLine, FCommentRunStart, FRanges.size()};
  for (const int range : FOpenBraces)
    state.OpenLasts.push_back(FRanges[static_cast<std::size_t>(range)].Last);
  return state;
}

void TFoldRangeBuilder::Restore(const TState& state) {
  FRanges.resize(state.Opened);
  for (std::size_t i = 0; i < state.OpenBraces.size(); ++i)
    FRanges[static_cast<std::size_t>(state.OpenBraces[i])].Last = state.OpenLasts[i];
  if (state.OpenGroup >= 0) FRanges[static_cast<std::size_t>(state.OpenGroup)].Last = 0;
  FOpenBraces = state.OpenBraces;
  FOpenGroup = state.OpenGroup;
  FLine = state.Line;
  FCommentRunStart = state.CommentRunStart;
}

TFoldRanges ScriptFoldRanges(TScriptKind kind, std::span<const std::string_view> lines) {
  TFoldRangeBuilder builder;
  for (const std::string_view line : lines)
    builder.AddLine(ScanLineBraces(line), LineRole(kind, line), IsCommentLine(line));
  return std::move(builder).Finish();
}

}  // namespace zolt
