// The main window: the tree of the client's scripts, the editor, the toolbar and the status
// bar; it owns every long-lived object of the workspace and routes keys and buttons to the
// operations.
#pragma once

#include <QIcon>
#include <QMainWindow>
#include <QTimer>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "SearchMemory.h"
#include "UserPrompts.h"
#include "grep/TermHistory.h"
#include "platform/DdeClientConv.h"

class QFileSystemWatcher;
class QLabel;
class QMenu;
class QThread;
class QToolButton;
class QTreeWidgetItem;
class QWidget;

namespace zolt {

class TDefinitionIndex;
class TdlgGrepRslts;
class TEditorProblems;
class TEditorStructure;
class TGrepInfo;
class TGrepThread;
class TIniFile;
class TOutlineBox;
class TRecoveryEncoder;
class TRecoveryWriter;
class TScriptDiskState;
class TScriptNodeInfo;
struct TScriptEntry;
class TScriptTree;
class TSynEdit;
class TSynIrc;
enum class TSynReplaceAction;
struct TBufferCoord;
struct TDefinitionLocation;
struct TIndexJob;
enum class TDiskChange;
enum class TScriptKind;

class TfrmMain : public QMainWindow {
  Q_OBJECT
 public:
  // programDir: the executable's folder, where the scheme and help files live.
  TfrmMain(std::unique_ptr<IUserPrompts> prompts, std::string programDir,
           QWidget* parent = nullptr);
  ~TfrmMain() override;

  // Toolbar and key operations.
  void OpenMainIni();
  void ConfirmAndSave();
  void ShowAbout();
  void EditScheme();                             // F_MainScheme.cpp
  void AskSearchOptions(bool replace);           // F_MainSearch.cpp
  void RunSearch(bool replace, bool backwards);  // F_MainSearch.cpp
  void StartScriptGrep();

  // OPEN after the dialog: also what a path on the command line does.
  void OpenMainIniFile(const std::string& path);

  TScriptTree* Tree() const { return FTree; }
  TSynEdit* Buff() const { return FBuff; }
  TSynIrc& Syn() const { return *FSyn; }
  QToolButton* SaveButton() const { return btnSave; }
  TdlgGrepRslts* GrepResults() const { return FGrepResults; }
  TGrepThread* GrepThread() const { return FGrepThread; }
  QString StatusText() const;
  const std::string& SchemeFile() const { return FSchemeFile; }
  const std::string& DdeService() const { return FDdeService; }
  // The definitions of every script of the catalogue; null until the first build after OPEN
  // has finished (F_MainIndex.cpp).
  const TDefinitionIndex* DefinitionIndex() const;

  // How long after the last change a recovery copy of unsaved edits is written, and how long
  // at most while typing goes on (2 s and 10 s unless changed).
  void SetRecoveryDelays(std::chrono::milliseconds idle, std::chrono::milliseconds longest);

 protected:
  void closeEvent(QCloseEvent* event) override;
  // F_MainToolbar.cpp: Ctrl+S and Ctrl+O, F6 and Enter on a script node; keys that the tree or
  // the editor leave unused come here.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void CreateToolbar();
  void CreateWorkArea();
  void FormCreate();
  void BuffKeyDown(int& key, Qt::KeyboardModifiers shift);
  void BuffChange();
  void BuffModifiedChanged(bool modified);
  void TREEChange(QTreeWidgetItem* node);
  bool TreeChanging(QTreeWidgetItem* node);

  // Asks "The source has been modified, save?" when the editor holds unsaved edits of the
  // selected script; saves on Yes, drops the edits (and their recovery copy) on No. False
  // when the user cancels or the save does not happen.
  bool SaveOrDropModifiedScript();
  // With no script node selected the editor is empty and read-only and SAVE disabled.
  void ShowNoScript();
  // SAVE is enabled while there is something to save: unsaved edits, or a deleted file.
  void UpdateSaveButton();
  // The selected script's node shows whether the editor holds unsaved edits of it.
  void MarkUnsavedNode(bool modified);

  void BuildScriptTree(const TIniFile& mainIni);
  void ClearScriptTree();
  void SetNodeImages(QTreeWidgetItem* node, int image, int selectedImage);
  void SetFolderImages(QTreeWidgetItem* node);
  void ShowScriptOfNode(QTreeWidgetItem* node);
  // False when nothing was saved: no script, or the user kept the edits unsaved because
  // someone else changed the script on disk.
  bool SaveCurrentScript();

  // F_MainDisk.cpp: loading and saving against what the script is on disk.
  void CreateDiskWatch();
  void LoadIniScript(const TScriptNodeInfo& info);
  void LoadPlainScript(const TScriptNodeInfo& info);
  // With overwrite false, nothing is written (false) when the script changed on disk.
  // What became of the reload after a save: none asked (a plain or an empty script), asked of
  // the running client, or no client there to ask.
  enum class TReload { None, Asked, NoClient };
  // Saves unless the script changed on disk since it was read (then nullopt).
  std::optional<TReload> SaveIniScript(const TScriptNodeInfo& info, bool overwrite);
  std::optional<TReload> SavePlainScript(const TScriptNodeInfo& info, bool overwrite);
  bool ReloadInClient(const std::string& path, const TScriptNodeInfo& info);
  QString SavedStatus(TReload reload) const;
  void WatchScriptFile();
  void CheckScriptOnDisk();
  void ReloadChangedScript();
  void ShowDiskVersion();
  QString ScriptStatus(std::string_view pattern) const;

  // F_MainRecovery.cpp: recovery copies of unsaved edits.
  void CreateRecovery();
  void ScheduleRecoveryCopy();
  void WriteRecoveryCopy();
  void BeginRecoveryCopy(std::string buffer);
  void ContinueRecoveryCopy();
  void CancelRecoveryCopy();
  void DropRecoveryCopy();
  void OfferRecoveredEdits(const TScriptNodeInfo& info);

  // F_MainSearch.cpp: the answer to the editor's question before each replacement.
  TSynReplaceAction BuffReplaceText(const std::string& search, const std::string& replace, int line,
                                    int column);

  void ShowHelpOnWord(const std::string& word);
  void InstallCompletion();  // F_MainCompletion.cpp
  // F_MainContextMenu.cpp: the editor's context menu, the control's editing entries and the
  // window's own.
  void InstallBuffContextMenu();
  void FillBuffContextMenu(QMenu& menu);

  // Copies of every script node's payload and text, in tree order.
  std::vector<TScriptEntry> ScriptsInTreeOrder() const;
  // Stops the running search, if any; what it found stays listed, with its summary.
  void HaltScriptGrep();
  void ShowGrepProgress(TGrepThread* thread);
  void GrepThreadDone(TGrepThread* thread);
  void OpenGrepResult(const TGrepInfo& info);
  // F4 and Shift+F4: opens the next or the previous result of the search.
  void OpenNextGrepResult(bool backwards);

  // F_MainStructure.cpp: the outline above the editor, the brace marks and check, the caret's
  // place in the status bar; go to line, to a brace's partner, to a definition.
  QWidget* CreateEditorPane();
  void StructureKeyDown(int& key, Qt::KeyboardModifiers shift);
  void ShowStructureStatus();
  void GoToLine();
  void GoToBracePartner();
  void GoToDefinitionAt(TBufferCoord pos);
  void OpenDefinition(const TDefinitionLocation& location);
  void ShowLineCentred(int line);

  // F_MainIndex.cpp: the definition index, built in the background after OPEN, which checks
  // every script as saved.
  void StartDefinitionIndex();
  // Stops the build, if one runs, and forgets the index of the catalogue.
  void HaltDefinitionIndex();
  void DefinitionIndexBuilt();
  void UpdateDefinitionIndex(const TScriptNodeInfo& saved);

  // F_MainProblems.cpp: the problems of the script being edited, in the editor; the tree's marks
  // on scripts with errors; the problems list.
  void CreateEditorProblems();
  void GoToNextProblem(bool backwards);
  void ShowProblemsList();
  // After a row of the problems list opened its script on the row's line: the caret goes to the
  // problem there.
  void OpenProblemOnLine(const TGrepInfo& info);
  void ShowErrorMarks();
  // The kind of the script of the selected node (a remote script when none is selected).
  TScriptKind CurrentScriptKind() const;

  // What the status bar says of the script ("Editing ..."); it stays until the next such text.
  void SetScriptStatus(const QString& text);
  // A finished action's message ("Text not found"): shown until the next action, then the
  // script's status is back.
  void SetStatusText(const QString& text);
  void RestoreScriptStatus();
  // Runs a user-triggered operation: an error is shown and the window goes on. True when the
  // operation completed.
  bool Guarded(const std::function<void()>& operation);

  std::unique_ptr<IUserPrompts> FPrompts;
  std::string FProgramDir;
  std::unique_ptr<TSynIrc> FSyn;
  TDdeClientConv ZoltDde;

  TScriptTree* FTree = nullptr;
  TSynEdit* FBuff = nullptr;
  QWidget* pnlTools = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QToolButton* btnSave = nullptr;
  QToolButton* SpeedButton4 = nullptr;
  QToolButton* SpeedButton6 = nullptr;
  QToolButton* SpeedButton3 = nullptr;
  QToolButton* SpeedButton8 = nullptr;
  QToolButton* SpeedButton5 = nullptr;
  QLabel* FStatusLabel = nullptr;
  QString FScriptStatus;
  bool FShowsActionStatus = false;
  TdlgGrepRslts* FGrepResults = nullptr;
  TGrepThread* FGrepThread = nullptr;
  TTermHistory FGrepTerms;
  // Node icons by (image, selected image), built once: a tree may hold many thousand nodes.
  std::map<std::pair<int, int>, QIcon> FNodeIcons;
  QTreeWidgetItem* FUnsavedNode = nullptr;  // the node shown with unsaved edits

  // The selected script as it was on disk, watched for changes made by someone else.
  std::unique_ptr<TScriptDiskState> FDiskState;
  TDiskChange FDiskChange{};
  QFileSystemWatcher* FDiskWatcher = nullptr;
  QTimer FDiskCheckTimer;

  std::unique_ptr<TRecoveryWriter> FRecovery;
  QTimer FRecoveryIdleTimer;
  QTimer FRecoveryLongestTimer;
  // The next copy, encoded a slice per turn of the event loop while the timer runs.
  std::unique_ptr<TRecoveryEncoder> FEncoder;
  QTimer FEncoderTimer;

  TSearchMemory FSearchMemory;

  std::string FSchemeFile;
  std::string FHelpFile;
  std::string FScriptDir;
  std::string FMainIniFile;
  std::string FDdeService;

  std::unique_ptr<TEditorStructure> FStructure;
  std::unique_ptr<TEditorProblems> FProblems;
  bool FResultsListProblems = false;  // the results window lists problems, not a search's hits
  TOutlineBox* FOutlineBox = nullptr;
  QLabel* FBraceLabel = nullptr;
  QLabel* FCaretLabel = nullptr;
  std::unique_ptr<TDefinitionIndex> FDefinitionIndex;
  QThread* FIndexThread = nullptr;
  std::shared_ptr<TIndexJob> FIndexJob;
  std::vector<TScriptNodeInfo> FSavedWhileIndexing;  // indexed again when the build is in
};

}  // namespace zolt
