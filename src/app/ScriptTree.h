// The tree of the client's scripts: nodes that own their TScriptNodeInfo, and a selection
// that asks before it moves, so that leaving a modified script can be refused.
#pragma once

#include <QItemSelectionModel>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "scripts/zoltscript_Classes.h"

namespace zolt {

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

 signals:
  // After the current node changed (nullptr: none).
  void currentNodeChanged(QTreeWidgetItem* node);

 protected:
  bool viewportEvent(QEvent* event) override;
  // The window's keys go to the window, before the tree's own moves (Alt+Left is back there,
  // not to the parent node).
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace zolt
