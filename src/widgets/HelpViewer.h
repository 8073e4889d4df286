// The help viewer: one non-modal window of the program that shows a topic of the help file,
// lists its topics and searches them. F1 in the editor reaches it through ShowHelpTopic.
#pragma once

#include <QWidget>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

class QLineEdit;
class QListWidget;
class QTextBrowser;
class QUrl;

namespace zolt {

class HelpFile;

// Opens the program's help viewer (creating it as a window of owner, or raising the one already
// open) at the topic of word, read from helpFile. word is the editor's text (Windows-1252
// bytes); an empty word shows the list of topics. A missing file or a word without a topic is
// reported in the viewer.
void ShowHelpTopic(QWidget* owner, const std::string& helpFile, const std::string& word);

class HelpViewer : public QWidget {
  Q_OBJECT

 public:
  explicit HelpViewer(QWidget* owner);
  ~HelpViewer() override;

  // Reads helpFile anew and shows the topic of word (Windows-1252 bytes), then brings the
  // window to the front.
  void OpenAt(const std::string& helpFile, const std::string& word);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void FillList();
  void ShowTopic(std::size_t topic);
  void ShowPage(const QString& html);
  void ShowContents(const QString& problem);
  void ShowMissing(const QString& word, const QString& problem);
  void OpenCurrentItem();
  void OpenLink(const QUrl& link);

  std::unique_ptr<HelpFile> FHelp;
  std::optional<std::size_t> FShownTopic;
  QLineEdit* edtFilter = nullptr;
  QListWidget* lstTopics = nullptr;
  QTextBrowser* txtTopic = nullptr;
};

}  // namespace zolt
