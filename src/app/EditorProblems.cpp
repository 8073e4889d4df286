#include "EditorProblems.h"

#include <algorithm>
#include <string_view>

#include "editor/SynEdit.h"
#include "platform/AnsiCodec.h"
#include "platform/Messages.h"

namespace zolt {
namespace {

TSynProblemMark MarkOf(const TScriptProblem& problem) {
  return {{problem.Column, problem.Line},
          problem.EndColumn - problem.Column,
          problem.Severity == TScriptProblem::TSeverity::Error ? TSynProblemSeverity::Error
                                                               : TSynProblemSeverity::Warning,
          problem.Message};
}

}  // namespace

TEditorProblems::TEditorProblems(TSynEdit& editor, std::function<TScriptKind()> kindOfScript)
    : FEditor(editor), FKindOfScript(std::move(kindOfScript)) {
  FPauseTimer.setSingleShot(true);
  connect(&FPauseTimer, &QTimer::timeout, this, &TEditorProblems::Check);
  FEditor.Lines().AddObserver(this);
}

TEditorProblems::~TEditorProblems() {
  FEditor.Lines().RemoveObserver(this);
}

void TEditorProblems::Check() {
  FPauseTimer.stop();
  const std::vector<std::string>& strings = FEditor.Lines().Strings();
  const std::vector<std::string_view> lines(strings.begin(), strings.end());
  FProblems = ScriptProblems(FKindOfScript(), lines);
  std::vector<TSynProblemMark> marks;
  marks.reserve(FProblems.size());
  std::transform(FProblems.begin(), FProblems.end(), std::back_inserter(marks), MarkOf);
  FEditor.SetProblemMarks(std::move(marks));
  emit checked();
}

void TEditorProblems::CheckIfPending() {
  if (FPauseTimer.isActive()) Check();
}

std::optional<std::string> TEditorProblems::GoToNext(bool backwards) {
  CheckIfPending();
  // The marks, not the list: they have followed the lines edited since the check.
  const TSynProblemMark* next = FEditor.NextProblemMark(FEditor.CaretXY(), backwards);
  if (next == nullptr) return std::nullopt;
  std::string message = next->Message;
  FEditor.SetCaretXY(next->Begin);
  FEditor.EnsureCursorPosVisible();
  return message;
}

void TEditorProblems::GoToFirstOnLine(int line) {
  CheckIfPending();
  const auto& marks = FEditor.ProblemMarks();
  const auto mark = std::find_if(marks.begin(), marks.end(), [line](const TSynProblemMark& mark) {
    return mark.Begin.Line == line;
  });
  if (mark != marks.end()) FEditor.SetCaretXY(mark->Begin);
}

QString ErrorMarkText(std::span<const TScriptProblem> problems) {
  const auto isError = [](const TScriptProblem& problem) {
    return problem.Severity == TScriptProblem::TSeverity::Error;
  };
  const auto first = std::find_if(problems.begin(), problems.end(), isError);
  if (first == problems.end()) return {};
  const auto errors = std::count_if(first, problems.end(), isError);
  const std::string place = std::to_string(first->Line);
  return DisplayText(errors == 1 ? FormatMessage("Error on line %s: %s", {place, first->Message})
                                 : FormatMessage("%s errors, the first on line %s: %s",
                                                 {std::to_string(errors), place, first->Message}));
}

}  // namespace zolt
