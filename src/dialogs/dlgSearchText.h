// The search dialog: search text with its history, the four options and the direction. It
// only gathers the choices; the main window remembers them and runs the search.
#pragma once

#include <QDialog>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QShowEvent;

namespace zolt {

class TTextSearchDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TTextSearchDialog(QWidget* parent = nullptr);

  bool Backward() const;
  void SetBackward(bool value);
  bool CaseSensitivity() const;
  void SetCaseSensitivity(bool value);
  bool WholeWordsOnly() const;
  void SetWholeWordsOnly(bool value);
  bool FromCaret() const;
  void SetFromCaret(bool value);
  bool SelectedTextOnly() const;
  void SetSelectedTextOnly(bool value);
  QString SearchFor() const;
  void SetSearchFor(const QString& value);
  // Up to ten texts of the drop-down list, newest first, joined by CR LF. Setting it replaces
  // the list and leaves the text in the box alone.
  QString SearchForHistory() const;
  void SetSearchForHistory(const QString& value);

  void done(int result) override;

 protected:
  // On OK: the confirmed texts go to the top of their histories.
  virtual void FormCloseQuery();
  void showEvent(QShowEvent* event) override;
  // Moves the option and direction groups and the buttons down, to make room for a row.
  void MoveLowerRowsDown(int pixels);

  QLabel* Label1 = nullptr;
  QComboBox* cbSearchText = nullptr;
  QGroupBox* gbSearchOptions = nullptr;
  QCheckBox* cbSearchCaseSensitive = nullptr;
  QCheckBox* cbSearchWholeWords = nullptr;
  QCheckBox* cbSearchFromCursor = nullptr;
  QCheckBox* cbSearchSelectedOnly = nullptr;
  QGroupBox* rgSearchDirection = nullptr;
  QButtonGroup* FDirectionItems = nullptr;  // item index 0 forward, 1 backward
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;
};

// Shared by the search and replace texts' boxes.
QString HistoryOf(const QComboBox& box);
void SetHistory(QComboBox& box, const QString& history);
// The box's text goes to the top of its list, replacing an entry that differs only in case.
void PutTextAtTopOfHistory(QComboBox& box);

}  // namespace zolt
