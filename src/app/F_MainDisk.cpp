// The main window's side of the script on disk: loading and saving the selected script against
// what it was on disk when loaded, watching its file for changes made by someone else (the
// running client rewrites its files), reloading it when the editor holds nothing unsaved, and
// asking before a save would overwrite such a change.
#include <QApplication>
#include <QFile>
#include <QFileSystemWatcher>

#include "F_Main.h"
#include "ScriptTree.h"
#include "dialogs/D_DiskVersion.h"
#include "editor/SynEdit.h"
#include "platform/AnsiCodec.h"
#include "platform/Messages.h"
#include "scripts/ClientLink.h"
#include "scripts/ScriptCodec.h"
#include "scripts/ScriptDiskState.h"

namespace zolt {
namespace {

// Lets a writer finish before the file is read, and folds the bursts of events one save makes.
constexpr int kDiskCheckDelayMs = 150;

// Leaves the editor's update mode on every path.
class UpdateScope {
 public:
  explicit UpdateScope(TSynEditLines& lines) : FLines(lines) { FLines.BeginUpdate(); }
  ~UpdateScope() { FLines.EndUpdate(); }
  UpdateScope(const UpdateScope&) = delete;
  UpdateScope& operator=(const UpdateScope&) = delete;

 private:
  TSynEditLines& FLines;
};

// The script's lines as the editor shows them: an INI-layout script indented by brace depth.
TScriptLines ReadScriptForEditor(TScriptDiskState& state) {
  TScriptLines lines = state.Load();
  if (!state.Script().IsPlainText) IndentByBraceDepth(lines);
  return lines;
}

QString LocalPath(const std::string& bytes) {
  return QFile::decodeName(QByteArray::fromStdString(bytes));
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void TfrmMain::CreateDiskWatch() {
  FDiskWatcher = new QFileSystemWatcher(this);
  FDiskCheckTimer.setSingleShot(true);
  FDiskCheckTimer.setInterval(kDiskCheckDelayMs);
  connect(FDiskWatcher, &QFileSystemWatcher::fileChanged, this,
          [this] { FDiskCheckTimer.start(); });
  connect(FDiskWatcher, &QFileSystemWatcher::directoryChanged, this,
          [this] { FDiskCheckTimer.start(); });
  connect(&FDiskCheckTimer, &QTimer::timeout, this,
          [this] { Guarded([this] { CheckScriptOnDisk(); }); });
}

QString TfrmMain::ScriptStatus(std::string_view pattern) const {
  const TScriptNodeInfo& script = FDiskState->Script();
  return DisplayText(FormatMessage(pattern, {script.SectionName, script.ScriptFile}));
}

// The file itself, for writes in place, and its folder, for a file replaced by a rename (which
// drops the file's watch), deleted or made again.
void TfrmMain::WatchScriptFile() {
  const QStringList watched = FDiskWatcher->files() + FDiskWatcher->directories();
  if (!watched.isEmpty()) FDiskWatcher->removePaths(watched);
  if (FDiskState == nullptr) return;
  const std::string& file = FDiskState->Script().ScriptFile;
  FDiskWatcher->addPath(LocalPath(FolderOf(file)));
  if (FileStampOf(file).Exists) FDiskWatcher->addPath(LocalPath(file));
}

void TfrmMain::LoadIniScript(const TScriptNodeInfo& info) {
  UpdateScope update(FBuff->Lines());
  FBuff->Lines().Clear();
  FBuff->SetModified(false);
  TScriptLines lines = ReadScriptForEditor(*FDiskState);
  // The window does not repaint during the load, so only the last progress text could show.
  if (!lines.empty()) {
    SetStatusText(DisplayText(FormatMessage("Loading line %d of script %s",
                                            {std::to_string(lines.size() - 1), info.ScriptFile})));
  }
  FBuff->Lines().Assign(std::move(lines));
}

void TfrmMain::LoadPlainScript(const TScriptNodeInfo&) {
  // Emptied first: after a failed load, the previous script's text must not be saved into
  // this node's file.
  FBuff->Lines().Clear();
  FBuff->SetModified(false);
  FBuff->Lines().Assign(FDiskState->Load());
}

bool TfrmMain::SaveIniScript(const TScriptNodeInfo& info, bool overwrite) {
  const TScriptLines& lines = FBuff->Lines().Strings();
  if (!FDiskState->Save(lines, overwrite)) return false;
  if (!lines.empty()) ReloadInClient(info.ScriptFile, info);
  FBuff->SetModified(false);
  return true;
}

bool TfrmMain::SavePlainScript(const TScriptNodeInfo&, bool overwrite) {
  if (!FDiskState->Save(FBuff->Lines().Strings(), overwrite)) return false;
  FBuff->SetModified(false);
  return true;
}

void TfrmMain::ReloadInClient(const std::string& path, const TScriptNodeInfo& info) {
  zolt::ReloadInClient(ZoltDde, FDdeService, path, info);
}

bool TfrmMain::SaveCurrentScript() {
  const TScriptNodeInfo* info = PayloadOf(FTree->currentItem());
  if (info == nullptr || FDiskState == nullptr) return false;
  // Someone else's change is never overwritten unasked, and never lost unasked either.
  for (bool overwrite = false;; overwrite = true) {
    const bool saved =
        info->IsPlainText ? SavePlainScript(*info, overwrite) : SaveIniScript(*info, overwrite);
    if (saved) break;
    const QString question = ScriptStatus(
        "Section %s in file %s was changed on disk since it was loaded. Overwrite it with your "
        "edits?");
    const TDiskConflictAnswer answer = FPrompts->AskDiskConflict(this, question);
    if (answer == TDiskConflictAnswer::ShowDiskVersion) ShowDiskVersion();
    if (answer != TDiskConflictAnswer::Overwrite) return false;
  }
  FDiskChange = TDiskChange::None;
  DropRecoveryCopy();
  WatchScriptFile();  // a file made again by the save has no watch yet
  UpdateDefinitionIndex(*info);
  UpdateSaveButton();
  SetStatusText(ScriptStatus("Editing section %s in file %s"));
  return true;
}

void TfrmMain::ShowDiskVersion() {
  TScriptLines lines = FDiskState->DiskLines();
  if (!FDiskState->Script().IsPlainText) IndentByBraceDepth(lines);
  auto* window = new TdlgDiskVersion(this, ScriptStatus("On disk now: section %s in file %s"),
                                     lines, FBuff->Lines().Strings());
  window->show();
}

void TfrmMain::CheckScriptOnDisk() {
  if (FDiskState == nullptr) return;
  // Never under a question: its answer may depend on the editor as it is.
  if (QApplication::activeModalWidget() != nullptr) {
    FDiskCheckTimer.start();
    return;
  }
  WatchScriptFile();
  const TDiskChange change = FDiskState->Check();
  const TDiskChange before = std::exchange(FDiskChange, change);
  UpdateSaveButton();
  switch (change) {
    case TDiskChange::None:
      if (before != TDiskChange::None) SetStatusText(ScriptStatus("Editing section %s in file %s"));
      break;
    case TDiskChange::Gone:
      SetStatusText(
          DisplayText(FormatMessage("File %s was deleted or cannot be read; SAVE writes it again",
                                    {FDiskState->Script().ScriptFile})));
      break;
    case TDiskChange::Changed:
      if (FBuff->Modified()) {
        SetStatusText(ScriptStatus(
            "Section %s in file %s was changed on disk; SAVE asks before overwriting it"));
      } else {
        ReloadChangedScript();
      }
      break;
  }
}

void TfrmMain::ReloadChangedScript() {
  // Read before the editor changes: a file that cannot be read leaves the editor as it is.
  auto state = std::make_unique<TScriptDiskState>(FDiskState->Script());
  TScriptLines lines = ReadScriptForEditor(*state);
  FDiskState = std::move(state);
  FDiskChange = TDiskChange::None;
  const TBufferCoord caret = FBuff->CaretXY();
  const int topLine = FBuff->TopLine();
  FBuff->Lines().Assign(std::move(lines));
  FBuff->SetModified(false);
  FBuff->SetCaretXY(caret);
  FBuff->SetTopLine(topLine);
  UpdateSaveButton();
  SetStatusText(ScriptStatus("Reloaded section %s in file %s: it was changed on disk"));
}

}  // namespace zolt
