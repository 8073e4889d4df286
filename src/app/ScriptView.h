// One open script in the window, shown in a tab: its editor, the structure and problems that
// follow the editor's text, and what belongs to the script: its document (state on disk, load,
// save, reload in the client), the watch on its file and the recovery copies of its unsaved
// edits. The window wires the editor's keys and menus and shows what the view tells it.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "scripts/ScriptDocument.h"

class QFileSystemWatcher;
class QWidget;

namespace zolt {

class IUserPrompts;
class TDdeClientConv;
class TEditorProblems;
class TEditorStructure;
class TPlaceFollower;
class TPlaceHistory;
class TRecoveryEncoder;
class TRecoveryWriter;
class TSynEdit;
class TSynIrc;

class TScriptView : public QObject {
  Q_OBJECT
 public:
  // What the view uses of the window; everything must outlive the view.
  struct TContext {
    IUserPrompts& Prompts;
    QWidget& DialogParent;
    TRecoveryWriter& Recovery;
    TDdeClientConv& Conversation;
    const std::string& DdeService;
    TSynIrc& Highlighter;
  };

  // The editor is made for the view, a child of editorParent, and goes with it.
  TScriptView(TScriptNodeInfo script, const TContext& context, QWidget* editorParent);
  ~TScriptView() override;
  TScriptView(const TScriptView&) = delete;
  TScriptView& operator=(const TScriptView&) = delete;

  const TScriptNodeInfo& Script() const { return FDocument.Script(); }
  TSynEdit* Editor() const { return FEditor; }
  TEditorStructure& Structure() const { return *FStructure; }
  TEditorProblems& Problems() const { return *FProblems; }
  // The history's places in this script follow its lines from now on, while the view lives.
  void FollowPlaces(TPlaceHistory& history);

  // Reads the script into the editor and offers the edits of a recovery copy back. Throws when
  // the file exists and cannot be read.
  void Load();
  bool Modified() const;
  // Something to save: unsaved edits, or a deleted file that SAVE writes again.
  bool CanSave() const;
  // Saves the editor's lines, asking first when someone else changed the script on disk; false
  // when nothing was saved (the edits kept unsaved). Throws the file's errors.
  bool Save();
  // The edits are not wanted (No to the save question): their recovery copy goes.
  void DropEdits();

  // What the status bar says of the script: "Editing ...", changed on disk, reloaded.
  const QString& Status() const { return FStatus; }
  QString Described(std::string_view pattern) const;

  void SetRecoveryDelays(std::chrono::milliseconds idle, std::chrono::milliseconds longest);

  // Another view of the same file converted it to UTF-8: this script's text follows.
  void FollowConversionToUtf8();

 signals:
  void statusChanged();
  // A finished action's message: what a save did, a recovery copy that could not be written.
  void actionDone(const QString& text);
  void modifiedChanged(bool modified);
  void canSaveChanged();
  // The script on disk is new: saved here, or changed by someone else.
  void changedOnDisk();
  // The script's file was converted to UTF-8 here, every section of it.
  void convertedToUtf8();

 private:
  void SetStatus(const QString& text);
  void TextChanged();
  // Typed text holds a character Windows-1252 cannot hold: asks to convert the file to UTF-8,
  // so that it can; true once converted.
  bool OfferConversionToUtf8(const QString& text, qsizetype index);

  // ScriptViewDisk.cpp
  void CreateDiskWatch();
  void WatchFile();
  void CheckOnDisk();
  void ReloadChanged();
  void ShowDiskVersion();

  // ScriptViewRecovery.cpp
  void CreateRecovery();
  void ScheduleRecoveryCopy();
  void WriteRecoveryCopy();
  void BeginRecoveryCopy(std::string buffer);
  void ContinueRecoveryCopy();
  void CancelRecoveryCopy();
  void DropRecoveryCopy();
  void OfferRecoveredEdits();

  TContext FContext;
  TScriptDocument FDocument;
  TSynEdit* FEditor;
  std::unique_ptr<TEditorStructure> FStructure;
  std::unique_ptr<TEditorProblems> FProblems;
  std::unique_ptr<TPlaceFollower> FPlaceFollower;
  QString FStatus;

  QFileSystemWatcher* FDiskWatcher = nullptr;
  QTimer FDiskCheckTimer;

  QTimer FRecoveryIdleTimer;
  QTimer FRecoveryLongestTimer;
  // The next copy, encoded a slice per turn of the event loop while the timer runs.
  std::unique_ptr<TRecoveryEncoder> FEncoder;
  QTimer FEncoderTimer;
};

}  // namespace zolt
