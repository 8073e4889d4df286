// The main window's side of the recovery copies: while the editor holds unsaved edits, a copy
// of its lines is written about 2 s after the last change and at least every 10 s while typing
// goes on; selecting a script that has a copy offers its edits back. The lines are copied on
// the GUI thread and written by the recovery writer's thread, so typing never waits for a disk.
#include <QDateTime>

#include "F_Main.h"
#include "editor/SynEdit.h"
#include "platform/AnsiCodec.h"
#include "platform/Messages.h"
#include "scripts/RecoveryStore.h"
#include "scripts/ScriptDiskState.h"

namespace zolt {
namespace {

constexpr std::chrono::milliseconds kIdleBeforeCopy{2000};
constexpr std::chrono::milliseconds kLongestWithoutCopy{10000};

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
}

void TfrmMain::SetRecoveryDelays(std::chrono::milliseconds idle,
                                 std::chrono::milliseconds longest) {
  FRecoveryIdleTimer.setInterval(idle);
  FRecoveryLongestTimer.setInterval(longest);
}

void TfrmMain::ScheduleRecoveryCopy() {
  FRecoveryIdleTimer.start();
  if (!FRecoveryLongestTimer.isActive()) FRecoveryLongestTimer.start();
}

void TfrmMain::WriteRecoveryCopy() {
  FRecoveryIdleTimer.stop();
  FRecoveryLongestTimer.stop();
  if (FDiskState == nullptr || !FBuff->Modified()) return;
  const TScriptNodeInfo& script = FDiskState->Script();
  FRecovery->Write({script.ScriptFile, script.SectionName, QDateTime::currentSecsSinceEpoch(),
                    FBuff->Lines().Strings()});
}

void TfrmMain::DropRecoveryCopy() {
  FRecoveryIdleTimer.stop();
  FRecoveryLongestTimer.stop();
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
  const std::string script =
      FormatMessage("section %s in file %s", {info.SectionName, info.ScriptFile});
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
