#include "WindowStatus.h"

#include <QLabel>
#include <QStatusBar>

#include "platform/BufferCoord.h"

namespace zolt {

TWindowStatus::TWindowStatus(QStatusBar& bar)
    : QObject(&bar),
      FStatusLabel(new QLabel),
      FBraceLabel(new QLabel),
      FCaretLabel(new QLabel),
      FEncodingLabel(new QLabel) {
  bar.addWidget(FStatusLabel, 1);
  bar.setSizeGripEnabled(true);
  FBraceLabel->setObjectName(QStringLiteral("lblBraces"));
  FCaretLabel->setObjectName(QStringLiteral("lblCaret"));
  FCaretLabel->setMinimumWidth(FCaretLabel->fontMetrics().horizontalAdvance("Ln 00000, Col 000"));
  FEncodingLabel->setObjectName(QStringLiteral("lblEncoding"));
  for (QLabel* label : {FBraceLabel, FCaretLabel, FEncodingLabel}) {
    label->setContentsMargins(6, 0, 6, 0);
    bar.addPermanentWidget(label);
  }
}

QString TWindowStatus::Text() const {
  return FStatusLabel->text();
}

void TWindowStatus::SetScriptStatus(const QString& text) {
  FScriptStatus = text;
  FShowsActionStatus = false;
  FStatusLabel->setText(text);
}

void TWindowStatus::SetActionStatus(const QString& text) {
  FShowsActionStatus = !text.isEmpty();
  FStatusLabel->setText(text.isEmpty() ? FScriptStatus : text);
}

void TWindowStatus::RestoreScriptStatus() {
  if (FShowsActionStatus) SetScriptStatus(FScriptStatus);
}

void TWindowStatus::ShowPlace(int line, int column, const QString& braceWarning,
                              TTextEncoding encoding) {
  FCaretLabel->setText(QStringLiteral("Ln %1, Col %2").arg(line).arg(column));
  FBraceLabel->setText(braceWarning);
  FEncodingLabel->setText(QString::fromLatin1(EncodingName(encoding)));
}

void TWindowStatus::ClearPlace() {
  FCaretLabel->setText(QString());
  FBraceLabel->setText(QString());
  FEncodingLabel->setText(QString());
}

}  // namespace zolt
