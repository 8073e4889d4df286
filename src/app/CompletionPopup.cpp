#include "CompletionPopup.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "editor/SynEdit.h"
#include "editor/SynEditKeys.h"

namespace zolt {
namespace {

constexpr int kPadding = 3;       // pixels between the frame and a row's text
constexpr int kColumnGap = 2;     // characters between two columns
constexpr int kMinWordChars = 8;  // column widths in characters
constexpr int kMaxWordChars = 40;
constexpr int kMaxTitleChars = 40;

// The word that the list opens for starts with one of these followed by one more character.
bool StartsWithSigil(std::string_view word) {
  return !word.empty() && std::string_view("/$%").find(word.front()) != std::string_view::npos;
}

bool IsListKey(int key) {
  switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
      return true;
    default:
      return false;
  }
}

Qt::KeyboardModifiers ChordModifiers(const QKeyEvent& key) {
  return key.modifiers() & ~Qt::KeypadModifier;
}

bool IsOpenKey(const QKeyEvent& key) {
  return key.key() == Qt::Key_Space && ChordModifiers(key) == Qt::ControlModifier;
}

std::string_view LineAt(const TSynEdit& editor, int line) {
  const TSynEditLines& lines = editor.Lines();
  return line >= 1 && line <= lines.Count() ? std::string_view(lines.Get(line - 1))
                                            : std::string_view();
}

TTypedWord WordAtCaret(const TSynEdit& editor) {
  const TBufferCoord caret = editor.CaretXY();
  return TypedWordAt(LineAt(editor, caret.Line), static_cast<std::size_t>(caret.Char - 1),
                     editor.Encoding());
}

}  // namespace

TCompletionPopup::TCompletionPopup(TSynEdit* editor, std::function<TCompletionSources()> sources)
    : QFrame(editor->window()),
      FEditor(editor),
      FSources(std::move(sources)),
      FScrollBar(new QScrollBar(Qt::Vertical, this)) {
  connect(editor, &QObject::destroyed, this, &QObject::deleteLater);
  setObjectName(QStringLiteral("CompletionPopup"));
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  setFocusPolicy(Qt::NoFocus);
  setAutoFillBackground(true);
  FScrollBar->setFocusPolicy(Qt::NoFocus);
  hide();
  editor->installEventFilter(this);
  editor->viewport()->installEventFilter(this);
  connect(editor, &TSynEdit::changed, this, &TCompletionPopup::EditorChanged);
  connect(FScrollBar, &QScrollBar::valueChanged, this, [this](int value) {
    FTopRow = value;
    update();
  });
  // The list goes with the word when the text scrolls.
  for (QScrollBar* bar : {editor->verticalScrollBar(), editor->horizontalScrollBar()}) {
    connect(bar, &QScrollBar::valueChanged, this, [this] {
      if (IsOpen()) Place();
    });
  }
}

TCompletionPopup::~TCompletionPopup() = default;

void TCompletionPopup::Open() {
  if (FEditor->ReadOnly()) return;
  const TBufferCoord caret = FEditor->CaretXY();
  const TTypedWord word = WordAtCaret(*FEditor);
  TCompletionSources sources = FSources ? FSources() : TCompletionSources();
  sources.ScriptLines = FEditor->Lines().Strings();
  sources.ScriptEncoding = FEditor->Encoding();
  sources.TypedLine = caret.Line - 1;
  sources.TypedStart = word.Start;
  auto list = std::make_unique<TCompletionList>(sources, word.Text);
  if (list->MatchCount() == 0) {
    Close();
    return;
  }
  FList = std::move(list);
  FLine = caret.Line;
  FStart = word.Start;
  setFont(FEditor->font());
  ShowMatches();
}

void TCompletionPopup::Close() {
  FList.reset();
  hide();
}

void TCompletionPopup::Accept() {
  if (!IsOpen()) return;
  const std::string word = FList->Match(static_cast<std::size_t>(FCurrentRow)).Word;
  const TBufferCoord caret = FEditor->CaretXY();
  const TBufferCoord start{static_cast<int>(FStart) + 1, FLine};
  Close();
  // Only the typed part goes, whatever mode the user selects in.
  const TSynSelectionMode mode = FEditor->SelectionMode();
  FEditor->SetSelectionMode(TSynSelectionMode::smNormal);
  FEditor->SetBlockBegin(start);
  FEditor->SetBlockEnd(caret);
  FEditor->SetSelText(word);
  FEditor->SetSelectionMode(mode);
}

bool TCompletionPopup::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ShortcutOverride: {
      // These keys belong to the list, not to the window's shortcuts.
      const auto& key = static_cast<const QKeyEvent&>(*event);
      if (IsOpenKey(key) ||
          (IsOpen() && ChordModifiers(key) == Qt::NoModifier && IsListKey(key.key()))) {
        event->accept();
        return true;
      }
      break;
    }
    case QEvent::KeyPress:
      return watched == FEditor && KeyPressed(static_cast<const QKeyEvent&>(*event));
    case QEvent::InputMethod:
      FTypingPending = true;
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (IsOpen()) FollowCaretLater();
      break;
    case QEvent::FocusOut:
    case QEvent::Hide:
      if (watched == FEditor) Close();
      break;
    case QEvent::Resize:
      if (IsOpen()) Place();
      break;
    default:
      break;
  }
  return false;
}

bool TCompletionPopup::KeyPressed(const QKeyEvent& key) {
  if (IsOpenKey(key)) {
    Open();
    return true;
  }
  if (IsOpen() && ChordModifiers(key) == Qt::NoModifier) {
    switch (key.key()) {
      case Qt::Key_Escape:
        Close();
        return true;
      case Qt::Key_Up:
        MoveCurrent(FCurrentRow - 1);
        return true;
      case Qt::Key_Down:
        MoveCurrent(FCurrentRow + 1);
        return true;
      case Qt::Key_PageUp:
        MoveCurrent(FCurrentRow - FVisibleRows);
        return true;
      case Qt::Key_PageDown:
        MoveCurrent(FCurrentRow + FVisibleRows);
        return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Tab:
        Accept();
        return true;
      default:
        break;
    }
  }
  // Typing reaches EditorChanged at once; any other key may move the caret, seen afterwards.
  FTypingPending = TypesText(key);
  if (IsOpen() && !FTypingPending) FollowCaretLater();
  return false;
}

void TCompletionPopup::EditorChanged() {
  const bool typed = std::exchange(FTypingPending, false);
  if (IsOpen()) {
    FollowCaret();
  } else if (typed) {
    const std::string_view word = WordAtCaret(*FEditor).Text;
    if (word.size() == 2 && StartsWithSigil(word)) Open();
  }
}

void TCompletionPopup::FollowCaret() {
  FFollowPending = false;
  if (!IsOpen()) return;
  const TTypedWord word = WordAtCaret(*FEditor);
  if (FEditor->CaretXY().Line != FLine || FEditor->SelAvail() || word.Start != FStart ||
      !FList->Filter(word.Text) || FList->MatchCount() == 0) {
    Close();
    return;
  }
  ShowMatches();
}

void TCompletionPopup::FollowCaretLater() {
  if (FFollowPending) return;
  FFollowPending = true;
  QTimer::singleShot(0, this, [this] { FollowCaret(); });
}

void TCompletionPopup::ShowMatches() {
  // Columns as wide as the longest entry (bytes stand in for characters: close enough for a
  // width, and cheap with thousands of rows).
  std::size_t wordChars = kMinWordChars;
  std::size_t kindChars = 0;
  std::size_t titleChars = 0;
  for (std::size_t i = 0; i < FList->MatchCount(); ++i) {
    const TCompletionCandidate& candidate = FList->Match(i);
    wordChars = std::max(wordChars, candidate.Word.size());
    kindChars = std::max(kindChars, CompletionKindName(candidate.Kind).size());
    titleChars = std::max(titleChars, candidate.Title.size());
  }
  FWordChars = static_cast<int>(std::min<std::size_t>(wordChars, kMaxWordChars));
  FKindChars = static_cast<int>(kindChars);
  FTitleChars = static_cast<int>(std::min<std::size_t>(titleChars, kMaxTitleChars));
  FCurrentRow = 0;
  FTopRow = 0;
  Place();
  if (!IsOpen()) return;
  show();
  raise();
  update();
}

int TCompletionPopup::RowHeight() const {
  return fontMetrics().height() + 2;
}

void TCompletionPopup::Place() {
  QWidget* host = parentWidget();
  const QPoint word =
      FEditor->mapTo(host, FEditor->RowColumnToPixels({static_cast<int>(FStart) + 1, FLine}));
  const QRect text(FEditor->viewport()->mapTo(host, QPoint(0, 0)), FEditor->viewport()->size());
  if (word.y() < text.top() || word.y() + FEditor->LineHeight() > text.bottom() + 1) {
    Close();  // the word scrolled out of sight
    return;
  }
  const int frame = frameWidth();
  const int rowHeight = RowHeight();
  const int count = static_cast<int>(FList->MatchCount());
  const int wanted = std::min(count, kMaxRows);
  const int lineBottom = word.y() + FEditor->LineHeight();
  const int fitsBelow = (host->height() - lineBottom - 2 * frame) / rowHeight;
  const int fitsAbove = (word.y() - 2 * frame) / rowHeight;
  const bool below = fitsBelow >= wanted || fitsBelow >= fitsAbove;
  FVisibleRows = std::max(1, std::min(wanted, below ? fitsBelow : fitsAbove));

  const bool scrolls = count > FVisibleRows;
  const int charWidth = fontMetrics().horizontalAdvance(QLatin1Char('M'));
  const int scrollWidth = scrolls ? FScrollBar->sizeHint().width() : 0;
  const int textChars =
      FWordChars + kColumnGap + FKindChars + (FTitleChars > 0 ? kColumnGap + FTitleChars : 0);
  const int width =
      std::min(host->width(), 2 * frame + 2 * kPadding + textChars * charWidth + scrollWidth);
  const int height = FVisibleRows * rowHeight + 2 * frame;
  const int x = std::clamp(word.x() - frame - kPadding, 0, std::max(0, host->width() - width));
  const int y = below ? lineBottom : word.y() - height;
  setGeometry(x, y, width, height);

  FScrollBar->setVisible(scrolls);
  FScrollBar->setGeometry(width - frame - scrollWidth, frame, scrollWidth, height - 2 * frame);
  FScrollBar->setRange(0, count - FVisibleRows);
  FScrollBar->setPageStep(FVisibleRows);
  MoveCurrent(FCurrentRow);
}

void TCompletionPopup::MoveCurrent(int row) {
  const int count = static_cast<int>(FList->MatchCount());
  FCurrentRow = std::clamp(row, 0, count - 1);
  if (FCurrentRow < FTopRow) FTopRow = FCurrentRow;
  if (FCurrentRow >= FTopRow + FVisibleRows) FTopRow = FCurrentRow - FVisibleRows + 1;
  FTopRow = std::clamp(FTopRow, 0, std::max(0, count - FVisibleRows));
  FScrollBar->setValue(FTopRow);
  update();
}

int TCompletionPopup::RowAt(QPoint pos) const {
  const int row = FTopRow + (pos.y() - frameWidth()) / RowHeight();
  return IsOpen() && row < static_cast<int>(FList->MatchCount()) ? row : -1;
}

void TCompletionPopup::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  if (!IsOpen()) return;
  QPainter painter(this);
  const QRect area =
      contentsRect().adjusted(0, 0, FScrollBar->isVisible() ? -FScrollBar->width() : 0, 0);
  painter.setClipRect(area);
  const int rowHeight = RowHeight();
  const int charWidth = fontMetrics().horizontalAdvance(QLatin1Char('M'));
  const int wordX = area.left() + kPadding;
  const int kindX = wordX + (FWordChars + kColumnGap) * charWidth;
  const int titleX = kindX + (FKindChars + kColumnGap) * charWidth;
  const int rows = std::min(FVisibleRows, static_cast<int>(FList->MatchCount()) - FTopRow);
  for (int r = 0; r < rows; ++r) {
    const int row = FTopRow + r;
    const TCompletionCandidate& candidate = FList->Match(static_cast<std::size_t>(row));
    const QRect rect(area.left(), area.top() + r * rowHeight, area.width(), rowHeight);
    const bool current = row == FCurrentRow;
    if (current) painter.fillRect(rect, palette().highlight());
    const QColor strong = current ? palette().highlightedText().color() : palette().text().color();
    const QColor faint = current ? strong : palette().placeholderText().color();
    const auto draw = [&](int x, int right, const QString& text, const QColor& color) {
      const QRect cell(x, rect.top(), right - x, rowHeight);
      painter.setPen(color);
      painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                       fontMetrics().elidedText(text, Qt::ElideRight, cell.width()));
    };
    draw(wordX, kindX - charWidth, FEditor->DecodedText(candidate.Word), strong);
    draw(kindX, titleX - charWidth, QString::fromLatin1(CompletionKindName(candidate.Kind)), faint);
    draw(titleX, area.right() - kPadding, QString::fromStdString(candidate.Title), faint);
  }
}

void TCompletionPopup::mousePressEvent(QMouseEvent* event) {
  if (const int row = RowAt(event->position().toPoint()); row >= 0) MoveCurrent(row);
}

void TCompletionPopup::mouseDoubleClickEvent(QMouseEvent* event) {
  if (const int row = RowAt(event->position().toPoint()); row >= 0) {
    MoveCurrent(row);
    Accept();
  }
}

void TCompletionPopup::wheelEvent(QWheelEvent* event) {
  FScrollBar->setValue(FScrollBar->value() - event->angleDelta().y() / 40);
}

}  // namespace zolt
