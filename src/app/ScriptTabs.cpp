// The main window's open scripts: a tab and an editor for each, the tab bar's keys and mouse,
// the questions before a script with unsaved edits closes, and what follows the current tab:
// the tree's selection, the title, the status bar, SAVE.
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidgetItem>
#include <algorithm>

#include "EditorProblems.h"
#include "EditorStructure.h"
#include "F_Main.h"
#include "OutlineBox.h"
#include "ScriptTree.h"
#include "ScriptView.h"
#include "editor/SynEdit.h"
#include "highlighter/SynIrc.h"
#include "platform/AnsiCodec.h"
#include "platform/Messages.h"
#include "scripts/RecoveryStore.h"
#include "scripts/ScriptCatalogue.h"

namespace zolt {
namespace {

const QString kSaveQuestion = QStringLiteral("The source has been modified, save?");
const QString kTitle = QStringLiteral("Zolt Script Editor");

// A middle click on a tab closes it, as in every tabbed program.
class TMiddleClickCloses : public QObject {
 public:
  TMiddleClickCloses(QTabBar* tabs, std::function<void(int)> close)
      : QObject(tabs), FTabs(tabs), FClose(std::move(close)) {
    tabs->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonRelease) return false;
    const auto& mouse = static_cast<const QMouseEvent&>(*event);
    if (mouse.button() != Qt::MiddleButton) return false;
    const int index = FTabs->tabAt(mouse.position().toPoint());
    if (index >= 0) FClose(index);
    return index >= 0;
  }

 private:
  QTabBar* FTabs;
  std::function<void(int)> FClose;
};

}  // namespace

TSynEdit* TfrmMain::Buff() const {
  return FView != nullptr ? FView->Editor() : FEmptyBuff;
}

TScriptView* TfrmMain::ViewOfTab(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= FViews.size()) return nullptr;
  return FViews[static_cast<std::size_t>(index)].get();
}

void TfrmMain::CreateRecovery() {
  // Errors arrive on the writer's thread; the status bar shows them without stopping the typing.
  FRecovery = std::make_unique<TRecoveryWriter>(
      TRecoveryStore(DefaultRecoveryFolder()), [this](const std::string& error) {
        const QString text = DisplayText(error);
        QMetaObject::invokeMethod(
            this, [this, text] { SetStatusText(text); }, Qt::QueuedConnection);
      });
}

void TfrmMain::SetRecoveryDelays(std::chrono::milliseconds idle,
                                 std::chrono::milliseconds longest) {
  FRecoveryIdle = idle;
  FRecoveryLongest = longest;
  for (const std::unique_ptr<TScriptView>& view : FViews)
    view->SetRecoveryDelays(idle, longest);
}

void TfrmMain::CreateTabs() {
  FTabs = new QTabBar;
  FTabs->setObjectName(QStringLiteral("tabScripts"));
  FTabs->setTabsClosable(true);
  FTabs->setMovable(false);
  FTabs->setExpanding(false);
  FTabs->setDocumentMode(true);
  FTabs->setFocusPolicy(Qt::NoFocus);
  FTabs->setElideMode(Qt::ElideMiddle);
  FTabs->setUsesScrollButtons(true);
  connect(FTabs, &QTabBar::currentChanged, this, [this](int index) { ShowTab(index); });
  connect(FTabs, &QTabBar::tabCloseRequested, this, [this](int index) { CloseTab(index); });
  new TMiddleClickCloses(FTabs, [this](int index) { CloseTab(index); });
  FEditors = new QStackedWidget;
  FEmptyBuff = new TSynEdit(FEditors);
  FEmptyBuff->SetReadOnly(true);
  WireEditor(*FEmptyBuff);
  FEditors->addWidget(FEmptyBuff);
}

int TfrmMain::TabOf(const TScriptView* view) const {
  const auto found = std::find_if(FViews.begin(), FViews.end(),
                                  [view](const auto& held) { return held.get() == view; });
  return found == FViews.end() ? -1 : static_cast<int>(found - FViews.begin());
}

QString TfrmMain::ScriptName(const TScriptNodeInfo& script) const {
  if (const QTreeWidgetItem* node = NodeOf(script)) return node->text(0);
  return DisplayText(script.ScriptFile);
}

TScriptView* TfrmMain::OpenScript(const TScriptNodeInfo& script) {
  const auto open = std::find_if(FViews.begin(), FViews.end(),
                                 [&](const auto& view) { return view->Script() == script; });
  if (open != FViews.end()) {
    FTabs->setCurrentIndex(static_cast<int>(open - FViews.begin()));
    return open->get();
  }
  const TScriptView::TContext context{*FPrompts, *this, *FRecovery, ZoltDde, FDdeService, *FSyn};
  auto view = std::make_unique<TScriptView>(script, context, FEditors);
  view->SetRecoveryDelays(FRecoveryIdle, FRecoveryLongest);
  WireView(*view);
  FEditors->addWidget(view->Editor());
  // Shown before it loads, so that the question about recovered edits has its script in view.
  TScriptView* shown = view.get();
  FViews.push_back(std::move(view));
  const int index = FTabs->addTab(ScriptName(script));
  FTabs->setTabToolTip(index, DisplayText(ScriptDescription(script)));
  FTabs->setCurrentIndex(index);
  if (!Guarded([shown] { shown->Load(); })) {
    // Nothing of another script may stand in a tab of this one.
    FViews.erase(FViews.begin() + TabOf(shown));
    FTabs->removeTab(index);
    return nullptr;
  }
  ShowModified(*shown);
  ShowTab(FTabs->currentIndex());
  return shown;
}

void TfrmMain::WireEditor(TSynEdit& editor) {
  editor.SetHighlighter(FSyn.get());
  editor.OnKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { BuffKeyDown(key, shift); };
  editor.OnReplaceText = [this](const std::string& search, const std::string& replace, int line,
                                int column) {
    return BuffReplaceText(search, replace, line, column);
  };
  connect(&editor, &TSynEdit::statusMessage, this, &TfrmMain::SetStatusText);
  // A click or an edit is the next action after a message.
  connect(&editor, &TSynEdit::caretMoved, this, &TfrmMain::RestoreScriptStatus);
  connect(&editor, &TSynEdit::clicked, this, [this](TBufferCoord pos, Qt::KeyboardModifiers keys) {
    if (keys.testFlag(Qt::ControlModifier)) Guarded([this, pos] { GoToDefinitionAt(pos); });
  });
  InstallBuffContextMenu(editor);
}

void TfrmMain::WireView(TScriptView& view) {
  WireEditor(*view.Editor());
  InstallCompletion(view);
  WireHistory(view);
  TScriptView* held = &view;
  const auto whenCurrent = [this, held](auto show) {
    return [this, held, show] {
      if (held == FView) show();
    };
  };
  connect(&view.Structure(), &TEditorStructure::outlineChanged, this,
          whenCurrent([this] { FOutlineBox->SetOutline(FView->Structure().Outline()); }));
  connect(&view.Structure(), &TEditorStructure::refreshed, this,
          whenCurrent([this] { ShowStructureStatus(); }));
  connect(&view, &TScriptView::statusChanged, this,
          whenCurrent([this] { SetScriptStatus(FView->Status()); }));
  connect(&view, &TScriptView::canSaveChanged, this, whenCurrent([this] { UpdateSaveButton(); }));
  connect(&view, &TScriptView::actionDone, this, [this, held](const QString& text) {
    if (held == FView) SetStatusText(text);
  });
  connect(&view, &TScriptView::modifiedChanged, this, [this, held] { ShowModified(*held); });
  connect(&view, &TScriptView::changedOnDisk, this,
          [this, held] { UpdateDefinitionIndex(held->Script()); });
}

void TfrmMain::ShowTab(int index) {
  FView = ViewOfTab(index);
  if (FView == nullptr) {
    ShowNoScript();
    return;
  }
  FEditors->setCurrentWidget(FView->Editor());
  setFocusProxy(FView->Editor());
  // The tree shows which script is in front, without opening anything.
  if (QTreeWidgetItem* node = NodeOf(FView->Script()); node != nullptr) {
    const QSignalBlocker blocker(FTree);
    FTree->setCurrentItem(node);
  }
  ShowStructureOfView();
  SetScriptStatus(FView->Status());
  UpdateSaveButton();
  UpdateTitle();
}

void TfrmMain::ShowNoScript() {
  FView = nullptr;
  {
    // Selecting a script's node opens it again.
    const QSignalBlocker blocker(FTree);
    FTree->setCurrentItem(nullptr);
  }
  FEditors->setCurrentWidget(FEmptyBuff);
  setFocusProxy(FEmptyBuff);
  ShowStructureOfView();
  UpdateSaveButton();
  UpdateTitle();
  SetScriptStatus(QStringLiteral("No active script"));
}

void TfrmMain::UpdateTitle() {
  if (FView == nullptr) {
    setWindowTitle(kTitle);
    return;
  }
  const QString modified = FView->Modified() ? QStringLiteral("*") : QString();
  setWindowTitle(ScriptName(FView->Script()) + modified + QStringLiteral(" \u2014 ") + kTitle);
}

void TfrmMain::ShowModified(TScriptView& view) {
  const int index = TabOf(&view);
  if (index < 0) return;
  const QString name = ScriptName(view.Script());
  FTabs->setTabText(index, view.Modified() ? name + QStringLiteral("*") : name);
  if (QTreeWidgetItem* node = NodeOf(view.Script())) {
    QFont font = node->font(0);
    font.setBold(view.Modified());
    node->setFont(0, font);
  }
  if (&view == FView) {
    UpdateSaveButton();
    UpdateTitle();
  }
}

bool TfrmMain::SaveCurrentScript() {
  return FView != nullptr && FView->Save();
}

bool TfrmMain::CloseTab(int index) {
  TScriptView* view = ViewOfTab(index);
  if (view == nullptr) return false;
  if (view->Modified()) {
    FTabs->setCurrentIndex(index);  // the question is about the script in front
    switch (FPrompts->AskYesNoCancel(this, kSaveQuestion)) {
      case TPromptAnswer::Yes: {
        bool saved = false;
        if (!Guarded([view, &saved] { saved = view->Save(); }) || !saved) return false;
        break;
      }
      case TPromptAnswer::No:
        view->DropEdits();
        break;
      case TPromptAnswer::Cancel:
        return false;
    }
  }
  if (QTreeWidgetItem* node = NodeOf(view->Script())) {
    QFont font = node->font(0);
    font.setBold(false);
    node->setFont(0, font);
  }
  std::unique_ptr<TScriptView> closing = std::move(FViews[static_cast<std::size_t>(index)]);
  FViews.erase(FViews.begin() + index);
  if (FView == closing.get()) FView = nullptr;
  FTabs->removeTab(index);  // shows the next tab, if any
  if (FViews.empty()) ShowNoScript();
  return true;
}

void TfrmMain::CycleTabs(bool backwards) {
  const int count = FTabs->count();
  if (count < 2) return;
  FTabs->setCurrentIndex((FTabs->currentIndex() + (backwards ? count - 1 : 1)) % count);
  Buff()->setFocus(Qt::ShortcutFocusReason);
}

bool TfrmMain::SaveOrDropEveryModifiedScript() {
  std::vector<TScriptView*> modified;
  for (const std::unique_ptr<TScriptView>& view : FViews) {
    if (view->Modified()) modified.push_back(view.get());
  }
  if (modified.empty()) return true;
  QString names;
  for (const TScriptView* view : modified)
    names += QStringLiteral("\n") + DisplayText(ScriptDescription(view->Script()));
  const QString question =
      (modified.size() == 1 ? QStringLiteral("This script has unsaved edits:")
                            : QStringLiteral("These scripts have unsaved edits:")) +
      names + QStringLiteral("\n\nSave them?");
  switch (FPrompts->AskSaveAll(this, question)) {
    case TSaveAllAnswer::SaveAll:
      for (TScriptView* view : modified) {
        FTabs->setCurrentIndex(TabOf(view));
        bool saved = false;
        if (!Guarded([view, &saved] { saved = view->Save(); }) || !saved) return false;
      }
      return true;
    case TSaveAllAnswer::Discard:
      for (TScriptView* view : modified)
        view->DropEdits();
      return true;
    case TSaveAllAnswer::Cancel:
      return false;
  }
  return false;
}

void TfrmMain::CloseEveryTab() {
  const QSignalBlocker blocker(FTabs);
  FView = nullptr;
  while (FTabs->count() > 0)
    FTabs->removeTab(FTabs->count() - 1);
  FViews.clear();
  ShowNoScript();
}

}  // namespace zolt
