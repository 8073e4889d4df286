#include "D_DiskVersion.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>

#include "platform/LineDiff.h"
#include "platform/TextCodec.h"

namespace zolt {

TdlgDiskVersion::TdlgDiskVersion(QWidget* parent, const QString& caption,
                                 const std::vector<std::string>& diskLines,
                                 const std::vector<std::string>& editorLines,
                                 TTextEncoding encoding)
    : QDialog(parent) {
  setObjectName(QStringLiteral("dlgDiskVersion"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(caption);
  resize(600, 400);

  auto* note =
      new QLabel(QStringLiteral("The version on disk now. Marked lines are not in the "
                                "editor's text."));
  FText = new QPlainTextEdit;
  FText->setReadOnly(true);
  FText->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont font(QStringLiteral("Courier New"));
  font.setPixelSize(13);
  font.setStyleHint(QFont::TypeWriter);
  FText->setFont(font);
  QStringList text;
  text.reserve(static_cast<qsizetype>(diskLines.size()));
  for (const std::string& line : diskLines)
    text.append(DecodeText(line, encoding));
  FText->setPlainText(text.join(QChar('\n')));

  const std::vector<bool> differs = LinesNotIn(diskLines, editorLines);
  QList<QTextEdit::ExtraSelection> marks;
  for (std::size_t i = 0; i < differs.size(); ++i) {
    if (!differs[i]) continue;
    FMarked.push_back(static_cast<int>(i));
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(FText->document()->findBlockByNumber(static_cast<int>(i)));
    mark.format.setBackground(QColor(255, 230, 150));
    mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    marks.append(mark);
  }
  FText->setExtraSelections(marks);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(note);
  layout->addWidget(FText, 1);
  layout->addWidget(buttons);
}

}  // namespace zolt
