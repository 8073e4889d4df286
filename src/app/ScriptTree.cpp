/*
 * Shows the script catalogue as a tree of folder nodes and script nodes, where each script node
 * carries its TScriptNodeInfo. A map from file and section to node supports lookups by script. A
 * replacement selection model sends each change of the current node through OnChanging first, and
 * reports accepted changes as currentNodeChanged. SelectQuietly and ClearCatalogue change the tree
 * with its signals blocked, so the program's own changes are not reported as the user's.
 */
#include "ScriptTree.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>
#include <algorithm>

#include "Glyphs.h"
#include "WindowKeys.h"
#include "editor/SynEditKeys.h"
#include "platform/AnsiCodec.h"
#include "scripts/ScriptCatalogue.h"

namespace zolt {
namespace {

// Only TScriptTreeItem uses this type, which is what lets PayloadOf cast a node after checking it.
constexpr int kScriptItemType = QTreeWidgetItem::UserType + 1;

// Routes every change of the current node through TScriptTree::OnChanging, and keeps the
// selection on the current node so that a refused move selects nothing else either.
class TGuardedSelectionModel : public QItemSelectionModel {
 public:
  TGuardedSelectionModel(QAbstractItemModel* model, TScriptTree* tree)
      : QItemSelectionModel(model, tree), FTree(tree) {}

  void setCurrentIndex(const QModelIndex& index, SelectionFlags command) override {
    // Moving to another node asks OnChanging first, passing null for an invalid index. A refusal
    // leaves both the current node and the selection as they were.
    if (index != currentIndex() && FTree->OnChanging &&
        !FTree->OnChanging(FTree->itemFromIndex(index))) {
      return;
    }
    // Remembered so that select lets through the selection for this approved node.
    FApproved = index;
    QItemSelectionModel::setCurrentIndex(index, command);
  }

  void select(const QItemSelection& selection, SelectionFlags command) override {
    if (command & (Select | Toggle)) {
      for (const QModelIndex& index : selection.indexes()) {
        // A single index that is neither the current node nor the approved one rejects the whole
        // selection. Commands without Select or Toggle pass unchecked.
        if (index != currentIndex() && index != FApproved) return;
      }
    }
    QItemSelectionModel::select(selection, command);
  }

 private:
  TScriptTree* FTree;
  QPersistentModelIndex FApproved;
};

// Depth first: a node comes before its children, as the tree lists them from top to bottom.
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
  // setSelectionModel does not delete the model it replaces, so the old one is deleted here.
  delete standard;
  connect(guarded, &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { emit currentNodeChanged(itemFromIndex(current)); });
  setHeaderHidden(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
}

bool TScriptTree::IsNameCut(const QTreeWidgetItem* node) const {
  const QModelIndex index = indexFromItem(node);
  const QRect shown = visualRect(index);
  // The visible right edge is the item's rect clipped to the viewport. For example, a name
  // starting at 20 with a width of 150 ends at 169, which is past 119 in a 120-wide viewport, so
  // the name is cut.
  const int visibleRight = std::min(shown.right(), viewport()->width() - 1);
  return shown.left() + sizeHintForIndex(index).width() - 1 > visibleRight;
}

void TScriptTree::keyPressEvent(QKeyEvent* event) {
  // Keys the window handles are ignored here, so they reach the window instead of moving the
  // selection in the tree.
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
  // A tooltip shows the full name only when it is cut; the event counts as handled either way.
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

void TScriptTree::SetNodeImages(QTreeWidgetItem* node, int image, int selectedImage) {
  // An icon is built once per pair of images and shared by every node that uses that pair.
  auto [icon, added] = FNodeIcons.try_emplace({image, selectedImage});
  if (added) {
    icon->second.addPixmap(TreeImage(image).pixmap(16, 16), QIcon::Normal);
    icon->second.addPixmap(TreeImage(selectedImage).pixmap(16, 16), QIcon::Selected);
  }
  node->setIcon(0, icon->second);
}

void TScriptTree::SetFolderImages(QTreeWidgetItem* node) {
  SetNodeImages(node, 0, 1);
}

void TScriptTree::BuildCatalogue(const TScriptCatalogue& catalogue) {
  auto* root = new QTreeWidgetItem(this, QStringList(QString::fromLatin1(kRootNodeText.data())));
  SetFolderImages(root);
  for (const TScriptGroup& group : catalogue.Groups) {
    auto* groupNode = new QTreeWidgetItem(root, QStringList(QString::fromStdString(group.Text)));
    SetFolderImages(groupNode);
    // Scripts in the group named Remote get image 3 and all others get image 2, the same image
    // whether selected or not.
    const int image = group.Text == "Remote" ? 3 : 2;
    for (const TScriptEntry& script : group.Scripts) {
      auto* node = new TScriptTreeItem(groupNode, AnsiToUnicode(script.Text),
                                       std::make_unique<TScriptNodeInfo>(script.Info));
      SetNodeImages(node, image, image);
      // Keyed by file and section; a later script with the same key replaces the earlier one in
      // the map.
      FNodesOfScripts[{script.Info.ScriptFile, script.Info.SectionName}] = node;
    }
  }
  root->setExpanded(true);
}

void TScriptTree::ClearCatalogue() {
  // Signals are blocked so that removing the nodes does not report a change of the current node.
  // The map is emptied so that NodeOf cannot return a deleted node.
  const QSignalBlocker blocker(this);
  FNodesOfScripts.clear();
  clear();
}

QTreeWidgetItem* TScriptTree::NodeOf(const TScriptNodeInfo& script) const {
  const auto found = FNodesOfScripts.find({script.ScriptFile, script.SectionName});
  return found == FNodesOfScripts.end() ? nullptr : found->second;
}

std::vector<TScriptEntry> TScriptTree::ScriptsInTreeOrder() const {
  std::vector<TScriptEntry> scripts;
  for (const QTreeWidgetItem* node : NodesInTreeOrder()) {
    if (const TScriptNodeInfo* info = PayloadOf(node))
      scripts.push_back({UnicodeToAnsi(node->text(0)).value_or(std::string()), *info});
  }
  return scripts;
}

void TScriptTree::SelectQuietly(const TScriptNodeInfo* script) {
  QTreeWidgetItem* node = script != nullptr ? NodeOf(*script) : nullptr;
  // A null script clears the selection.
  if (script != nullptr && node == nullptr) return;  // not listed: the selection stays
  const QSignalBlocker blocker(this);
  setCurrentItem(node);
}

void TScriptTree::ShowModified(const TScriptNodeInfo& script, bool modified) {
  if (QTreeWidgetItem* node = NodeOf(script)) {
    QFont font = node->font(0);
    font.setBold(modified);
    node->setFont(0, font);
  }
}

}  // namespace zolt
