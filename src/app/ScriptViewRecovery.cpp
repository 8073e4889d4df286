// The script view's recovery copies: while the editor holds unsaved edits, a copy of its lines
// is written about 2 s after the last change and at least every 10 s while typing goes on;
// opening a script that has a copy offers its edits back. The lines are copied on the GUI
// thread a slice at a time, between keystrokes, and written by the recovery writer's thread,
// so typing never waits for the copy or for a disk.
#include <QDateTime>

#include "ScriptView.h"
#include "UserPrompts.h"
#include "editor/SynEdit.h"
#include "platform/AnsiCodec.h"
#include "platform/Messages.h"
#include "scripts/RecoveryStore.h"
#include "scripts/ScriptCatalogue.h"

namespace zolt {
namespace {

constexpr std::chrono::milliseconds kIdleBeforeCopy{2000};
constexpr std::chrono::milliseconds kLongestWithoutCopy{10000};
// The longest a slice of the copy keeps the event loop from a keystroke.
constexpr std::chrono::microseconds kCopySlice{1000};

}  // namespace

void TScriptView::CreateRecovery() {
  FRecoveryIdleTimer.setSingleShot(true);
  FRecoveryLongestTimer.setSingleShot(true);
  SetRecoveryDelays(kIdleBeforeCopy, kLongestWithoutCopy);
  connect(&FRecoveryIdleTimer, &QTimer::timeout, this, &TScriptView::WriteRecoveryCopy);
  connect(&FRecoveryLongestTimer, &QTimer::timeout, this, &TScriptView::WriteRecoveryCopy);
  FEncoder = std::make_unique<TRecoveryEncoder>();
  FEncoderTimer.setSingleShot(true);
  FEncoderTimer.setInterval(0);
  connect(&FEncoderTimer, &QTimer::timeout, this, &TScriptView::ContinueRecoveryCopy);
}

void TScriptView::SetRecoveryDelays(std::chrono::milliseconds idle,
                                    std::chrono::milliseconds longest) {
  FRecoveryIdleTimer.setInterval(idle);
  FRecoveryLongestTimer.setInterval(longest);
}

void TScriptView::ScheduleRecoveryCopy() {
  // A copy being taken no longer matches the lines: it starts again.
  if (FEncoderTimer.isActive()) BeginRecoveryCopy({});
  FRecoveryIdleTimer.start();
  if (!FRecoveryLongestTimer.isActive()) FRecoveryLongestTimer.start();
}

void TScriptView::WriteRecoveryCopy() {
  FRecoveryIdleTimer.stop();
  FRecoveryLongestTimer.stop();
  if (FEncoderTimer.isActive() || !FEditor->Modified()) return;
  BeginRecoveryCopy(FContext.Recovery.TakeSpareBuffer());
  ContinueRecoveryCopy();
}

void TScriptView::BeginRecoveryCopy(std::string buffer) {
  FEncoder->Begin(Script(), QDateTime::currentSecsSinceEpoch(), FEditor->Lines().Strings(),
                  std::move(buffer));
}

void TScriptView::ContinueRecoveryCopy() {
  if (!FEditor->Modified()) {
    CancelRecoveryCopy();
  } else if (!FEncoder->Continue(FEditor->Lines().Strings(), kCopySlice)) {
    FEncoderTimer.start();
  } else {
    FContext.Recovery.Write(Script(), FEncoder->Take());
  }
}

void TScriptView::CancelRecoveryCopy() {
  FRecoveryIdleTimer.stop();
  FRecoveryLongestTimer.stop();
  FEncoderTimer.stop();
  FEncoder->Take();
}

void TScriptView::DropRecoveryCopy() {
  CancelRecoveryCopy();
  FContext.Recovery.Remove(Script());
}

void TScriptView::OfferRecoveredEdits() {
  FContext.Recovery.Flush();
  std::optional<TRecoveryCopy> copy;
  try {
    copy = FContext.Recovery.Store().Read(Script());
  } catch (const std::exception& error) {
    FContext.Prompts.ShowError(&FContext.DialogParent, DisplayText(error.what()));
    return;
  }
  if (!copy) return;
  if (copy->Lines == FEditor->Lines().Strings()) {
    FContext.Recovery.Remove(Script());  // nothing in it that the file does not hold
    return;
  }
  const QString time =
      QDateTime::fromSecsSinceEpoch(copy->SavedAt).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  const QString question =
      DisplayText(FormatMessage("Unsaved edits of %s from %s were found. Recover them?",
                                {ScriptDescription(Script()), time.toStdString()}));
  switch (FContext.Prompts.AskYesNoCancel(&FContext.DialogParent, question)) {
    case TPromptAnswer::Yes:
      // One edit through the editor: SAVE is enabled and undo goes back to the file's text.
      FEditor->ReplaceAllLines(std::move(copy->Lines));
      break;
    case TPromptAnswer::No:
      FContext.Recovery.Remove(Script());
      break;
    case TPromptAnswer::Cancel:
      break;  // asked again next time
  }
}

}  // namespace zolt
