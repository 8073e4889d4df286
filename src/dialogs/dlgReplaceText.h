// The replace dialog: the search dialog with a second row for the replace text and its
// history.
#pragma once

#include "dlgSearchText.h"

namespace zolt {

class TTextReplaceDialog : public TTextSearchDialog {
  Q_OBJECT
 public:
  explicit TTextReplaceDialog(QWidget* parent = nullptr);

  QString ReplaceWith() const;
  void SetReplaceWith(const QString& value);
  QString ReplaceWithHistory() const;  // as SearchForHistory
  void SetReplaceWithHistory(const QString& value);

 protected:
  void FormCloseQuery() override;

 private:
  QLabel* Label2 = nullptr;
  QComboBox* cbReplaceText = nullptr;
};

}  // namespace zolt
