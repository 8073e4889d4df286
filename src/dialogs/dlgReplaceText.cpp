#include "dlgReplaceText.h"

#include <QComboBox>
#include <QLabel>

namespace zolt {

TTextReplaceDialog::TTextReplaceDialog(QWidget* parent) : TTextSearchDialog(parent) {
  constexpr int kRowHeight = 30;
  setWindowTitle(QStringLiteral("Replace text"));
  setFixedSize(width(), 210);
  MoveLowerRowsDown(kRowHeight);

  Label2 = new QLabel(QStringLiteral("&Replace with:"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(Label1->geometry().translated(0, kRowHeight));
  cbReplaceText = new QComboBox(this);
  cbReplaceText->setObjectName(QStringLiteral("cbReplaceText"));
  cbReplaceText->setGeometry(cbSearchText->geometry().translated(0, kRowHeight));
  cbReplaceText->setEditable(true);
  cbReplaceText->setInsertPolicy(QComboBox::NoInsert);
  Label2->setBuddy(cbReplaceText);
  setTabOrder(cbSearchText, cbReplaceText);
}

QString TTextReplaceDialog::ReplaceWith() const {
  return cbReplaceText->currentText();
}

void TTextReplaceDialog::SetReplaceWith(const QString& value) {
  cbReplaceText->setEditText(value);
}

QString TTextReplaceDialog::ReplaceWithHistory() const {
  return HistoryOf(*cbReplaceText);
}

void TTextReplaceDialog::SetReplaceWithHistory(const QString& value) {
  SetHistory(*cbReplaceText, value);
}

void TTextReplaceDialog::FormCloseQuery() {
  TTextSearchDialog::FormCloseQuery();
  PutTextAtTopOfHistory(*cbReplaceText);
}

}  // namespace zolt
