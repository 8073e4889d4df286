#include "OutlineBox.h"

#include <QAbstractListModel>
#include <QListView>

#include "platform/TextCodec.h"

namespace zolt {

// The outline as a list model, so that thousands of definitions cost no item objects: the box
// asks only for the rows it shows.
class TOutlineModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  const TOutline& Outline() const { return FOutline; }
  void SetOutline(const TOutline& outline, TTextEncoding encoding) {
    beginResetModel();
    FOutline = outline;
    FEncoding = encoding;
    endResetModel();
  }

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : FOutline.Size();
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= FOutline.Size()) return {};
    if (role == Qt::DisplayRole) return DecodeText(FOutline.Name(index.row()), FEncoding);
    if (role == Qt::ToolTipRole)
      return QStringLiteral("Line %1").arg(FOutline.Entry(index.row()).Line);
    return {};
  }

 private:
  TOutline FOutline;
  TTextEncoding FEncoding = TTextEncoding::Ansi;  // the names' bytes are the script's
};

TOutlineBox::TOutlineBox(QWidget* parent) : QComboBox(parent), FModel(new TOutlineModel(this)) {
  setObjectName(QStringLiteral("cbOutline"));
  setToolTip(QStringLiteral("Definitions in this script (Ctrl+Shift+O)"));
  setModel(FModel);
  // Measuring every name for the box's width would read the whole outline at each refresh.
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(24);
  setMaxVisibleItems(20);
  auto* list = new QListView(this);
  list->setUniformItemSizes(true);
  setView(list);
  connect(this, &QComboBox::activated, this, [this](int index) {
    if (index >= 0 && index < FModel->Outline().Size())
      emit definitionChosen(FModel->Outline().Entry(index).Line);
  });
  ShowPlaceholder();
}

void TOutlineBox::SetOutline(const TOutline& outline, TTextEncoding encoding) {
  FModel->SetOutline(outline, encoding);
  ShowPlaceholder();
  ShowEntryAt(FLine);
}

void TOutlineBox::ShowEntryAt(int line) {
  FLine = line;
  const int index = FModel->Outline().EntryAt(line);
  if (index != currentIndex()) setCurrentIndex(index);
}

void TOutlineBox::ShowPlaceholder() {
  setPlaceholderText(FModel->Outline().Empty() ? QStringLiteral("(no definitions)")
                                               : QStringLiteral("(between definitions)"));
}

}  // namespace zolt
