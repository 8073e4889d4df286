// Warning marks on the nodes of the script tree: a small badge over the node's picture, and the
// warning as the node's tool tip.
#pragma once

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

namespace zolt {

// An empty warning takes the mark away.
void SetWarningMark(QTreeWidgetItem* node, const QString& warning);
QString WarningMarkOf(const QTreeWidgetItem* node);

// Lets the tree paint the badges; once per tree.
void ShowWarningMarks(QTreeWidget* tree);

}  // namespace zolt
