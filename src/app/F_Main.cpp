#include "F_Main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "EditorProblems.h"
#include "EditorStructure.h"
#include "F_Info.h"
#include "Glyphs.h"
#include "ScriptTree.h"
#include "editor/SynEdit.h"
#include "grep/D_GrepResults.h"
#include "grep/thread_Grep.h"
#include "highlighter/SynIrc.h"
#include "platform/AnsiCodec.h"
#include "platform/FileIO.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "scripts/ClientLink.h"
#include "scripts/DefinitionIndex.h"
#include "scripts/RecoveryStore.h"
#include "scripts/ScriptCatalogue.h"
#include "scripts/ScriptCodec.h"
#include "scripts/ScriptDiskState.h"
#include "widgets/HelpViewer.h"

namespace zolt {
namespace {

const QString kSaveQuestion = QStringLiteral("The source has been modified, save?");

}  // namespace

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
  resize(600, 400);
  CreateToolbar();
  CreateWorkArea();
  CreateDiskWatch();
  CreateRecovery();
  FGrepResults = new TdlgGrepRslts(this);
  connect(FGrepResults, &TdlgGrepRslts::resultChosen, this,
          [this](const TGrepInfo& info) { Guarded([this, &info] { OpenGrepResult(info); }); });
  FormCreate();
  ShowNoScript();
}

TfrmMain::~TfrmMain() {
  FRecovery.reset();  // finishes the copies asked for
  HaltScriptGrep();
  HaltDefinitionIndex();
  // The editor paints with Syn: let it go before the highlighter does.
  FBuff->SetHighlighter(nullptr);
}

void TfrmMain::CreateWorkArea() {
  FTree = new TScriptTree;
  FTree->setIndentation(19);
  FTree->setIconSize(QSize(16, 16));
  FBuff = new TSynEdit;
  FBuff->SetWantTabs(true);
  FBuff->SetHighlighter(FSyn.get());

  auto* Splitter1 = new QSplitter(Qt::Horizontal);
  Splitter1->setHandleWidth(2);
  Splitter1->setChildrenCollapsible(false);
  Splitter1->addWidget(FTree);
  Splitter1->addWidget(CreateEditorPane());
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setSizes({161, 439});

  auto* client = new QWidget;
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(pnlTools);
  layout->addWidget(Splitter1, 1);
  setCentralWidget(client);

  FStatusLabel = new QLabel;
  statusBar()->addWidget(FStatusLabel, 1);
  statusBar()->setSizeGripEnabled(true);

  FBuff->OnKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { BuffKeyDown(key, shift); };
  FBuff->OnReplaceText = [this](const std::string& search, const std::string& replace, int line,
                                int column) {
    return BuffReplaceText(search, replace, line, column);
  };
  connect(FBuff, &TSynEdit::changed, this, &TfrmMain::BuffChange);
  connect(FBuff, &TSynEdit::modifiedChanged, this, &TfrmMain::BuffModifiedChanged);
  connect(FBuff, &TSynEdit::statusMessage, this, &TfrmMain::SetStatusText);
  // A click or an edit is the next action after a message.
  connect(FBuff, &TSynEdit::caretMoved, this, &TfrmMain::RestoreScriptStatus);
  InstallCompletion();
  InstallBuffContextMenu();
  FTree->OnChanging = [this](QTreeWidgetItem* node) { return TreeChanging(node); };
  connect(FTree, &TScriptTree::currentNodeChanged, this,
          [this](QTreeWidgetItem* node) { Guarded([this, node] { TREEChange(node); }); });
  setFocusProxy(FBuff);
}

void TfrmMain::FormCreate() {
  FSchemeFile = FProgramDir + "/ZOLTSCRIPT.SCH";
  // A scheme file naming the highlighter like one of the program's windows renames it.
  FSyn->SetNameInUse([](std::string_view name) {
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
    QTimer::singleShot(0, this, [this, text] { FPrompts->ShowError(this, text); });
  }
  FDdeService = "***";
}

bool TfrmMain::Guarded(const std::function<void()>& operation) {
  try {
    operation();
    return true;
  } catch (const std::exception& error) {
    FPrompts->ShowError(this, DisplayText(error.what()));
    return false;
  }
}

QString TfrmMain::StatusText() const {
  return FStatusLabel->text();
}

void TfrmMain::SetScriptStatus(const QString& text) {
  FScriptStatus = text;
  FShowsActionStatus = false;
  FStatusLabel->setText(text);
}

void TfrmMain::SetStatusText(const QString& text) {
  FShowsActionStatus = !text.isEmpty();
  FStatusLabel->setText(text.isEmpty() ? FScriptStatus : text);
}

void TfrmMain::RestoreScriptStatus() {
  if (FShowsActionStatus) SetScriptStatus(FScriptStatus);
}

void TfrmMain::BuffKeyDown(int& key, Qt::KeyboardModifiers shift) {
  RestoreScriptStatus();         // a key is the next action
  StructureKeyDown(key, shift);  // F_MainStructure.cpp
  const bool ctrl = shift.testFlag(Qt::ControlModifier);
  if (key == Qt::Key_F1) {
    key = 0;
    Guarded([this] { ShowHelpOnWord(FBuff->WordAtCursor()); });
  } else if (key == Qt::Key_F3) {
    key = 0;
    const bool backwards = shift.testFlag(Qt::ShiftModifier);
    Guarded([this, backwards] { RunSearch(false, backwards); });
  } else if (ctrl && key == Qt::Key_F) {
    key = 0;
    Guarded([this] { AskSearchOptions(false); });
  } else if (ctrl && key == Qt::Key_H) {
    key = 0;
    Guarded([this] { AskSearchOptions(true); });
  } else if (ctrl && key == Qt::Key_G) {
    key = 0;
    Guarded([this] { StartScriptGrep(); });
  } else if (key == Qt::Key_F4 && !ctrl) {
    key = 0;
    const bool backwards = shift.testFlag(Qt::ShiftModifier);
    Guarded([this, backwards] { OpenNextGrepResult(backwards); });
  }
}

void TfrmMain::BuffChange() {
  UpdateSaveButton();
  if (FBuff->Modified()) {
    ScheduleRecoveryCopy();
    return;
  }
  // Undone back to the saved text: nothing is left to recover, and a change on disk that
  // waited for the edits can now be loaded.
  DropRecoveryCopy();
  if (FDiskChange == TDiskChange::Changed) FDiskCheckTimer.start();
}

void TfrmMain::BuffModifiedChanged(bool modified) {
  MarkUnsavedNode(modified);
  UpdateSaveButton();
}

void TfrmMain::UpdateSaveButton() {
  btnSave->setEnabled(FDiskState != nullptr &&
                      (FBuff->Modified() || FDiskChange == TDiskChange::Gone));
}

void TfrmMain::MarkUnsavedNode(bool modified) {
  QTreeWidgetItem* node = modified ? FTree->currentItem() : nullptr;
  if (PayloadOf(node) == nullptr) node = nullptr;
  if (node == FUnsavedNode) return;
  const auto setBold = [](QTreeWidgetItem* item, bool bold) {
    QFont font = item->font(0);
    font.setBold(bold);
    item->setFont(0, font);
  };
  if (FUnsavedNode != nullptr) setBold(FUnsavedNode, false);
  FUnsavedNode = node;
  if (FUnsavedNode != nullptr) setBold(FUnsavedNode, true);
}

void TfrmMain::ConfirmAndSave() {
  if (FDiskState == nullptr) return;  // no script: nothing to save
  if (FPrompts->AskYesNoCancel(this, kSaveQuestion) != TPromptAnswer::Yes) return;
  SaveCurrentScript();
}

void TfrmMain::ShowAbout() {
  TfrmInfo about(this);
  about.exec();
}

bool TfrmMain::SaveOrDropModifiedScript() {
  if (!FBuff->Modified() || PayloadOf(FTree->currentItem()) == nullptr) return true;
  switch (FPrompts->AskYesNoCancel(this, kSaveQuestion)) {
    case TPromptAnswer::Yes: {
      bool saved = false;
      return Guarded([this, &saved] { saved = SaveCurrentScript(); }) && saved;
    }
    case TPromptAnswer::No:
      DropRecoveryCopy();
      return true;
    case TPromptAnswer::Cancel:
      return false;
  }
  return false;
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  // Unsaved edits are the user's work: ask before they go.
  if (!SaveOrDropModifiedScript()) {
    event->ignore();
    return;
  }
  FTree->OnChanging = nullptr;
  HaltScriptGrep();
  HaltDefinitionIndex();
  ClearScriptTree();
  event->accept();
}

void TfrmMain::OpenMainIni() {
  const std::optional<QString> chosen =
      FPrompts->OpenFile(this, QStringLiteral("Select main script INI file | zolt.ini"),
                         DisplayText(FProgramDir), QStringLiteral("Zolt.ini"),
                         QStringLiteral("Main Zolt Ini Files (zolt.ini Zolt.ini ZOLT.INI)"));
  if (!chosen) return;
  OpenMainIniFile(LocalPathBytes(*chosen));
}

void TfrmMain::OpenMainIniFile(const std::string& path) {
  // The tree is about to go, and with it the node the edits belong to.
  if (!SaveOrDropModifiedScript()) return;
  HaltScriptGrep();
  HaltDefinitionIndex();
  ClearScriptTree();
  FMainIniFile = path;
  FScriptDir = ScriptDirOf(path);
  const TIniFile mainIni(FMainIniFile);
  BuildScriptTree(mainIni);
  FDdeService = ReadDdeService(mainIni);
  StartDefinitionIndex();
}

void TfrmMain::SetNodeImages(QTreeWidgetItem* node, int image, int selectedImage) {
  auto [icon, added] = FNodeIcons.try_emplace({image, selectedImage});
  if (added) {
    icon->second.addPixmap(TreeImage(image).pixmap(16, 16), QIcon::Normal);
    icon->second.addPixmap(TreeImage(selectedImage).pixmap(16, 16), QIcon::Selected);
  }
  node->setIcon(0, icon->second);
}

void TfrmMain::SetFolderImages(QTreeWidgetItem* node) {
  SetNodeImages(node, 0, 1);
}

void TfrmMain::BuildScriptTree(const TIniFile& mainIni) {
  const TScriptCatalogue catalogue = ReadScriptCatalogue(mainIni, FScriptDir);
  auto* root = new QTreeWidgetItem(FTree, QStringList(QString::fromLatin1(kRootNodeText.data())));
  SetFolderImages(root);
  for (const TScriptGroup& group : catalogue.Groups) {
    auto* groupNode = new QTreeWidgetItem(root, QStringList(QString::fromStdString(group.Text)));
    SetFolderImages(groupNode);
    const int image = group.Text == "Remote" ? 3 : 2;
    for (const TScriptEntry& script : group.Scripts) {
      auto* node = new TScriptTreeItem(groupNode, AnsiToUnicode(script.Text),
                                       std::make_unique<TScriptNodeInfo>(script.Info));
      SetNodeImages(node, image, image);
    }
  }
  root->setExpanded(true);
}

void TfrmMain::ClearScriptTree() {
  // Removing the nodes must neither ask nor load anything.
  {
    const QSignalBlocker blocker(FTree);
    auto changing = std::exchange(FTree->OnChanging, nullptr);
    FUnsavedNode = nullptr;
    FTree->clear();
    FTree->OnChanging = std::move(changing);
  }
  ShowNoScript();
}

void TfrmMain::ShowNoScript() {
  FDiskState.reset();
  FDiskChange = TDiskChange::None;
  WatchScriptFile();
  CancelRecoveryCopy();
  FBuff->Lines().Clear();
  FBuff->SetModified(false);
  FBuff->SetReadOnly(true);
  FBuff->viewport()->update();
  UpdateSaveButton();
  SetScriptStatus(QStringLiteral("No active script"));
}

bool TfrmMain::TreeChanging(QTreeWidgetItem*) {
  return SaveOrDropModifiedScript();
}

void TfrmMain::TREEChange(QTreeWidgetItem* node) {
  const TScriptNodeInfo* info = PayloadOf(node);
  if (info == nullptr) {
    ShowNoScript();
    return;
  }
  ShowScriptOfNode(node);
  SetScriptStatus(ScriptStatus("Editing %s"));
  OfferRecoveredEdits(*info);
  UpdateSaveButton();
}

void TfrmMain::ShowScriptOfNode(QTreeWidgetItem* node) {
  const TScriptNodeInfo* info = PayloadOf(node);
  if (info == nullptr) {
    ShowNoScript();
    return;
  }
  CancelRecoveryCopy();
  FDiskState = std::make_unique<TScriptDiskState>(*info);
  FDiskChange = TDiskChange::None;
  FBuff->SetReadOnly(false);
  WatchScriptFile();
  UpdateSaveButton();
  if (info->IsPlainText) {
    LoadPlainScript(*info);
  } else {
    LoadIniScript(*info);
  }
  FBuff->viewport()->update();
}

void TfrmMain::ShowHelpOnWord(const std::string& word) {
  ShowHelpTopic(this, FHelpFile, word);
}

}  // namespace zolt
