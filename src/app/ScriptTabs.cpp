/*
 * Keeps one TScriptView per tab in FViews, and keeps each view's position in FViews equal to its
 * tab's index. The bar cannot be reordered, and each insertion or removal updates FViews before
 * the bar, because the bar's currentChanged signal calls ShowTab with an index into FViews. FView
 * is the view in front; it drives the title, the tree's selection and currentChanged. With no tab,
 * the read-only FEmptyBuff is shown. All views share one recovery writer, whose errors come back
 * as actionDone.
 */
#include "ScriptTabs.h"

#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidgetItem>
#include <algorithm>

#include "ScriptTree.h"
#include "ScriptView.h"
#include "UserPrompts.h"
#include "editor/SynEdit.h"
#include "platform/AnsiCodec.h"
#include "scripts/RecoveryStore.h"
#include "scripts/ScriptCatalogue.h"

namespace zolt {
namespace {

const QString kSaveQuestion = QStringLiteral("The source has been modified, save?");
const QString kTitle = QStringLiteral("Zolt Script Editor");

// A middle click on a tab closes it, as in every tabbed program.
class TMiddleClickCloses : public QObject {
 public:
  // The filter is a child of the tab bar, so it is deleted along with the bar.
  TMiddleClickCloses(QTabBar* tabs, std::function<void(int)> close)
      : QObject(tabs), FTabs(tabs), FClose(std::move(close)) {
    tabs->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    // Only the release of the middle button over a tab is consumed. Every other event, including a
    // middle click beside the tabs, goes on to the bar.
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

TScriptTabs::TScriptTabs(const TContext& context) : FContext(context) {
  CreateTabBar();
  CreateRecovery();
}

TScriptTabs::~TScriptTabs() {
  // The views go before what they use; their tabs and editors go with the window.
  FView = nullptr;
  // The views go before the recovery writer because each one was given a reference to it when it
  // was opened.
  FViews.clear();
  FRecovery.reset();  // finishes the copies asked for
  // The editor paints with the highlighter: let it go before the highlighter does.
  FEmptyBuff->SetHighlighter(nullptr);
}

bool TScriptTabs::Guarded(const std::function<void()>& operation) {
  return RunGuarded(FContext.Prompts, &FContext.DialogParent, operation);
}

TSynEdit* TScriptTabs::Editor() const {
  return FView != nullptr ? FView->Editor() : FEmptyBuff;
}

TScriptView* TScriptTabs::ViewOfTab(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= FViews.size()) return nullptr;
  return FViews[static_cast<std::size_t>(index)].get();
}

TScriptView* TScriptTabs::ViewOf(const TScriptNodeInfo& script) const {
  const auto open = std::find_if(FViews.begin(), FViews.end(),
                                 [&](const auto& view) { return view->Script() == script; });
  return open == FViews.end() ? nullptr : open->get();
}

void TScriptTabs::CreateRecovery() {
  // Errors arrive on the writer's thread; the status bar shows them without stopping the typing.
  FRecovery = std::make_unique<TRecoveryWriter>(
      TRecoveryStore(DefaultRecoveryFolder()), [this](const std::string& error) {
        // The text is converted on the writer's thread and copied into the queued call, which then
        // emits actionDone on this object's thread.
        const QString text = DisplayText(error);
        QMetaObject::invokeMethod(
            this, [this, text] { emit actionDone(text); }, Qt::QueuedConnection);
      });
}

void TScriptTabs::SetRecoveryDelays(std::chrono::milliseconds idle,
                                    std::chrono::milliseconds longest) {
  FRecoveryIdle = idle;
  FRecoveryLongest = longest;
  // Open views get the new delays now; views opened later take the stored ones in OpenScript.
  for (const std::unique_ptr<TScriptView>& view : FViews)
    view->SetRecoveryDelays(idle, longest);
}

void TScriptTabs::CreateTabBar() {
  FTabs = new QTabBar;
  FTabs->setObjectName(QStringLiteral("tabScripts"));
  FTabs->setTabsClosable(true);
  // Tabs stay in place so that a tab's index is also its view's position in FViews.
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
  // The empty editor is the stack's first page and is read-only. It stands in whenever no tab is
  // current.
  FEmptyBuff = new TSynEdit(FEditors);
  FEmptyBuff->SetReadOnly(true);
  FEditors->addWidget(FEmptyBuff);
}

int TScriptTabs::TabOf(const TScriptView* view) const {
  const auto found = std::find_if(FViews.begin(), FViews.end(),
                                  [view](const auto& held) { return held.get() == view; });
  return found == FViews.end() ? -1 : static_cast<int>(found - FViews.begin());
}

QString TScriptTabs::ScriptName(const TScriptNodeInfo& script) const {
  // Uses the tree's text for the script's node when the script is listed, and otherwise the
  // script's file name.
  if (const QTreeWidgetItem* node = FContext.Tree.NodeOf(script)) return node->text(0);
  return DisplayText(script.ScriptFile);
}

TScriptView* TScriptTabs::OpenScript(const TScriptNodeInfo& script) {
  if (TScriptView* open = ViewOf(script)) {
    // Changing the current index makes the bar call ShowTab, which brings the open view to the
    // front.
    FTabs->setCurrentIndex(TabOf(open));
    return open;
  }
  const TScriptView::TContext context{FContext.Prompts,    FContext.DialogParent,
                                      *FRecovery,          FContext.Conversation,
                                      FContext.DdeService, FContext.Highlighter};
  auto view = std::make_unique<TScriptView>(script, context, FEditors);
  view->SetRecoveryDelays(FRecoveryIdle, FRecoveryLongest);
  TScriptView* held = view.get();
  connect(held, &TScriptView::modifiedChanged, this, [this, held] { ShowModified(*held); });
  emit viewCreated(held);
  FEditors->addWidget(held->Editor());
  // Shown before it loads, so that the question about recovered edits has its script in view.
  FViews.push_back(std::move(view));
  // The view is already in FViews before its tab exists. Adding the first tab makes it current at
  // once, and the ShowTab that follows looks up its view by index.
  const int index = FTabs->addTab(ScriptName(script));
  FTabs->setTabToolTip(index, DisplayText(ScriptDescription(script)));
  FTabs->setCurrentIndex(index);
  if (!Guarded([held] { held->Load(); })) {
    // Nothing of another script may stand in a tab of this one.
    FViews.erase(FViews.begin() + TabOf(held));
    FTabs->removeTab(index);
    return nullptr;
  }
  ShowModified(*held);
  // Shown again after loading, so the title and the tree reflect the loaded script.
  ShowTab(FTabs->currentIndex());
  return held;
}

void TScriptTabs::ShowTab(int index) {
  FView = ViewOfTab(index);
  if (FView == nullptr) {
    ShowNoScript();
    return;
  }
  FEditors->setCurrentWidget(FView->Editor());
  // The tree shows which script is in front, without opening anything.
  FContext.Tree.SelectQuietly(&FView->Script());
  UpdateTitle();
  emit currentChanged(FView);
}

void TScriptTabs::ShowNoScript() {
  FView = nullptr;
  // Selecting a script's node opens it again.
  FContext.Tree.SelectQuietly(nullptr);
  FEditors->setCurrentWidget(FEmptyBuff);
  UpdateTitle();
  emit currentChanged(nullptr);
}

void TScriptTabs::UpdateTitle() {
  if (FView == nullptr) {
    emit titleChanged(kTitle);
    return;
  }
  // A modified script named greet gives the title "greet*", a dash, then the fixed title. Without
  // a script, only the fixed title is shown.
  const QString modified = FView->Modified() ? QStringLiteral("*") : QString();
  emit titleChanged(ScriptName(FView->Script()) + modified + QStringLiteral(" \u2014 ") + kTitle);
}

void TScriptTabs::ShowModified(TScriptView& view) {
  const int index = TabOf(&view);
  // A view that is not in the tabs has no tab text to change.
  if (index < 0) return;
  const QString name = ScriptName(view.Script());
  FTabs->setTabText(index, view.Modified() ? name + QStringLiteral("*") : name);
  FContext.Tree.ShowModified(view.Script(), view.Modified());
  if (&view == FView) {
    UpdateTitle();
    emit currentModifiedChanged();
  }
}

bool TScriptTabs::SaveCurrentScript() {
  return FView != nullptr && FView->Save();
}

bool TScriptTabs::CloseTab(int index) {
  TScriptView* view = ViewOfTab(index);
  if (view == nullptr) return false;
  if (view->Modified()) {
    FTabs->setCurrentIndex(index);  // the question is about the script in front
    switch (FContext.Prompts.AskYesNoCancel(&FContext.DialogParent, kSaveQuestion)) {
      case TPromptAnswer::Yes: {
        bool saved = false;
        // A save that fails or does not happen keeps the tab open and returns false.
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
  FContext.Tree.ShowModified(view->Script(), false);
  // The view is moved out first, so it lives until the end of this function while FViews and the
  // bar are brought back into step.
  std::unique_ptr<TScriptView> closing = std::move(FViews[static_cast<std::size_t>(index)]);
  FViews.erase(FViews.begin() + index);
  if (FView == closing.get()) FView = nullptr;
  FTabs->removeTab(index);  // shows the next tab, if any
  // The empty state is set explicitly once the last tab is gone.
  if (FViews.empty()) ShowNoScript();
  return true;
}

void TScriptTabs::CycleTabs(bool backwards) {
  const int count = FTabs->count();
  if (count < 2) return;
  // Adding count - 1 steps back without a negative remainder. With 3 tabs, stepping back from 0
  // gives 2, and stepping forward from 2 gives 0.
  FTabs->setCurrentIndex((FTabs->currentIndex() + (backwards ? count - 1 : 1)) % count);
  Editor()->setFocus(Qt::ShortcutFocusReason);
}

bool TScriptTabs::SaveOrDropEveryModifiedScript() {
  // The modified views are gathered first, so the question lists all of them and the answer
  // applies to exactly that set.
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
  switch (FContext.Prompts.AskSaveAll(&FContext.DialogParent, question)) {
    case TSaveAllAnswer::SaveAll:
      for (TScriptView* view : modified) {
        // Each script comes to the front before its save. The first failure stops the loop,
        // leaving earlier scripts saved and later ones unsaved.
        FTabs->setCurrentIndex(TabOf(view));
        bool saved = false;
        if (!Guarded([view, &saved] { saved = view->Save(); }) || !saved) return false;
      }
      return true;
    case TSaveAllAnswer::Discard:
      // Discard drops the edits of every listed script but leaves their tabs open.
      for (TScriptView* view : modified)
        view->DropEdits();
      return true;
    case TSaveAllAnswer::Cancel:
      return false;
  }
  // Any other answer is treated as cancel.
  return false;
}

void TScriptTabs::CloseEveryTab() {
  // With the bar's signals blocked, removing tabs calls no ShowTab on views that are about to go.
  // A single ShowNoScript sets the empty state at the end.
  const QSignalBlocker blocker(FTabs);
  FView = nullptr;
  while (FTabs->count() > 0)
    FTabs->removeTab(FTabs->count() - 1);
  FViews.clear();
  ShowNoScript();
}

}  // namespace zolt
