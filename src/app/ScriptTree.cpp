#include "ScriptTree.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>
#include <algorithm>

#include "WindowKeys.h"
#include "editor/SynEditKeys.h"

namespace zolt {
namespace {

constexpr int kScriptItemType = QTreeWidgetItem::UserType + 1;

// Routes every change of the current node through TScriptTree::OnChanging, and keeps the
// selection on the current node so that a refused move selects nothing else either.
class TGuardedSelectionModel : public QItemSelectionModel {
 public:
  TGuardedSelectionModel(QAbstractItemModel* model, TScriptTree* tree)
      : QItemSelectionModel(model, tree), FTree(tree) {}

  void setCurrentIndex(const QModelIndex& index, SelectionFlags command) override {
    if (index != currentIndex() && FTree->OnChanging &&
        !FTree->OnChanging(FTree->itemFromIndex(index))) {
      return;
    }
    FApproved = index;
    QItemSelectionModel::setCurrentIndex(index, command);
  }

  void select(const QItemSelection& selection, SelectionFlags command) override {
    if (command & (Select | Toggle)) {
      for (const QModelIndex& index : selection.indexes()) {
        if (index != currentIndex() && index != FApproved) return;
      }
    }
    QItemSelectionModel::select(selection, command);
  }

 private:
  TScriptTree* FTree;
  QPersistentModelIndex FApproved;
};

void AppendSubtree(QTreeWidgetItem* node, std::vector<QTreeWidgetItem*>& nodes) {
  nodes.push_back(node);
  for (int i = 0; i < node->childCount(); ++i)
    AppendSubtree(node->child(i), nodes);
}

}  // namespace

TScriptTreeItem::TScriptTreeItem(QTreeWidgetItem* parent, const QString& text,
                                 std::unique_ptr<TScriptNodeInfo> payload)
    : QTreeWidgetItem(parent, QStringList(text), kScriptItemType), FPayload(std::move(payload)) {}

const TScriptNodeInfo* PayloadOf(const QTreeWidgetItem* node) {
  if (node == nullptr || node->type() != kScriptItemType) return nullptr;
  return static_cast<const TScriptTreeItem*>(node)->Payload();
}

TScriptTree::TScriptTree(QWidget* parent) : QTreeWidget(parent) {
  // QTreeWidget's own change signals stay with the model it made, so report from ours.
  QItemSelectionModel* standard = selectionModel();
  auto* guarded = new TGuardedSelectionModel(model(), this);
  setSelectionModel(guarded);
  delete standard;
  connect(guarded, &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { emit currentNodeChanged(itemFromIndex(current)); });
  setHeaderHidden(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
}

bool TScriptTree::IsNameCut(const QTreeWidgetItem* node) const {
  const QModelIndex index = indexFromItem(node);
  const QRect shown = visualRect(index);
  const int visibleRight = std::min(shown.right(), viewport()->width() - 1);
  return shown.left() + sizeHintForIndex(index).width() - 1 > visibleRight;
}

void TScriptTree::keyPressEvent(QKeyEvent* event) {
  if (WindowCommandFor(LatinKeyOf(*event), event->modifiers(), TKeyPlace::Window)) {
    event->ignore();
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

bool TScriptTree::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QTreeWidget::viewportEvent(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const QTreeWidgetItem* node = itemAt(help->pos());
  if (node != nullptr && IsNameCut(node)) {
    QToolTip::showText(help->globalPos(), node->text(0), viewport(), visualItemRect(node));
  } else {
    QToolTip::hideText();
  }
  return true;
}

std::vector<QTreeWidgetItem*> TScriptTree::NodesInTreeOrder() const {
  std::vector<QTreeWidgetItem*> nodes;
  for (int i = 0; i < topLevelItemCount(); ++i)
    AppendSubtree(topLevelItem(i), nodes);
  return nodes;
}

}  // namespace zolt
