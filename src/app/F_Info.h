// The About window.
#pragma once

#include <QDialog>

class QTextEdit;

namespace zolt {

class TfrmInfo : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmInfo(QWidget* owner);

  // The window's text, line by line.
  static QStringList AboutLines();

 private:
  QTextEdit* RichEdit1;
};

}  // namespace zolt
