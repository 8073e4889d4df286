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

#include "DefinitionIndexWorker.h"
#include "EditorProblems.h"
#include "EditorStructure.h"
#include "F_Info.h"
#include "Glyphs.h"
#include "ScriptTree.h"
#include "ScriptView.h"
#include "WindowSettings.h"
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
      FSyn(std::make_unique<TSynIrc>()),
      FSettings(std::make_unique<TWindowSettings>()) {
  ApplyMainWindowSettings(*FSyn);
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QStringLiteral("Zolt Script Editor"));
  QFont formFont(QStringLiteral("MS Sans Serif"));
  formFont.setPixelSize(11);
  setFont(formFont);
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  resize(minimumSize());
  CreateToolbar();
  CreateRecovery();
  FIndexWorker = new TDefinitionIndexWorker(this);
  connect(FIndexWorker, &TDefinitionIndexWorker::built, this, &TfrmMain::DefinitionIndexBuilt);
  connect(FIndexWorker, &TDefinitionIndexWorker::refreshed, this,
          &TfrmMain::DefinitionIndexRefreshed);
  CreateWorkArea();
  FGrepResults = new TdlgGrepRslts(this);
  connect(FGrepResults, &TdlgGrepRslts::resultChosen, this,
          [this](const TGrepInfo& info) { Guarded([this, &info] { OpenGrepResult(info); }); });
  FormCreate();
  ShowNoScript();
}

TfrmMain::~TfrmMain() {
  // The views go before what they use; their tabs and editors go with the window.
  FView = nullptr;
  FViews.clear();
  FRecovery.reset();  // finishes the copies asked for
  HaltScriptGrep();
  HaltDefinitionIndex();
  // The editor paints with Syn: let it go before the highlighter does.
  FEmptyBuff->SetHighlighter(nullptr);
}

void TfrmMain::CreateWorkArea() {
  FTree = new TScriptTree;
  FTree->setIndentation(19);
  FTree->setIconSize(QSize(16, 16));

  auto* Splitter1 = new QSplitter(Qt::Horizontal);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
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

  connect(FTree, &TScriptTree::currentNodeChanged, this,
          [this](QTreeWidgetItem* node) { Guarded([this, node] { TREEChange(node); }); });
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

void TfrmMain::UpdateSaveButton() {
  btnSave->setEnabled(FView != nullptr && FView->CanSave());
}

void TfrmMain::ConfirmAndSave() {
  if (FView == nullptr) return;  // no script: nothing to save
  if (FPrompts->AskYesNoCancel(this, kSaveQuestion) != TPromptAnswer::Yes) return;
  SaveCurrentScript();
}

void TfrmMain::ShowAbout() {
  TfrmInfo about(this);
  about.exec();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  // Unsaved edits are the user's work: ask before they go.
  if (!SaveOrDropEveryModifiedScript()) {
    event->ignore();
    return;
  }
  SaveSettings();
  HaltScriptGrep();
  HaltDefinitionIndex();
  CloseEveryTab();
  ClearScriptTree();
  event->accept();
}

void TfrmMain::OpenMainIni() {
  const std::optional<QString> chosen =
      FPrompts->OpenFile(this, QStringLiteral("Select main script INI file | zolt.ini"),
                         DisplayText(OpenMainIniFolder()), QStringLiteral("Zolt.ini"),
                         QStringLiteral("Main Zolt Ini Files (zolt.ini Zolt.ini ZOLT.INI)"));
  if (!chosen) return;
  OpenMainIniFile(LocalPathBytes(*chosen));
}

void TfrmMain::OpenMainIniFile(const std::string& path) {
  // The catalogue is about to go, and with it the scripts the edits belong to.
  if (!SaveOrDropEveryModifiedScript()) return;
  RememberSession();
  HaltScriptGrep();
  HaltDefinitionIndex();
  CloseEveryTab();
  FPlaceHistory.Clear();  // its scripts are another catalogue's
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
      FNodesOfScripts[{script.Info.ScriptFile, script.Info.SectionName}] = node;
    }
  }
  root->setExpanded(true);
}

QTreeWidgetItem* TfrmMain::NodeOf(const TScriptNodeInfo& script) const {
  const auto found = FNodesOfScripts.find({script.ScriptFile, script.SectionName});
  return found == FNodesOfScripts.end() ? nullptr : found->second;
}

void TfrmMain::ClearScriptTree() {
  // Removing the nodes must not open anything.
  {
    const QSignalBlocker blocker(FTree);
    FNodesOfScripts.clear();
    FTree->clear();
  }
  ShowNoScript();
}

void TfrmMain::TREEChange(QTreeWidgetItem* node) {
  // A folder leaves the tabs as they are.
  if (const TScriptNodeInfo* info = PayloadOf(node)) OpenScript(*info);
}

void TfrmMain::ShowHelpOnWord(const std::string& word) {
  ShowHelpTopic(this, FHelpFile, word);
}

}  // namespace zolt
