// The main window's side of the recovery copies: while the editor holds unsaved edits, a copy
// of its lines is written about 2 s after the last change and at least every 10 s while typing
// goes on; selecting a script that has a copy offers its edits back. The lines are copied on
// the GUI thread a slice at a time, between keystrokes, and written by the recovery writer's
// thread, so typing never waits for the copy or for a disk.
#include <QDateTime>

#include "F_Main.h"
#include "editor/SynEdit.h"
#include "platform/AnsiCodec.h"
#include "platform/Messages.h"
#include "scripts/RecoveryStore.h"
#include "scripts/ScriptCatalogue.h"
#include "scripts/ScriptDiskState.h"

namespace zolt {
namespace {

constexpr std::chrono::milliseconds kIdleBeforeCopy{2000};
constexpr std::chrono::milliseconds kLongestWithoutCopy{10000};
// The longest a slice of the copy keeps the event loop from a keystroke.
constexpr std::chrono::microseconds kCopySlice{1000};

}  // namespace

void TfrmMain::CreateRecovery() {
  // Errors arrive on the writer's thread; the status bar shows them without stopping the typing.
  FRecovery = std::make_unique<TRecoveryWriter>(
      TRecoveryStore(DefaultRecoveryFolder()), [this](const std::string& error) {
        const QString text = DisplayText(error);
        QMetaObject::invokeMethod(
            this, [this, text] { SetStatusText(text); }, Qt::QueuedConnection);
      });
  FRecoveryIdleTimer.setSingleShot(true);
  FRecoveryLongestTimer.setSingleShot(true);
  SetRecoveryDelays(kIdleBeforeCopy, kLongestWithoutCopy);
  connect(&FRecoveryIdleTimer, &QTimer::timeout, this, &TfrmMain::WriteRecoveryCopy);
  connect(&FRecoveryLongestTimer, &QTimer::timeout, this, &TfrmMain::WriteRecoveryCopy);
  FEncoder = std::make_unique<TRecoveryEncoder>();
  FEncoderTimer.setSingleShot(true);
  FEncoderTimer.setInterval(0);
  connect(&FEncoderTimer, &QTimer::timeout, this, &TfrmMain::ContinueRecoveryCopy);
}

void TfrmMain::SetRecoveryDelays(std::chrono::milliseconds idle,
                                 std::chrono::milliseconds longest) {
  FRecoveryIdleTimer.setInterval(idle);
  FRecoveryLongestTimer.setInterval(longest);
}

void TfrmMain::ScheduleRecoveryCopy() {
  // A copy being taken no longer matches the lines: it starts again.
  if (FEncoderTimer.isActive()) BeginRecoveryCopy({});
  FRecoveryIdleTimer.start();
  if (!FRecoveryLongestTimer.isActive()) FRecoveryLongestTimer.start();
}

void TfrmMain::WriteRecoveryCopy() {
  FRecoveryIdleTimer.stop();
  FRecoveryLongestTimer.stop();
  if (FEncoderTimer.isActive() || FDiskState == nullptr || !FBuff->Modified()) return;
  BeginRecoveryCopy(FRecovery->TakeSpareBuffer());
  ContinueRecoveryCopy();
}

void TfrmMain::BeginRecoveryCopy(std::string buffer) {
  FEncoder->Begin(FDiskState->Script(), QDateTime::currentSecsSinceEpoch(),
                  FBuff->Lines().Strings(), std::move(buffer));
}

void TfrmMain::ContinueRecoveryCopy() {
  if (FDiskState == nullptr || !FBuff->Modified()) {
    CancelRecoveryCopy();
  } else if (!FEncoder->Continue(FBuff->Lines().Strings(), kCopySlice)) {
    FEncoderTimer.start();
  } else {
    FRecovery->Write(FDiskState->Script(), FEncoder->Take());
  }
}

void TfrmMain::CancelRecoveryCopy() {
  FRecoveryIdleTimer.stop();
  FRecoveryLongestTimer.stop();
  FEncoderTimer.stop();
  FEncoder->Take();
}

void TfrmMain::DropRecoveryCopy() {
  CancelRecoveryCopy();
  if (FDiskState != nullptr) FRecovery->Remove(FDiskState->Script());
}

void TfrmMain::OfferRecoveredEdits(const TScriptNodeInfo& info) {
  FRecovery->Flush();
  std::optional<TRecoveryCopy> copy;
  if (!Guarded([&] { copy = FRecovery->Store().Read(info); }) || !copy) return;
  if (copy->Lines == FBuff->Lines().Strings()) {
    FRecovery->Remove(info);  // nothing in it that the file does not hold
    return;
  }
  const QString time =
      QDateTime::fromSecsSinceEpoch(copy->SavedAt).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  const std::string script = ScriptDescription(info);
  const QString question = DisplayText(FormatMessage(
      "Unsaved edits of %s from %s were found. Recover them?", {script, time.toStdString()}));
  switch (FPrompts->AskYesNoCancel(this, question)) {
    case TPromptAnswer::Yes:
      // One edit through the editor: SAVE is enabled and undo goes back to the file's text.
      FBuff->ReplaceAllLines(std::move(copy->Lines));
      break;
    case TPromptAnswer::No:
      FRecovery->Remove(info);
      break;
    case TPromptAnswer::Cancel:
      break;  // asked again next time
  }
}

}  // namespace zolt
