// Every question the main window asks the user goes through this interface, so that tests
// can answer it without a modal box.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace zolt {

enum class TPromptAnswer { Yes, No, Cancel };

// What to do with the unsaved edits of several scripts at once.
enum class TSaveAllAnswer { SaveAll, Discard, Cancel };

// What to do with a script that someone else changed on disk since it was loaded.
enum class TDiskConflictAnswer { Overwrite, ShowDiskVersion, Cancel };

class IUserPrompts {
 public:
  virtual ~IUserPrompts() = default;
  // A confirmation with Yes, No and Cancel; closing the box is Cancel.
  virtual TPromptAnswer AskYesNoCancel(QWidget* parent, const QString& question) = 0;
  // nullopt on Cancel.
  virtual std::optional<QString> InputQuery(QWidget* parent, const QString& caption,
                                            const QString& prompt) = 0;
  virtual std::optional<QString> OpenFile(QWidget* parent, const QString& title,
                                          const QString& folder, const QString& fileName,
                                          const QString& filter) = 0;
  virtual void ShowError(QWidget* parent, const QString& text) = 0;
  // An input query whose edit line opens on text and offers the history, latest first, in a
  // drop-down list; nullopt on Cancel. Without its own, a plain input query.
  virtual std::optional<QString> InputWithHistory(QWidget* parent, const QString& caption,
                                                  const QString& prompt, const QString& /*text*/,
                                                  const QStringList& /*history*/) {
    return InputQuery(parent, caption, prompt);
  }

  // One of a short list of items: its index, or nullopt on Cancel.
  virtual std::optional<int> ChooseItem(QWidget* parent, const QString& caption,
                                        const QStringList& items) = 0;

  // Save every script named in the question, discard their edits, or cancel; closing the box
  // is Cancel.
  virtual TSaveAllAnswer AskSaveAll(QWidget* parent, const QString& question) = 0;

  // Overwrite the script on disk, keep the edits unsaved and show the version on disk, or
  // cancel; closing the box is Cancel.
  virtual TDiskConflictAnswer AskDiskConflict(QWidget* parent, const QString& question) = 0;
};

// The real prompts: message boxes, input dialog, file dialog.
std::unique_ptr<IUserPrompts> MakeDialogPrompts();

// Runs a user-triggered operation: an error is shown over parent and the program goes on. True
// when the operation completed.
bool RunGuarded(IUserPrompts& prompts, QWidget* parent, const std::function<void()>& operation);

}  // namespace zolt
