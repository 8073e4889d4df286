/*
 * Builds the editor's main window and owns its parts: the script tree, the tabs, the finder, the
 * navigator, the results lists, the window memory and the jump history. Each part gets references
 * to the shared prompts, tree, tabs and status bar, so they must be created in dependency order
 * and the walks halted before what they use goes. Opening a main INI file saves or drops edits,
 * halts the walks, clears the tabs, the history and the tree, then reads the new catalogue and
 * restarts the index. Closing the window follows the same order and first saves the window memory.
 */
#include "F_Main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "CatalogueIndex.h"
#include "EditorContextMenu.h"
#include "JumpHistory.h"
#include "OutlineBox.h"
#include "ResultsLists.h"
#include "ScriptCompletion.h"
#include "ScriptNavigator.h"
#include "ScriptTabs.h"
#include "ScriptTree.h"
#include "ScriptView.h"
#include "TextFinder.h"
#include "WindowMemory.h"
#include "WindowSettings.h"
#include "WindowStatus.h"
#include "editor/SynEdit.h"
#include "highlighter/SynIrc.h"
#include "platform/AnsiCodec.h"
#include "platform/IniFile.h"
#include "scripts/ClientLink.h"
#include "scripts/ScriptCatalogue.h"

namespace zolt {
namespace {

// Only a Yes answer saves; any other answer leaves the script as it is.
const QString kSaveQuestion = QStringLiteral("The source has been modified, save?");

}  // namespace

// The order matters. The toolbar must exist before the work area, which places pnlTools, and the
// parts before the work area, which places the tree, the tab bar, the outline and the editors.
// FormCreate then loads the scheme file into the highlighter made here.
TfrmMain::TfrmMain(std::unique_ptr<IUserPrompts> prompts, std::string programDir, QWidget* parent)
    : QMainWindow(parent),
      FPrompts(std::move(prompts)),
      FProgramDir(std::move(programDir)),
      FSyn(std::make_unique<TSynIrc>()) {
  ApplyMainWindowSettings(*FSyn);
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QStringLiteral("Zolt Script Editor"));
  QFont formFont(QStringLiteral("MS Sans Serif"));
  formFont.setPixelSize(11);
  setFont(formFont);
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  // The window starts at its minimum size; the settings read later can enlarge it.
  resize(minimumSize());
  CreateToolbar();
  CreateParts();
  CreateWorkArea();
  FormCreate();
  FScriptTabs->ShowNoScript();
}

TfrmMain::~TfrmMain() {
  // The walks and the views go before what they use; the widgets go with the window.
  FResults.reset();
  FScriptTabs.reset();
  FIndex->Halt();
}

void TfrmMain::CreateParts() {
  // The tree has no parent yet; it gets one when the splitter takes it in CreateWorkArea.
  FTree = new TScriptTree;
  FTree->setIndentation(19);
  FTree->setIconSize(QSize(16, 16));
  // PayloadOf gives null for a folder, so only a script node opens a tab, and a failure to open it
  // is reported through Guarded.
  connect(FTree, &TScriptTree::currentNodeChanged, this, [this](QTreeWidgetItem* node) {
    // A folder leaves the tabs as they are.
    if (const TScriptNodeInfo* info = PayloadOf(node))
      Guarded([this, info] { FScriptTabs->OpenScript(*info); });
  });
  FIndex = std::make_unique<TCatalogueIndex>(*FTree);
  FStatus = new TWindowStatus(*statusBar());
  FScriptTabs = std::make_unique<TScriptTabs>(
      TScriptTabs::TContext{*FPrompts, *this, *FTree, ZoltDde, FDdeService, *FSyn});
  // Parts that take others by reference come after them. FMemory comes last because it needs the
  // finder's memory and the results lists.
  FHistory = std::make_unique<TJumpHistory>(*FScriptTabs);
  WireTabs();
  FFinder = std::make_unique<TTextFinder>(*this, *FScriptTabs, *FStatus);
  FNavigator = std::make_unique<TScriptNavigator>(TScriptNavigator::TContext{
      *FPrompts, *this, *FScriptTabs, *FIndex, *FStatus, *FHistory, FScriptDir});
  FResults = std::make_unique<TResultsLists>(TResultsLists::TContext{
      *FPrompts, *this, *FTree, *FScriptTabs, *FIndex, *FStatus, *FHistory});
  FMemory = std::make_unique<TWindowMemory>(
      TWindowMemory::TContext{*FPrompts, *this, *FTree, *FScriptTabs, *FResults, FFinder->Memory(),
                              *FStatus, FMainIniFile, FProgramDir});
}

// The empty editor is wired like every view's editor, so keys, the status messages and the context
// menu behave the same when no script is open.
void TfrmMain::WireTabs() {
  connect(FScriptTabs.get(), &TScriptTabs::viewCreated, this,
          [this](TScriptView* view) { WireView(*view); });
  connect(FScriptTabs.get(), &TScriptTabs::currentChanged, this, &TfrmMain::ShowCurrentView);
  connect(FScriptTabs.get(), &TScriptTabs::currentModifiedChanged, this,
          &TfrmMain::UpdateSaveButton);
  connect(FScriptTabs.get(), &TScriptTabs::titleChanged, this, &QWidget::setWindowTitle);
  connect(FScriptTabs.get(), &TScriptTabs::actionDone, FStatus, &TWindowStatus::SetActionStatus);
  WireEditor(*FScriptTabs->EmptyEditor());
}

void TfrmMain::WireEditor(TSynEdit& editor) {
  editor.SetHighlighter(FSyn.get());
  editor.OnKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { BuffKeyDown(key, shift); };
  editor.OnReplaceText = [this](const std::string& search, const std::string& replace, int line,
                                int column) {
    return FFinder->ReplaceText(search, replace, line, column);
  };
  connect(&editor, &TSynEdit::statusMessage, FStatus, &TWindowStatus::SetActionStatus);
  // A click or an edit is the next action after a message.
  connect(&editor, &TSynEdit::caretMoved, FStatus, &TWindowStatus::RestoreScriptStatus);
  // Only a Ctrl+click jumps to the definition at the clicked position; a plain click only moves
  // the caret.
  connect(&editor, &TSynEdit::clicked, this, [this](TBufferCoord pos, Qt::KeyboardModifiers keys) {
    if (keys.testFlag(Qt::ControlModifier))
      Guarded([this, pos] { FNavigator->GoToDefinitionAt(pos); });
  });
  // The menu is rebuilt from the current editor each time it opens. The alias-named flag is true
  // when FResults finds an alias name at the caret.
  editor.OnContextMenu = [this](QMenu& menu) {
    TSynEdit& buff = *Buff();
    FillEditorContextMenu(menu, buff, CurrentView() != nullptr,
                          !FResults->AliasNamedAt(buff.CaretXY()).empty());
  };
}

void TfrmMain::WireView(TScriptView& view) {
  WireEditor(*view.Editor());
  InstallCompletion(view, FHelpFile, *FSyn, *FIndex);
  FHistory->Follow(view);
  FNavigator->Follow(view);
  TScriptView* held = &view;
  // The handler runs only while this view is current, so a background tab never overwrites the
  // status or the save button. held is compared by address and dereferenced only once it is
  // current.
  const auto whenCurrent = [this, held](auto show) {
    return [this, held, show] {
      if (held == CurrentView()) show();
    };
  };
  connect(&view, &TScriptView::statusChanged, this,
          whenCurrent([this] { FStatus->SetScriptStatus(CurrentView()->Status()); }));
  connect(&view, &TScriptView::canSaveChanged, this, whenCurrent([this] { UpdateSaveButton(); }));
  connect(&view, &TScriptView::actionDone, this, [this, held](const QString& text) {
    if (held == CurrentView()) FStatus->SetActionStatus(text);
  });
  // Changes on disk update the index for this view's script even when the view is not current.
  connect(&view, &TScriptView::changedOnDisk, this,
          [this, held] { FIndex->Update(held->Script()); });
  // The other sections of a converted INI file are open in tabs of their own.
  connect(&view, &TScriptView::convertedToUtf8, this, [this, held] {
    // The view that made the conversion is skipped; only the other tabs open on the same file
    // follow it.
    for (const std::unique_ptr<TScriptView>& other : FScriptTabs->Views()) {
      if (other.get() != held && other->Script().ScriptFile == held->Script().ScriptFile)
        other->FollowConversionToUtf8();
    }
  });
}

void TfrmMain::CreateWorkArea() {
  auto* Splitter1 = new QSplitter(Qt::Horizontal);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->setHandleWidth(2);
  Splitter1->setChildrenCollapsible(false);
  Splitter1->addWidget(FTree);
  Splitter1->addWidget(CreateEditorPane());
  Splitter1->setStretchFactor(1, 1);
  // The tree starts 161 pixels wide and the editor 439. The stretch factor gives any extra width
  // to the editor alone.
  Splitter1->setSizes({161, 439});

  auto* client = new QWidget;
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(pnlTools);
  layout->addWidget(Splitter1, 1);
  setCentralWidget(client);
}

QWidget* TfrmMain::CreateEditorPane() const {
  auto* pane = new QWidget;
  auto* layout = new QVBoxLayout(pane);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FScriptTabs->Bar());
  layout->addWidget(FNavigator->Outline());
  layout->addWidget(FScriptTabs->Editors(), 1);
  return pane;
}

void TfrmMain::FormCreate() {
  // The scheme and help files are looked up only in the program's folder.
  FSchemeFile = FProgramDir + "/ZOLTSCRIPT.SCH";
  // A scheme file naming the highlighter like one of the program's windows renames it.
  FSyn->SetNameInUse([](std::string_view name) {
    // The name is read as Latin-1, byte for byte, and compared with each top-level window's object
    // name.
    const QString wanted = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [&wanted](const QWidget* window) { return window->objectName() == wanted; });
  });
  FHelpFile = FProgramDir + "/SYNHELP.HLP";
  try {
    FSyn->LoadSchemeFileIfPresent(FSchemeFile);
  } catch (const std::exception& error) {
    // Shown once the window is up; the settings read before the fault stay in force.
    const QString text = DisplayText(error.what());
    // The zero-delay timer defers the message until the event loop runs, which is after the window
    // is shown.
    QTimer::singleShot(0, this, [this, text] { FPrompts->ShowError(this, text); });
  }
  // ReadDdeService replaces this value when a main INI file is opened.
  FDdeService = "***";
}

// The result of RunGuarded is passed on; OpenAtStart restores no session when it is false.
bool TfrmMain::Guarded(const std::function<void()>& operation) {
  return RunGuarded(*FPrompts, this, operation);
}

void TfrmMain::ShowCurrentView(const TScriptView* view) {
  // Focusing the window then focuses the current editor.
  setFocusProxy(Buff());
  FNavigator->ShowStructureOfView();
  UpdateSaveButton();
  FStatus->SetScriptStatus(view != nullptr ? view->Status() : QStringLiteral("No active script"));
}

void TfrmMain::UpdateSaveButton() {
  const TScriptView* view = CurrentView();
  // Saving is possible only with an open script that reports it can save.
  btnSave->setEnabled(view != nullptr && view->CanSave());
}

void TfrmMain::ConfirmAndSave() {
  if (CurrentView() == nullptr) return;  // no script: nothing to save
  if (FPrompts->AskYesNoCancel(this, kSaveQuestion) != TPromptAnswer::Yes) return;
  FScriptTabs->SaveCurrentScript();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  // Unsaved edits are the user's work: ask before they go.
  if (!FScriptTabs->SaveOrDropEveryModifiedScript()) {
    event->ignore();
    return;
  }
  // The memory is saved while the tabs and the tree are still filled. The walks are halted before
  // the tabs and the catalogue they read are cleared.
  FMemory->Save();
  FResults->Halt();
  FIndex->Halt();
  FScriptTabs->CloseEveryTab();
  FTree->ClearCatalogue();
  event->accept();
}

void TfrmMain::OpenMainIni() {
  const std::optional<QString> chosen =
      FPrompts->OpenFile(this, QStringLiteral("Select main script INI file | zolt.ini"),
                         DisplayText(FMemory->OpenMainIniFolder()), QStringLiteral("Zolt.ini"),
                         QStringLiteral("Main Zolt Ini Files (zolt.ini Zolt.ini ZOLT.INI)"));
  if (!chosen) return;
  OpenMainIniFile(LocalPathBytes(*chosen));
}

// The order matches closeEvent. The old session is remembered before its tabs close, the walks
// halt before the tree is cleared, and the index starts only after the new catalogue is built.
void TfrmMain::OpenMainIniFile(const std::string& path) {
  // The catalogue is about to go, and with it the scripts the edits belong to.
  if (!FScriptTabs->SaveOrDropEveryModifiedScript()) return;
  FMemory->RememberSession();
  FResults->Halt();
  FIndex->Halt();
  FScriptTabs->CloseEveryTab();
  FHistory->Clear();  // its scripts are another catalogue's
  FTree->ClearCatalogue();
  FMainIniFile = path;
  FScriptDir = ScriptDirOf(path);
  const TIniFile mainIni(FMainIniFile);
  FTree->BuildCatalogue(ReadScriptCatalogue(mainIni, FScriptDir));
  FDdeService = ReadDdeService(mainIni);
  FIndex->Start();
}

void TfrmMain::UseSettingsFile(std::string path) {
  FMemory->UseSettingsFile(std::move(path));
}

void TfrmMain::OpenAtStart(const std::optional<std::string>& named) {
  // An empty path from the window memory means no main INI is opened at start.
  const std::string path = FMemory->MainIniAtStart(named);
  if (path.empty()) return;
  // The session is restored only if the file opened without an error.
  if (!Guarded([this, &path] { OpenMainIniFile(path); })) return;
  FMemory->RestoreSessionOf(path);
}

void TfrmMain::StartScriptGrep() {
  FResults->StartScriptGrep();
}

// These accessors forward to the part that holds the state; the window keeps no copy of its own.
TSynEdit* TfrmMain::Buff() const {
  return FScriptTabs->Editor();
}

QTabBar* TfrmMain::Tabs() const {
  return FScriptTabs->Bar();
}

TScriptView* TfrmMain::CurrentView() const {
  return FScriptTabs->CurrentView();
}

TScriptView* TfrmMain::ViewOfTab(int index) const {
  return FScriptTabs->ViewOfTab(index);
}

TdlgGrepRslts* TfrmMain::GrepResults() const {
  return FResults->Results();
}

TGrepThread* TfrmMain::GrepThread() const {
  return FResults->Thread();
}

QString TfrmMain::StatusText() const {
  return FStatus->Text();
}

const TDefinitionIndex* TfrmMain::DefinitionIndex() const {
  return FIndex->Index();
}

// The recovery delays are passed straight to the tabs, which hold each view's recovery timing.
void TfrmMain::SetRecoveryDelays(std::chrono::milliseconds idle,
                                 std::chrono::milliseconds longest) {
  FScriptTabs->SetRecoveryDelays(idle, longest);
}

}  // namespace zolt
