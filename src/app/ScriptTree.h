// The tree of the client's scripts: the catalogue as nodes that own their TScriptNodeInfo, with
// their icons and the one look-up from a script to its node, and a selection that asks before
// it moves, so that leaving a modified script can be refused.
#pragma once

#include <QIcon>
#include <QItemSelectionModel>
#include <QTreeWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "scripts/zoltscript_Classes.h"

namespace zolt {

struct TScriptCatalogue;
struct TScriptEntry;

class TScriptTreeItem : public QTreeWidgetItem {
 public:
  TScriptTreeItem(QTreeWidgetItem* parent, const QString& text,
                  std::unique_ptr<TScriptNodeInfo> payload);
  const TScriptNodeInfo* Payload() const { return FPayload.get(); }

 private:
  std::unique_ptr<TScriptNodeInfo> FPayload;
};

// The payload of a script node; nullptr for the root, a group or no node.
const TScriptNodeInfo* PayloadOf(const QTreeWidgetItem* node);

class TScriptTree : public QTreeWidget {
  Q_OBJECT
 public:
  explicit TScriptTree(QWidget* parent = nullptr);

  // Asked before the selection moves to another node (nullptr for none); false keeps it.
  std::function<bool(QTreeWidgetItem* node)> OnChanging;

  // Every node in index order: each node, then its children.
  std::vector<QTreeWidgetItem*> NodesInTreeOrder() const;

  // Whether the node's name is cut by the tree's width; its tooltip then shows it whole.
  bool IsNameCut(const QTreeWidgetItem* node) const;

  // The catalogue's groups and scripts under the root, which is open.
  void BuildCatalogue(const TScriptCatalogue& catalogue);
  // Removes every node without a change of the current node being reported.
  void ClearCatalogue();
  // The node of a script (the last, when it is listed twice); null when not listed.
  QTreeWidgetItem* NodeOf(const TScriptNodeInfo& script) const;
  // Copies of every script node's payload and text, in tree order.
  std::vector<TScriptEntry> ScriptsInTreeOrder() const;
  // Makes the node of the script current (none for null) without opening anything.
  void SelectQuietly(const TScriptNodeInfo* script);
  // A script with unsaved edits has its name in bold.
  void ShowModified(const TScriptNodeInfo& script, bool modified);

 signals:
  // After the current node changed (nullptr: none).
  void currentNodeChanged(QTreeWidgetItem* node);

 protected:
  bool viewportEvent(QEvent* event) override;
  // The window's keys go to the window, before the tree's own moves (Alt+Left is back there,
  // not to the parent node).
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SetNodeImages(QTreeWidgetItem* node, int image, int selectedImage);
  void SetFolderImages(QTreeWidgetItem* node);

  // Node icons by (image, selected image), built once: a tree may hold many thousand nodes.
  std::map<std::pair<int, int>, QIcon> FNodeIcons;
  std::map<std::pair<std::string, std::string>, QTreeWidgetItem*> FNodesOfScripts;
};

}  // namespace zolt
