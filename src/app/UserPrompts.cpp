/*
 * DialogPrompts answers each IUserPrompts question with a modal Qt dialog and maps the button
 * pressed to the interface's own answer type, so callers never handle Qt button codes. Every
 * method returns only once the user has answered. MakeDialogPrompts hands out a new instance.
 * RunGuarded runs an operation and turns a std::exception into an error box and a false result.
 */
#include "UserPrompts.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "platform/AnsiCodec.h"

namespace zolt {
namespace {

class DialogPrompts : public IUserPrompts {
 public:
  TPromptAnswer AskYesNoCancel(QWidget* parent, const QString& question) override {
    const auto answer = QMessageBox::question(
        parent, QStringLiteral("Confirm"), question,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    // Any result other than Yes or No, such as Escape or closing the box, counts as Cancel.
    if (answer == QMessageBox::Yes) return TPromptAnswer::Yes;
    if (answer == QMessageBox::No) return TPromptAnswer::No;
    return TPromptAnswer::Cancel;
  }

  std::optional<QString> InputQuery(QWidget* parent, const QString& caption,
                                    const QString& prompt) override {
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, QString(), &ok);
    // Cancelling gives nullopt, while an accepted empty field gives an empty string; callers must
    // tell the two apart.
    if (!ok) return std::nullopt;
    return text;
  }

  std::optional<QString> OpenFile(QWidget* parent, const QString& title, const QString& folder,
                                  const QString& fileName, const QString& filter) override {
    QFileDialog dialog(parent, title, folder, filter);
    // Only a file that already exists can be chosen; fileName is preselected inside folder.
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

  std::optional<QString> InputWithHistory(QWidget* parent, const QString& caption,
                                          const QString& prompt, const QString& text,
                                          const QStringList& history) override {
    QDialog dialog(parent);
    dialog.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(prompt));
    auto* edit = new QComboBox;
    edit->setEditable(true);
    // Typed text is not added to the list, so the history is shown just as it was passed in.
    edit->setInsertPolicy(QComboBox::NoInsert);
    edit->addItems(history);
    // Set after addItems, which makes the first history entry current and would otherwise replace
    // the given text. selectAll then lets typing overwrite it.
    edit->setEditText(text);
    edit->lineEdit()->selectAll();
    layout->addWidget(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Wide enough for the whole caption beside the title bar's buttons.
    const QFontMetrics title(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    // A caption 200 px wide gives 360 px; short captions get the 320 px floor.
    dialog.setMinimumWidth(std::max(320, title.horizontalAdvance(caption) + 160));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return edit->currentText();
  }

  std::optional<int> ChooseItem(QWidget* parent, const QString& caption,
                                const QStringList& items) override {
    QDialog dialog(parent);
    dialog.setWindowTitle(caption);
    auto* list = new QListWidget(&dialog);
    list->addItems(items);
    list->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // A double-click or Enter on an entry accepts the dialog at once.
    QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    dialog.resize(560, 240);
    // With an empty list no row is current, so even OK gives nullopt; otherwise the answer is the
    // index into items.
    if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0) return std::nullopt;
    return list->currentRow();
  }

  TSaveAllAnswer AskSaveAll(QWidget* parent, const QString& question) override {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Confirm"), question,
                    QMessageBox::NoButton, parent);
    QPushButton* saveAll = box.addButton(QStringLiteral("&Save all"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("&Discard"), QMessageBox::DestructiveRole);
    box.addButton(QMessageBox::Cancel);
    // Enter means Save all; Escape or closing the box falls through to Cancel.
    box.setDefaultButton(saveAll);
    box.exec();
    if (box.clickedButton() == saveAll) return TSaveAllAnswer::SaveAll;
    if (box.clickedButton() == discard) return TSaveAllAnswer::Discard;
    return TSaveAllAnswer::Cancel;
  }
  TDiskConflictAnswer AskDiskConflict(QWidget* parent, const QString& question) override {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Confirm"), question,
                    QMessageBox::NoButton, parent);
    QPushButton* overwrite = box.addButton(QStringLiteral("&Overwrite"), QMessageBox::AcceptRole);
    QPushButton* show =
        box.addButton(QStringLiteral("&Show the disk version"), QMessageBox::ActionRole);
    box.addButton(QMessageBox::Cancel);
    // Enter shows the disk version rather than overwriting, so overwriting always needs its own
    // button.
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

bool RunGuarded(IUserPrompts& prompts, QWidget* parent, const std::function<void()>& operation) {
  // Only std::exception is caught: any other exception passes on to the caller, and no error box
  // is shown.
  try {
    operation();
    return true;
  } catch (const std::exception& error) {
    prompts.ShowError(parent, DisplayText(error.what()));
    return false;
  }
}

}  // namespace zolt
