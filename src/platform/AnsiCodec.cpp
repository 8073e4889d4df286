#include "AnsiCodec.h"

#include <QFile>
#include <QStringDecoder>
#include <stdexcept>

namespace zolt {

QChar AnsiCharToUnicode(unsigned char byte) {
  return QChar(AnsiByteToCodePoint(byte));
}

QString AnsiToUnicode(std::string_view bytes) {
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (char byte : bytes)
    *out++ = AnsiCharToUnicode(static_cast<unsigned char>(byte));
  return text;
}

std::optional<std::string> UnicodeToAnsi(QStringView text, qsizetype* firstUnencodable) {
  std::string bytes;
  bytes.resize(static_cast<std::size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const int byte = AnsiByteOfCodePoint(text[i].unicode());
    if (byte < 0) {
      if (firstUnencodable) *firstUnencodable = i;
      return std::nullopt;
    }
    bytes[static_cast<std::size_t>(i)] = static_cast<char>(byte);
  }
  return bytes;
}

QString DescribeCharacter(QStringView text, qsizetype index) {
  char32_t codePoint = text[index].unicode();
  qsizetype length = 1;
  if (text[index].isHighSurrogate() && index + 1 < text.size() &&
      text[index + 1].isLowSurrogate()) {
    codePoint = QChar::surrogateToUcs4(text[index], text[index + 1]);
    length = 2;
  }
  const QString hex = QString::number(static_cast<uint>(codePoint), 16).toUpper();
  return QStringLiteral("\u201C%1\u201D (U+%2)")
      .arg(text.mid(index, length).toString(), hex.rightJustified(4, QLatin1Char('0')));
}

QString UnencodableTextMessage(QStringView text, qsizetype index) {
  return QStringLiteral("The character %1 cannot be stored in a script (Windows-1252).")
      .arg(DescribeCharacter(text, index));
}

std::string TypedAnsiBytes(QStringView text) {
  qsizetype unencodable = -1;
  std::optional<std::string> bytes = UnicodeToAnsi(text, &unencodable);
  if (!bytes) throw std::runtime_error(UnencodableTextMessage(text, unencodable).toStdString());
  return std::move(*bytes);
}

QString DisplayText(std::string_view bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString decoded = utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  if (!utf8.hasError()) return decoded;
  return AnsiToUnicode(bytes);
}

std::string LocalPathBytes(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

}  // namespace zolt
