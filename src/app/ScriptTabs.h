// The open scripts of the main window: a tab and an editor for each, one TScriptView each, the
// tab bar's keys and mouse, the questions before a script with unsaved edits closes, and the
// marks of unsaved edits on the tabs, the tree and the title. Without a script an empty
// read-only editor stands in. The recovery copies of every script go through one writer here.
#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QStackedWidget;
class QTabBar;
class QWidget;

namespace zolt {

class IUserPrompts;
class TDdeClientConv;
class TRecoveryWriter;
class TScriptTree;
class TScriptView;
class TSynEdit;
class TSynIrc;
class TScriptNodeInfo;

class TScriptTabs : public QObject {
  Q_OBJECT
 public:
  // What the tabs use of the window; everything must outlive them.
  struct TContext {
    IUserPrompts& Prompts;
    QWidget& DialogParent;
    TScriptTree& Tree;
    TDdeClientConv& Conversation;
    const std::string& DdeService;
    TSynIrc& Highlighter;
  };

  explicit TScriptTabs(const TContext& context);
  ~TScriptTabs() override;
  TScriptTabs(const TScriptTabs&) = delete;
  TScriptTabs& operator=(const TScriptTabs&) = delete;

  // The widgets, for the window to lay out.
  QTabBar* Bar() const { return FTabs; }
  QStackedWidget* Editors() const { return FEditors; }
  // The editor of the current tab; without one, the empty read-only editor.
  TSynEdit* Editor() const;
  TSynEdit* EmptyEditor() const { return FEmptyBuff; }
  // The script of the current tab; null for none.
  TScriptView* CurrentView() const { return FView; }
  // The script of a tab, in the order of the tabs.
  TScriptView* ViewOfTab(int index) const;
  const std::vector<std::unique_ptr<TScriptView>>& Views() const { return FViews; }
  // The open view of a script; null when it is not open.
  TScriptView* ViewOf(const TScriptNodeInfo& script) const;
  int TabOf(const TScriptView* view) const;

  // Opens the script in a tab of its own, or shows its tab; null when it cannot be read (the
  // error is shown).
  TScriptView* OpenScript(const TScriptNodeInfo& script);
  // Asks "The source has been modified, save?" for a script with unsaved edits; false when
  // it stays open.
  bool CloseTab(int index);
  void CycleTabs(bool backwards);
  // Asks once for every script with unsaved edits, naming them: save all, discard or cancel.
  // False when the user cancels or a save does not happen.
  bool SaveOrDropEveryModifiedScript();
  // Closes every tab without a question.
  void CloseEveryTab();
  // No script in front: the empty editor, no node selected.
  void ShowNoScript();
  // False when nothing was saved: no script, or the user kept the edits unsaved because
  // someone else changed the script on disk.
  bool SaveCurrentScript();

  // How long after the last change a recovery copy of unsaved edits is written, and how long
  // at most while typing goes on.
  void SetRecoveryDelays(std::chrono::milliseconds idle, std::chrono::milliseconds longest);

 signals:
  // A view is made, before it loads: the window wires its editor.
  void viewCreated(TScriptView* view);
  // Another script is in front; null for none.
  void currentChanged(TScriptView* view);
  // The script in front gained or lost its unsaved edits.
  void currentModifiedChanged();
  void titleChanged(const QString& title);
  // A recovery copy could not be written.
  void actionDone(const QString& text);

 private:
  void CreateTabBar();
  void CreateRecovery();
  void ShowTab(int index);
  // The tab's text, the tree's node and the title show whether the script has unsaved edits.
  void ShowModified(TScriptView& view);
  void UpdateTitle();
  // What the tab, the title and the tree call a script.
  QString ScriptName(const TScriptNodeInfo& script) const;
  bool Guarded(const std::function<void()>& operation);

  TContext FContext;
  QTabBar* FTabs = nullptr;
  QStackedWidget* FEditors = nullptr;
  TSynEdit* FEmptyBuff = nullptr;                    // shown while no script is open
  std::vector<std::unique_ptr<TScriptView>> FViews;  // in the order of their tabs
  TScriptView* FView = nullptr;                      // the current tab's
  std::unique_ptr<TRecoveryWriter> FRecovery;
  std::chrono::milliseconds FRecoveryIdle{2000};
  std::chrono::milliseconds FRecoveryLongest{10000};
};

}  // namespace zolt
