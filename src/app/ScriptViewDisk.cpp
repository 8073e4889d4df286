// The script view against its file: the watch on it (the running client rewrites its files),
// loading it again when the editor holds nothing unsaved, and saying so when it does.
#include <QApplication>
#include <QFile>
#include <QFileSystemWatcher>

#include "ScriptView.h"
#include "UserPrompts.h"
#include "dialogs/D_DiskVersion.h"
#include "editor/SynEdit.h"
#include "platform/AnsiCodec.h"
#include "platform/FileIO.h"
#include "platform/Messages.h"

namespace zolt {
namespace {

// Lets a writer finish before the file is read, and folds the bursts of events one save makes.
constexpr int kDiskCheckDelayMs = 150;

QString LocalPath(const std::string& bytes) {
  return QFile::decodeName(QByteArray::fromStdString(bytes));
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void TScriptView::CreateDiskWatch() {
  FDiskWatcher = new QFileSystemWatcher(this);
  FDiskCheckTimer.setSingleShot(true);
  FDiskCheckTimer.setInterval(kDiskCheckDelayMs);
  connect(FDiskWatcher, &QFileSystemWatcher::fileChanged, this,
          [this] { FDiskCheckTimer.start(); });
  connect(FDiskWatcher, &QFileSystemWatcher::directoryChanged, this,
          [this] { FDiskCheckTimer.start(); });
  connect(&FDiskCheckTimer, &QTimer::timeout, this, [this] {
    try {
      CheckOnDisk();
    } catch (const std::exception& error) {
      emit actionDone(DisplayText(error.what()));
    }
  });
}

// The file itself, for writes in place, and its folder, for a file replaced by a rename (which
// drops the file's watch), deleted or made again.
void TScriptView::WatchFile() {
  const QStringList watched = FDiskWatcher->files() + FDiskWatcher->directories();
  if (!watched.isEmpty()) FDiskWatcher->removePaths(watched);
  const std::string& file = Script().ScriptFile;
  FDiskWatcher->addPath(LocalPath(FolderOf(file)));
  if (FileStampOf(file).Exists) FDiskWatcher->addPath(LocalPath(file));
}

void TScriptView::CheckOnDisk() {
  // Never under a question: its answer may depend on the editor as it is.
  if (QApplication::activeModalWidget() != nullptr) {
    FDiskCheckTimer.start();
    return;
  }
  WatchFile();
  const TDiskChange before = FDocument.Change();
  const TDiskChange change = FDocument.CheckDisk();
  emit canSaveChanged();
  // The index and the tree's mark tell of the script as saved, by whoever saved it.
  if (change == TDiskChange::Changed) emit changedOnDisk();
  switch (change) {
    case TDiskChange::None:
      if (before != TDiskChange::None) SetStatus(Described("Editing %s"));
      break;
    case TDiskChange::Gone:
      SetStatus(DisplayText(FormatMessage(
          "File %s was deleted or cannot be read; SAVE writes it again", {Script().ScriptFile})));
      break;
    case TDiskChange::Changed:
      if (FEditor->Modified()) {
        SetStatus(Described("%s was changed on disk; SAVE asks before overwriting it"));
      } else {
        ReloadChanged();
      }
      break;
  }
}

void TScriptView::ReloadChanged() {
  // Read before the editor changes: a file that cannot be read leaves the editor as it is.
  TScriptLines lines = FDocument.Load();
  const TBufferCoord caret = FEditor->CaretXY();
  const int topLine = FEditor->TopLine();
  FEditor->SetEncoding(FDocument.Encoding());
  FEditor->Lines().Assign(std::move(lines));
  FEditor->SetModified(false);
  FEditor->SetCaretXY(caret);
  FEditor->SetTopLine(topLine);
  emit canSaveChanged();
  SetStatus(Described("Reloaded %s: it was changed on disk"));
}

void TScriptView::ShowDiskVersion() {
  auto* window =
      new TdlgDiskVersion(&FContext.DialogParent, Described("On disk now: %s"),
                          FDocument.DiskLines(), FEditor->Lines().Strings(), FEditor->Encoding());
  window->show();
}

}  // namespace zolt
