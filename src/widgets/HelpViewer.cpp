#include "HelpViewer.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <stdexcept>

#include "WindowPlacement.h"
#include "platform/AnsiCodec.h"
#include "platform/HelpFile.h"

namespace zolt {
namespace {

constexpr int kTopicRole = Qt::UserRole;

QString Paragraph(const QString& text) {
  return QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped());
}

}  // namespace

void ShowHelpTopic(QWidget* owner, const std::string& helpFile, const std::string& word) {
  // One viewer for the whole program; it is deleted when closed and made anew on the next call.
  static QPointer<HelpViewer> viewer;
  if (viewer == nullptr) viewer = new HelpViewer(owner);
  viewer->OpenAt(helpFile, word);
}

HelpViewer::HelpViewer(QWidget* owner)
    : QWidget(owner, Qt::Window), FHelp(std::make_unique<HelpFile>()) {
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_QuitOnClose, false);  // an open viewer must not keep the program running
  setWindowTitle(QStringLiteral("Zolt Script Help"));
  BuildControls();
  resize(760, 500);
  // Over the window the user works in, not in a corner of the screen over its toolbar.
  if (owner != nullptr) {
    CenterOver(*this, *owner);
  } else {
    CenterOnDesktop(*this);
  }
}

HelpViewer::~HelpViewer() = default;

void HelpViewer::BuildControls() {
  edtFilter = new QLineEdit;
  edtFilter->setObjectName(QStringLiteral("edtFilter"));
  edtFilter->setPlaceholderText(QStringLiteral("Search topics"));
  edtFilter->setClearButtonEnabled(true);
  edtFilter->installEventFilter(this);
  lstTopics = new QListWidget;
  lstTopics->setObjectName(QStringLiteral("lstTopics"));
  lstTopics->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lstTopics->setTextElideMode(Qt::ElideRight);
  txtTopic = new QTextBrowser;
  txtTopic->setObjectName(QStringLiteral("txtTopic"));
  txtTopic->setOpenLinks(false);
  txtTopic->document()->setDefaultStyleSheet(
      QStringLiteral("pre { font-family: 'Courier New', monospace; }"));

  auto* side = new QWidget;
  auto* sideLayout = new QVBoxLayout(side);
  sideLayout->setContentsMargins(0, 0, 0, 0);
  sideLayout->addWidget(edtFilter);
  sideLayout->addWidget(lstTopics);
  auto* splitter = new QSplitter;
  splitter->addWidget(side);
  splitter->addWidget(txtTopic);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({260, 500});
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter);
  setTabOrder(edtFilter, lstTopics);
  setTabOrder(lstTopics, txtTopic);

  connect(edtFilter, &QLineEdit::textChanged, this, &HelpViewer::FillList);
  connect(edtFilter, &QLineEdit::returnPressed, this, &HelpViewer::OpenCurrentItem);
  connect(lstTopics, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) ShowTopic(lstTopics->item(row)->data(kTopicRole).value<std::size_t>());
  });
  connect(lstTopics, &QListWidget::itemActivated, this, [this] { txtTopic->setFocus(); });
  connect(txtTopic, &QTextBrowser::anchorClicked, this, &HelpViewer::OpenLink);
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
          &QWidget::close);
}

void HelpViewer::OpenAt(const std::string& helpFile, const std::string& word) {
  QString problem;
  try {
    *FHelp = HelpFile::Load(helpFile);
  } catch (const std::runtime_error& error) {
    *FHelp = HelpFile();
    problem = DisplayText(error.what());
  }
  FShownTopic.reset();
  edtFilter->clear();
  FillList();
  const QString shownWord = AnsiToUnicode(word);
  const std::optional<std::size_t> topic = FHelp->FindTopicOfCaretWord(AnsiToUtf8(word));
  if (topic) {
    ShowTopic(*topic);
  } else if (word.empty()) {
    ShowContents(problem);
  } else {
    ShowMissing(shownWord, problem);
  }
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
  if (lstTopics->currentItem() != nullptr) lstTopics->scrollToItem(lstTopics->currentItem());
  edtFilter->setFocus();
}

bool HelpViewer::eventFilter(QObject* watched, QEvent* event) {
  // The search box passes list moves to the list and page moves to the text, so a topic can be
  // found and read without leaving it.
  if (watched == edtFilter && event->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
        QCoreApplication::sendEvent(lstTopics, event);
        return true;
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
        QCoreApplication::sendEvent(txtTopic, event);
        return true;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void HelpViewer::FillList() {
  const QSignalBlocker blocker(lstTopics);
  lstTopics->clear();
  for (const std::size_t topic : FHelp->Search(edtFilter->text().toStdString())) {
    auto* item =
        new QListWidgetItem(QString::fromStdString(FHelp->Topics()[topic].Title), lstTopics);
    item->setToolTip(item->text());
    item->setData(kTopicRole, QVariant::fromValue(topic));
    if (topic == FShownTopic) lstTopics->setCurrentItem(item);
  }
}

void HelpViewer::ShowTopic(std::size_t topic) {
  FShownTopic = topic;
  ShowPage(QString::fromStdString(FHelp->TopicHtml(topic)));
  // Mark it in the list too (when the search keeps it there) without showing it once more.
  int row = lstTopics->count() - 1;
  while (row >= 0 && lstTopics->item(row)->data(kTopicRole).value<std::size_t>() != topic)
    --row;
  const QSignalBlocker blocker(lstTopics);
  lstTopics->setCurrentRow(row);
}

void HelpViewer::ShowPage(const QString& html) {
  txtTopic->setHtml(html);
  txtTopic->moveCursor(QTextCursor::Start);
}

void HelpViewer::ShowContents(const QString& problem) {
  QString html = QStringLiteral("<h2>Help topics</h2>");
  if (!problem.isEmpty()) html += Paragraph(problem);
  for (std::size_t topic = 0; topic < FHelp->Topics().size(); ++topic) {
    html += QStringLiteral("<a href=\"topic:%1\">%2</a><br>")
                .arg(topic)
                .arg(QString::fromStdString(FHelp->Topics()[topic].Title).toHtmlEscaped());
  }
  ShowPage(html);
}

void HelpViewer::ShowMissing(const QString& word, const QString& problem) {
  ShowPage(QStringLiteral("<h2>%1</h2>")
               .arg((QStringLiteral("No help topic for ") + word).toHtmlEscaped()) +
           Paragraph(problem.isEmpty()
                         ? QStringLiteral("Pick a topic from the list, or type in the search box.")
                         : problem));
}

void HelpViewer::OpenCurrentItem() {
  if (lstTopics->count() == 0) return;
  if (lstTopics->currentRow() < 0) lstTopics->setCurrentRow(0);  // shows it
}

void HelpViewer::OpenLink(const QUrl& link) {
  bool valid = false;
  const std::size_t topic = link.path().toULongLong(&valid);
  if (link.scheme() == QStringLiteral("topic") && valid && topic < FHelp->Topics().size())
    ShowTopic(topic);
}

}  // namespace zolt
