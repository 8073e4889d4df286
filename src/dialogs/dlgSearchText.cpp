#include "dlgSearchText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

namespace zolt {
namespace {

constexpr int kHistoryLength = 10;

template <typename Widget>
Widget* Place(Widget* widget, const char* name, int left, int top, int width, int height) {
  widget->setObjectName(QLatin1String(name));
  widget->setGeometry(left, top, width, height);
  return widget;
}

}  // namespace

TTextSearchDialog::TTextSearchDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Search Text"));
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(332, 180);

  Label1 = Place(new QLabel(QStringLiteral("&Search for:"), this), "Label1", 8, 12, 88, 13);
  cbSearchText = Place(new QComboBox(this), "cbSearchText", 96, 8, 228, 21);
  cbSearchText->setEditable(true);
  cbSearchText->setInsertPolicy(QComboBox::NoInsert);  // the history is kept on OK only
  Label1->setBuddy(cbSearchText);

  gbSearchOptions =
      Place(new QGroupBox(QStringLiteral("Options"), this), "gbSearchOptions", 8, 40, 154, 127);
  const auto option = [this](const char* name, const QString& caption, int top) {
    return Place(new QCheckBox(caption, gbSearchOptions), name, 8, top, 140, 17);
  };
  cbSearchCaseSensitive = option("cbSearchCaseSensitive", QStringLiteral("C&ase sensitivity"), 20);
  cbSearchWholeWords = option("cbSearchWholeWords", QStringLiteral("&Whole words only"), 44);
  cbSearchFromCursor = option("cbSearchFromCursor", QStringLiteral("Search from &caret"), 68);
  cbSearchSelectedOnly = option("cbSearchSelectedOnly", QStringLiteral("&Selected text only"), 92);

  rgSearchDirection = Place(new QGroupBox(QStringLiteral("Direction"), this), "rgSearchDirection",
                            170, 40, 154, 65);
  FDirectionItems = new QButtonGroup(this);
  const QStringList directions = {QStringLiteral("&Forward"), QStringLiteral("&Backward")};
  for (int index = 0; index < directions.size(); ++index) {
    auto* item = new QRadioButton(directions[index], rgSearchDirection);
    item->setGeometry(8, 20 + 20 * index, 140, 17);
    FDirectionItems->addButton(item, index);
  }
  FDirectionItems->button(0)->setChecked(true);

  btnOK = Place(new QPushButton(QStringLiteral("OK"), this), "btnOK", 170, 144, 75, 23);
  btnOK->setDefault(true);
  btnCancel = Place(new QPushButton(QStringLiteral("Cancel"), this), "btnCancel", 249, 144, 75, 23);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TTextSearchDialog::Backward() const {
  return FDirectionItems->checkedId() == 1;
}

void TTextSearchDialog::SetBackward(bool value) {
  FDirectionItems->button(value ? 1 : 0)->setChecked(true);
}

bool TTextSearchDialog::CaseSensitivity() const {
  return cbSearchCaseSensitive->isChecked();
}

void TTextSearchDialog::SetCaseSensitivity(bool value) {
  cbSearchCaseSensitive->setChecked(value);
}

bool TTextSearchDialog::WholeWordsOnly() const {
  return cbSearchWholeWords->isChecked();
}

void TTextSearchDialog::SetWholeWordsOnly(bool value) {
  cbSearchWholeWords->setChecked(value);
}

bool TTextSearchDialog::FromCaret() const {
  return cbSearchFromCursor->isChecked();
}

void TTextSearchDialog::SetFromCaret(bool value) {
  cbSearchFromCursor->setChecked(value);
}

bool TTextSearchDialog::SelectedTextOnly() const {
  return cbSearchSelectedOnly->isChecked();
}

void TTextSearchDialog::SetSelectedTextOnly(bool value) {
  cbSearchSelectedOnly->setChecked(value);
}

QString TTextSearchDialog::SearchFor() const {
  return cbSearchText->currentText();
}

void TTextSearchDialog::SetSearchFor(const QString& value) {
  cbSearchText->setEditText(value);
}

QString TTextSearchDialog::SearchForHistory() const {
  return HistoryOf(*cbSearchText);
}

void TTextSearchDialog::SetSearchForHistory(const QString& value) {
  SetHistory(*cbSearchText, value);
}

void TTextSearchDialog::done(int result) {
  if (result == QDialog::Accepted) FormCloseQuery();
  QDialog::done(result);
}

void TTextSearchDialog::FormCloseQuery() {
  PutTextAtTopOfHistory(*cbSearchText);
}

void TTextSearchDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Typing replaces the last search text, as in any dialog that opens on a filled edit box.
  cbSearchText->setFocus();
  cbSearchText->lineEdit()->selectAll();
}

void TTextSearchDialog::MoveLowerRowsDown(int pixels) {
  for (QWidget* widget :
       {static_cast<QWidget*>(gbSearchOptions), static_cast<QWidget*>(rgSearchDirection),
        static_cast<QWidget*>(btnOK), static_cast<QWidget*>(btnCancel)}) {
    widget->move(widget->pos() + QPoint(0, pixels));
  }
}

QString HistoryOf(const QComboBox& box) {
  QStringList items;
  for (int i = 0; i < std::min(box.count(), kHistoryLength); ++i)
    items.append(box.itemText(i));
  return items.join(QStringLiteral("\r\n"));
}

void SetHistory(QComboBox& box, const QString& history) {
  const QString text = box.currentText();
  QStringList items = history.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  if (items.last().isEmpty()) items.removeLast();  // no line after a final break
  box.clear();
  box.addItems(items);
  box.setEditText(text);
}

void PutTextAtTopOfHistory(QComboBox& box) {
  const QString text = box.currentText();
  if (text.isEmpty()) return;
  const int same = box.findText(text, Qt::MatchFixedString);  // fixed string: case-insensitive
  if (same >= 0) box.removeItem(same);
  box.insertItem(0, text);
  box.setEditText(text);
}

}  // namespace zolt
