#include "UserPrompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace zolt {
namespace {

class DialogPrompts : public IUserPrompts {
 public:
  TPromptAnswer AskYesNoCancel(QWidget* parent, const QString& question) override {
    const auto answer = QMessageBox::question(
        parent, QStringLiteral("Confirm"), question,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Yes) return TPromptAnswer::Yes;
    if (answer == QMessageBox::No) return TPromptAnswer::No;
    return TPromptAnswer::Cancel;
  }

  std::optional<QString> InputQuery(QWidget* parent, const QString& caption,
                                    const QString& prompt) override {
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, QString(), &ok);
    if (!ok) return std::nullopt;
    return text;
  }

  std::optional<QString> OpenFile(QWidget* parent, const QString& title, const QString& folder,
                                  const QString& fileName, const QString& filter) override {
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
      return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
  }

  void ShowError(QWidget* parent, const QString& text) override {
    QMessageBox::critical(parent, QApplication::applicationName(), text);
  }

  TDiskConflictAnswer AskDiskConflict(QWidget* parent, const QString& question) override {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Confirm"), question,
                    QMessageBox::NoButton, parent);
    QPushButton* overwrite = box.addButton(QStringLiteral("&Overwrite"), QMessageBox::AcceptRole);
    QPushButton* show =
        box.addButton(QStringLiteral("&Show the disk version"), QMessageBox::ActionRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(show);
    box.exec();
    if (box.clickedButton() == overwrite) return TDiskConflictAnswer::Overwrite;
    if (box.clickedButton() == show) return TDiskConflictAnswer::ShowDiskVersion;
    return TDiskConflictAnswer::Cancel;
  }
};

}  // namespace

std::unique_ptr<IUserPrompts> MakeDialogPrompts() {
  return std::make_unique<DialogPrompts>();
}

}  // namespace zolt
