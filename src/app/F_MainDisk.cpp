// The main window's side of the script on disk: loading and saving the selected script against
// what it was on disk when loaded, watching its file for changes made by someone else (the
// running client rewrites its files), reloading it when the editor holds nothing unsaved, and
// asking before a save would overwrite such a change.
#include <QApplication>
#include <QFile>
#include <QFileSystemWatcher>
#include <cctype>

#include "F_Main.h"
#include "ScriptTree.h"
#include "dialogs/D_DiskVersion.h"
#include "editor/SynEdit.h"
#include "platform/AnsiCodec.h"
#include "platform/Messages.h"
#include "scripts/ClientLink.h"
#include "scripts/ScriptCatalogue.h"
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
  std::string script = ScriptDescription(FDiskState->Script());
  // "section ..." or "file ...": at a sentence's start, capitalised.
  if (pattern.starts_with("%s")) script[0] = static_cast<char>(std::toupper(script[0]));
  return DisplayText(FormatMessage(pattern, {script}));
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

std::optional<TfrmMain::TReload> TfrmMain::SaveIniScript(const TScriptNodeInfo& info,
                                                         bool overwrite) {
  const TScriptLines& lines = FBuff->Lines().Strings();
  if (!FDiskState->Save(lines, overwrite)) return std::nullopt;
  TReload reload = TReload::None;
  if (!lines.empty())
    reload = ReloadInClient(info.ScriptFile, info) ? TReload::Asked : TReload::NoClient;
  FBuff->SetModified(false);
  return reload;
}

std::optional<TfrmMain::TReload> TfrmMain::SavePlainScript(const TScriptNodeInfo&, bool overwrite) {
  if (!FDiskState->Save(FBuff->Lines().Strings(), overwrite)) return std::nullopt;
  FBuff->SetModified(false);
  return TReload::None;
}

bool TfrmMain::ReloadInClient(const std::string& path, const TScriptNodeInfo& info) {
  return zolt::ReloadInClient(ZoltDde, FDdeService, path, info);
}

QString TfrmMain::SavedStatus(TReload reload) const {
  switch (reload) {
    case TReload::Asked:
      return ScriptStatus("Saved %s; the running client was asked to load it again");
    case TReload::NoClient:
      return ScriptStatus("Saved %s; no client is running to load it");
    case TReload::None:
      break;
  }
  return ScriptStatus("Saved %s");
}

bool TfrmMain::SaveCurrentScript() {
  const TScriptNodeInfo* info = PayloadOf(FTree->currentItem());
  if (info == nullptr || FDiskState == nullptr) return false;
  // Someone else's change is never overwritten unasked, and never lost unasked either.
  std::optional<TReload> reload;
  for (bool overwrite = false;; overwrite = true) {
    reload =
        info->IsPlainText ? SavePlainScript(*info, overwrite) : SaveIniScript(*info, overwrite);
    if (reload) break;
    const QString question =
        ScriptStatus("%s was changed on disk since it was loaded. Overwrite it with your edits?");
    const TDiskConflictAnswer answer = FPrompts->AskDiskConflict(this, question);
    if (answer == TDiskConflictAnswer::ShowDiskVersion) ShowDiskVersion();
    if (answer != TDiskConflictAnswer::Overwrite) return false;
  }
  FDiskChange = TDiskChange::None;
  DropRecoveryCopy();
  WatchScriptFile();  // a file made again by the save has no watch yet
  UpdateDefinitionIndex(*info);
  UpdateSaveButton();
  SetScriptStatus(ScriptStatus("Editing %s"));
  SetStatusText(SavedStatus(*reload));
  return true;
}

void TfrmMain::ShowDiskVersion() {
  TScriptLines lines = FDiskState->DiskLines();
  if (!FDiskState->Script().IsPlainText) IndentByBraceDepth(lines);
  auto* window =
      new TdlgDiskVersion(this, ScriptStatus("On disk now: %s"), lines, FBuff->Lines().Strings());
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
  // The index and the tree's mark tell of the script as saved, by whoever saved it.
  if (change == TDiskChange::Changed) UpdateDefinitionIndex(FDiskState->Script());
  switch (change) {
    case TDiskChange::None:
      if (before != TDiskChange::None) SetScriptStatus(ScriptStatus("Editing %s"));
      break;
    case TDiskChange::Gone:
      SetScriptStatus(
          DisplayText(FormatMessage("File %s was deleted or cannot be read; SAVE writes it again",
                                    {FDiskState->Script().ScriptFile})));
      break;
    case TDiskChange::Changed:
      if (FBuff->Modified()) {
        SetScriptStatus(ScriptStatus("%s was changed on disk; SAVE asks before overwriting it"));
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
  SetScriptStatus(ScriptStatus("Reloaded %s: it was changed on disk"));
}

}  // namespace zolt
