/*
 * A node's warning lives in its item data under a private role, and SetWarningMark writes it
 * together with the tool tip. The delegate installed by ShowWarningMarks reads that role on each
 * paint and draws the badge only when it is non-empty.
 */
#include "TreeWarningMarks.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace zolt {
namespace {

constexpr int kWarningRole = Qt::UserRole + 0x5A;

// Paints the node as usual, then a warning triangle over the lower right corner of its picture.
class TWarningMarkDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    // A node without a warning costs one lookup and looks exactly as the base delegate paints it.
    if (index.data(kWarningRole).toString().isEmpty()) return;
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QWidget* widget = item.widget;
    const QStyle* style = widget ? widget->style() : nullptr;
    if (style == nullptr) return;
    const QRect picture = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &item, widget);
    // The badge is five eighths of the picture's height, at least 8 px. A 16 px picture spanning x
    // 0 to 15 gets a 10 px badge from x 6 to 15, flush with its lower right corner.
    const int size = std::max(8, picture.height() * 5 / 8);
    const QRectF badge(picture.right() + 1 - size, picture.bottom() + 1 - size, size, size);
    QPainterPath triangle;
    triangle.moveTo(badge.center().x(), badge.top());
    triangle.lineTo(badge.right(), badge.bottom());
    triangle.lineTo(badge.left(), badge.bottom());
    triangle.closeSubpath();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(QColor(0x80, 0x40, 0x00), 1));
    painter->setBrush(QColor(0xFF, 0xC0, 0x00));
    painter->drawPath(triangle);
    painter->setPen(QPen(Qt::black, 1.5));
    const qreal x = badge.center().x();
    painter->drawLine(QPointF(x, badge.top() + size * 0.35),
                      QPointF(x, badge.bottom() - size * 0.35));
    painter->drawPoint(QPointF(x, badge.bottom() - size * 0.18));
    painter->restore();
  }
};

}  // namespace

void SetWarningMark(QTreeWidgetItem* node, const QString& warning) {
  // An unchanged warning returns early, so the item is not marked changed and repainted for
  // nothing.
  if (WarningMarkOf(node) == warning) return;
  // An empty warning stores an invalid variant, which WarningMarkOf reads back as an empty string;
  // the tool tip is cleared the same way.
  node->setData(0, kWarningRole, warning.isEmpty() ? QVariant() : QVariant(warning));
  node->setToolTip(0, warning);
}

QString WarningMarkOf(const QTreeWidgetItem* node) {
  return node->data(0, kWarningRole).toString();
}

void ShowWarningMarks(QTreeWidget* tree) {
  // The delegate is parented to the tree and is freed with it.
  tree->setItemDelegate(new TWarningMarkDelegate(tree));
}

}  // namespace zolt
