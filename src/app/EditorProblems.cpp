/*
 * Checks the editor's script for problems after a pause in typing, and shows them as the editor's
 * problem marks. Every line change restarts a single-shot pause timer. When it fires, a script of
 * up to kLinesCheckedInPlace lines is checked on the editor's thread, and a longer one on a worker
 * thread, from a TJob copy of its lines. The worker's result is shown only if no edit came after
 * the copy. Check and CheckIfPending wait for any worker and then check in place, so navigation
 * always works on marks from the current text.
 */
#include "EditorProblems.h"

#include <QThread>
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "WorkerThread.h"
#include "editor/SynEdit.h"
#include "platform/AnsiCodec.h"
#include "platform/Messages.h"

namespace zolt {
namespace {

// The span runs from Column to EndColumn: a problem from column 5 to column 9 gives a mark of
// length 4 at column 5 of its line.
TSynProblemMark MarkOf(const TScriptProblem& problem) {
  return {{problem.Column, problem.Line},
          problem.EndColumn - problem.Column,
          problem.Severity == TScriptProblem::TSeverity::Error ? TSynProblemSeverity::Error
                                                               : TSynProblemSeverity::Warning,
          problem.Message};
}

}  // namespace

// What the worker and the editor's thread share: the worker writes Problems before it ends, and
// the editor's thread reads it only after the thread has finished.
struct TEditorProblems::TJob {
  TScriptKind Kind = TScriptKind::Remote;
  // The lines end to end in one block: copied fast, and given back whole once checked.
  std::string Text;
  std::vector<std::size_t> LineEnds;
  std::vector<TScriptProblem> Problems;

  // The lines are joined with no separators, and LineEnds keeps where each one ends. For example,
  // "ab", "" and "cde" give Text "abcde" and LineEnds 2, 2, 5.
  explicit TJob(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const std::string& line : lines)
      size += line.size();
    Text.reserve(size);
    LineEnds.reserve(lines.size());
    for (const std::string& line : lines)
      LineEnds.push_back(Text.append(line).size());
  }

  // This rebuilds the lines as views into Text, which the job owns, so they stay valid while the
  // job lives. With the example above, the views are [0,2), [2,2) and [2,5), and the empty line is
  // kept.
  void Check() {
    std::vector<std::string_view> lines;
    lines.reserve(LineEnds.size());
    std::size_t start = 0;
    for (const std::size_t end : LineEnds) {
      lines.push_back(std::string_view(Text).substr(start, end - start));
      start = end;
    }
    Problems = ScriptProblems(Kind, lines);
  }
};

TEditorProblems::TEditorProblems(TSynEdit& editor, std::function<TScriptKind()> kindOfScript)
    : FEditor(editor), FKindOfScript(std::move(kindOfScript)) {
  FPauseTimer.setSingleShot(true);
  connect(&FPauseTimer, &QTimer::timeout, this, &TEditorProblems::PauseEnded);
  FEditor.Lines().AddObserver(this);
}

TEditorProblems::~TEditorProblems() {
  FEditor.Lines().RemoveObserver(this);
  WaitForWorker();
}

// A burst of edits keeps restarting the timer, so it gives only one check, once the typing pauses.
void TEditorProblems::TextChanged(int pauseMs) {
  FChangedSinceCopy = true;
  FPauseTimer.start(pauseMs);
}

// This drops the pending pause and waits out any worker, so no older result can arrive after this
// one.
void TEditorProblems::Check() {
  FPauseTimer.stop();
  WaitForWorker();
  const std::vector<std::string>& strings = FEditor.Lines().Strings();
  const std::vector<std::string_view> lines(strings.begin(), strings.end());
  Show(ScriptProblems(FKindOfScript(), lines));
}

// A check is pending while the pause runs or while a worker has not yet reported.
void TEditorProblems::CheckIfPending() {
  if (FPauseTimer.isActive() || FWorker != nullptr) Check();
}

void TEditorProblems::PauseEnded() {
  if (FEditor.Lines().Count() <= kLinesCheckedInPlace) {
    Check();
  } else if (FWorker == nullptr) {
    StartWorker();
  } else {
    FPauseTimer.start(kPauseMs);  // the running check ends first
  }
}

void TEditorProblems::StartWorker() {
  // The job is shared with the worker's lambda, and FJob keeps it here so WaitForWorker can drop
  // it. The copy is fresh, so the stale flag is cleared.
  auto job = std::make_shared<TJob>(FEditor.Lines().Strings());
  job->Kind = FKindOfScript();
  FChangedSinceCopy = false;
  FJob = job;
  FWorker = StartWorkerThread(
      this, [job] { job->Check(); }, FWorker, [this] { WorkerDone(); });
}

// The worker has finished its work, so wait() returns at once. The thread is deleted later,
// outside its own signal.
void TEditorProblems::WorkerDone() {
  QThread* worker = std::exchange(FWorker, nullptr);
  worker->wait();
  worker->deleteLater();
  const std::shared_ptr<TJob> job = std::exchange(FJob, nullptr);
  // Lines edited meanwhile have their own check waiting for the pause.
  if (!FChangedSinceCopy) Show(std::move(job->Problems));
}

// A check under way is not stopped: it reads its own copy, and a pause is longer than it runs.
void TEditorProblems::WaitForWorker() {
  // The thread is deleted at once, and its job and result are discarded; the caller checks afresh.
  if (FWorker == nullptr) return;
  FWorker->wait();
  delete std::exchange(FWorker, nullptr);
  FJob.reset();
}

void TEditorProblems::Show(std::vector<TScriptProblem> problems) {
  FProblems = std::move(problems);
  std::vector<TSynProblemMark> marks;
  marks.reserve(FProblems.size());
  std::transform(FProblems.begin(), FProblems.end(), std::back_inserter(marks), MarkOf);
  FEditor.SetProblemMarks(std::move(marks));
  emit checked();
}

// A pending check is brought forward first, so the next problem reflects the text as it stands.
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
  // With no mark on that line, the caret stays where it is.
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
