// The problems of the script in the editor, checked again after each pause in typing and shown
// in the editor as marks: wavy lines, gutter marks and tool tips. A long script is checked on a
// thread of its own, from a copy of its lines, so that a pause never freezes the window.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "editor/SynEditLines.h"
#include "scripts/ScriptProblems.h"

class QThread;

namespace zolt {

class TSynEdit;

class TEditorProblems : public QObject, private TSynEditLinesObserver {
  Q_OBJECT
 public:
  // How long typing must pause before the script is checked again.
  static constexpr int kPauseMs = 250;
  // Scripts up to this many lines are checked in place: a few milliseconds.
  static constexpr int kLinesCheckedInPlace = 20000;

  // kindOfScript is asked at each check. The editor must outlive this object.
  TEditorProblems(TSynEdit& editor, std::function<TScriptKind()> kindOfScript);
  ~TEditorProblems() override;
  TEditorProblems(const TEditorProblems&) = delete;
  TEditorProblems& operator=(const TEditorProblems&) = delete;

  // As of the last check, at places in the editor's lines.
  const std::vector<TScriptProblem>& Problems() const { return FProblems; }

  // Checks the lines as they stand, here and now.
  void Check();
  // Brings a check that is still waiting for the pause, or running elsewhere, forward.
  void CheckIfPending();

  // Moves the caret to the next problem after it (before it, backwards), round past the end.
  // The message of the problem gone to; nullopt when the script has none.
  std::optional<std::string> GoToNext(bool backwards);
  // Moves the caret to the first problem on a 1-based line, if there is one there.
  void GoToFirstOnLine(int line);

 signals:
  void checked();

 private:
  // TSynEditLinesObserver: any change waits for a pause; a script just loaded is checked in the
  // next turn of the event loop, after it is painted.
  void LinesInserted(int, int) override { TextChanged(kPauseMs); }
  void LinesDeleted(int, int) override { TextChanged(kPauseMs); }
  void LinesChanged(int) override { TextChanged(kPauseMs); }
  void LinesReset() override { TextChanged(0); }
  void LinesChangedByProgram() override {}
  void LinesUpdateEnded() override {}

  struct TJob;
  void TextChanged(int pauseMs);
  // The end of the pause: in place for a short script, else on the worker.
  void PauseEnded();
  void StartWorker();
  void WorkerDone();
  void WaitForWorker();
  void Show(std::vector<TScriptProblem> problems);

  TSynEdit& FEditor;
  std::function<TScriptKind()> FKindOfScript;
  std::vector<TScriptProblem> FProblems;
  QTimer FPauseTimer;
  QThread* FWorker = nullptr;
  std::shared_ptr<TJob> FJob;      // the worker's; read here only once it has ended
  bool FChangedSinceCopy = false;  // the worker's lines are no longer the editor's
};

// The tree's mark on a script with errors, from its problems: "Error on line 6: unmatched }",
// or "3 errors, the first on line 6: ..."; empty when it has none (warnings alone mark nothing).
QString ErrorMarkText(std::span<const TScriptProblem> problems);

}  // namespace zolt
