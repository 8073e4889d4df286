// The main window: a thin composition of the parts that each own one concern. The window makes
// the parts and wires them to one another, lays them out under the toolbar, routes the window's
// keys and the toolbar's buttons to their operations, asks before it closes and opens a main INI
// file. The parts: the tree of the client's scripts (TScriptTree), the open scripts' tabs
// (TScriptTabs, a TScriptView each), the status bar's texts (TWindowStatus), the definition
// index and the tree's error marks (TCatalogueIndex), back and forward (TJumpHistory), the moves
// within and between scripts (TScriptNavigator), the results window's lists (TResultsLists),
// find and replace (TTextFinder), and what the window remembers between runs (TWindowMemory).
#pragma once

#include <QMainWindow>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "UserPrompts.h"
#include "platform/DdeClientConv.h"

class QTabBar;
class QToolButton;
class QWidget;

namespace zolt {

class TCatalogueIndex;
class TDefinitionIndex;
class TdlgGrepRslts;
class TGrepThread;
class TJumpHistory;
class TResultsLists;
class TScriptNavigator;
class TScriptTabs;
class TScriptTree;
class TScriptView;
class TSynEdit;
class TSynIrc;
class TTextFinder;
class TWindowMemory;
class TWindowStatus;
enum class TWindowCommand;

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
  void StartScriptGrep();

  // OPEN after the dialog: also what a path on the command line does.
  void OpenMainIniFile(const std::string& path);

  // What the window remembers between runs. Reads the settings file (one that cannot be read is
  // reported once, when the window is up, and replaced) and takes the window's place and size,
  // the splitter, the results window and the histories from it; without a file, a size that
  // fits the screen. Closing the window writes it.
  void UseSettingsFile(std::string path);
  // At start: opens the main INI file named, else the last one if it still exists, and reopens
  // the folders and tabs it had.
  void OpenAtStart(const std::optional<std::string>& named);

  TScriptTree* Tree() const { return FTree; }
  // The editor of the current tab; without one, an empty read-only editor.
  TSynEdit* Buff() const;
  QTabBar* Tabs() const;
  // The script of the current tab; null for none.
  TScriptView* CurrentView() const;
  // The script of a tab, in the order of the tabs.
  TScriptView* ViewOfTab(int index) const;
  TSynIrc& Syn() const { return *FSyn; }
  QToolButton* SaveButton() const { return btnSave; }
  TdlgGrepRslts* GrepResults() const;
  TGrepThread* GrepThread() const;
  QString StatusText() const;
  const std::string& SchemeFile() const { return FSchemeFile; }
  const std::string& DdeService() const { return FDdeService; }
  // The definitions of every script of the catalogue; null until the first build after OPEN
  // has finished.
  const TDefinitionIndex* DefinitionIndex() const;

  // How long after the last change a recovery copy of unsaved edits is written, and how long
  // at most while typing goes on (2 s and 10 s unless changed).
  void SetRecoveryDelays(std::chrono::milliseconds idle, std::chrono::milliseconds longest);

 protected:
  void closeEvent(QCloseEvent* event) override;
  // F_MainKeys.cpp: the window's keys, and Enter on a script node; keys that the tree or the
  // editor leave unused come here.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void CreateToolbar();  // F_MainToolbar.cpp
  // Makes the parts, each after those it uses, and wires them.
  void CreateParts();
  void WireTabs();
  // Under the toolbar: the tree beside the tabs, the outline and the editors.
  void CreateWorkArea();
  QWidget* CreateEditorPane() const;
  void FormCreate();
  // The window's keys, menus and messages on an editor, and on a script's editor what follows
  // its script.
  void WireEditor(TSynEdit& editor);
  void WireView(TScriptView& view);

  // F_MainKeys.cpp: the window's keys in the editor, before the editor's own.
  void BuffKeyDown(int& key, Qt::KeyboardModifiers shift);
  void RunWindowCommand(TWindowCommand command);

  // The window follows the tab in front: its editor has the focus, its structure and status
  // show; with no script open the editor is empty and read-only and SAVE disabled.
  void ShowCurrentView(const TScriptView* view);
  // SAVE is enabled while the current script has something to save: unsaved edits, or a
  // deleted file.
  void UpdateSaveButton();

  // Runs a user-triggered operation: an error is shown and the window goes on. True when the
  // operation completed.
  bool Guarded(const std::function<void()>& operation);

  std::unique_ptr<IUserPrompts> FPrompts;
  std::string FProgramDir;
  std::unique_ptr<TSynIrc> FSyn;
  TDdeClientConv ZoltDde;

  std::string FSchemeFile;
  std::string FHelpFile;
  std::string FScriptDir;
  std::string FMainIniFile;
  std::string FDdeService;

  // The parts, each made after the parts it uses and gone before them; the widgets among them
  // go with the window.
  TScriptTree* FTree = nullptr;
  TWindowStatus* FStatus = nullptr;
  std::unique_ptr<TCatalogueIndex> FIndex;
  std::unique_ptr<TScriptTabs> FScriptTabs;
  std::unique_ptr<TJumpHistory> FHistory;
  std::unique_ptr<TScriptNavigator> FNavigator;
  std::unique_ptr<TTextFinder> FFinder;
  std::unique_ptr<TResultsLists> FResults;
  std::unique_ptr<TWindowMemory> FMemory;

  QWidget* pnlTools = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QToolButton* btnSave = nullptr;
  QToolButton* SpeedButton4 = nullptr;
  QToolButton* SpeedButton6 = nullptr;
  QToolButton* SpeedButton3 = nullptr;
  QToolButton* SpeedButton8 = nullptr;
  QToolButton* SpeedButton5 = nullptr;
};

}  // namespace zolt
