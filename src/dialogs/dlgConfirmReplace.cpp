#include "dlgConfirmReplace.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QStyle>
#include <cstdlib>

namespace zolt {

TConfirmReplaceDialog* ConfirmReplaceDialog = nullptr;

namespace {

constexpr int kGap = 4;  // between the dialog and the match line

// number * numerator / denominator, rounded to the nearest integer, halves away from zero.
int MulDiv(int number, int numerator, int denominator) {
  const long long product = static_cast<long long>(number) * numerator;
  const long long divisor = std::llabs(denominator);
  const long long quotient = (std::llabs(product) + divisor / 2) / divisor;
  return static_cast<int>((product < 0) != (denominator < 0) ? -quotient : quotient);
}

}  // namespace

TConfirmReplaceDialog::TConfirmReplaceDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ConfirmReplaceDialog"));
  setWindowTitle(QStringLiteral("Confirm replace"));
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(328, 98);

  lblConfirmation = new QLabel(this);
  lblConfirmation->setObjectName(QStringLiteral("lblConfirmation"));
  lblConfirmation->setGeometry(60, 12, 261, 44);
  lblConfirmation->setWordWrap(true);
  lblConfirmation->setTextFormat(Qt::PlainText);
  lblConfirmation->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(16, 16, 32, 32);
  Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));

  const auto button = [this](const char* name, const QString& caption, int index, int result) {
    auto* made = new QPushButton(caption, this);
    made->setObjectName(QLatin1String(name));
    made->setGeometry(5 + 81 * index, 67, 75, 23);
    connect(made, &QPushButton::clicked, this, [this, result] { done(result); });
    return made;
  };
  btnReplace = button("btnReplace", QStringLiteral("&Yes"), 0, mrYes);
  btnSkip = button("btnSkip", QStringLiteral("&No"), 1, mrNo);
  btnCancel = button("btnCancel", QStringLiteral("Cancel"), 2, mrCancel);
  btnReplaceAll = button("btnReplaceAll", QStringLiteral("Yes to &all"), 3, mrYesToAll);
  btnReplace->setDefault(true);
}

TConfirmReplaceDialog::~TConfirmReplaceDialog() {
  if (ConfirmReplaceDialog == this) ConfirmReplaceDialog = nullptr;
}

void TConfirmReplaceDialog::reject() {
  done(mrCancel);
}

void TConfirmReplaceDialog::keyPressEvent(QKeyEvent* event) {
  // As in message boxes, an answer's underlined letter works without Alt.
  if ((event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) == 0) {
    const QKeySequence withAlt(QKeyCombination(Qt::AltModifier, Qt::Key(event->key())));
    for (QPushButton* answer : {btnReplace, btnSkip, btnReplaceAll}) {
      if (QKeySequence::mnemonic(answer->text()) == withAlt) {
        answer->click();
        return;
      }
    }
  }
  QDialog::keyPressEvent(event);
}

void TConfirmReplaceDialog::PositionForMatch(const QRect& area, int x, int matchTop,
                                             int matchBottom, const QString& text) {
  lblConfirmation->setText(QStringLiteral("Replace this occurence of \"%1\"?").arg(text));
  const QSize size = OuterSize();
  const int areaRight = area.left() + area.width();  // the first pixel past the area
  if (area.width() <= size.width()) {
    x = area.left() - (size.width() - area.width()) / 2;
  } else if (x + size.width() > areaRight) {
    x = areaRight - size.width();
  }
  const bool inLowerThird = matchBottom > area.top() + MulDiv(area.height(), 2, 3);
  move(x, inLowerThird ? matchTop - size.height() - kGap : matchBottom + kGap);
}

// The size with the window frame. Until the window system has framed the dialog (its first
// question), the frame of the active window stands in: the same window manager draws both.
QSize TConfirmReplaceDialog::OuterSize() const {
  const QSize framed = frameGeometry().size();
  if (framed != size()) return framed;
  const QWidget* active = QApplication::activeWindow();
  if (active == nullptr || active == this) return size();
  return size() + (active->frameGeometry().size() - active->size());
}

}  // namespace zolt
