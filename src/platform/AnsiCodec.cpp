#include "AnsiCodec.h"

#include <QFile>
#include <QStringDecoder>
#include <array>
#include <stdexcept>

namespace zolt {
namespace {

// 0x80..0x9F; the five bytes Windows-1252 leaves undefined map to the C1 control of the same
// value, so that they round-trip too.
constexpr std::array<char16_t, 32> kHighControlBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int AnsiByteOf(char16_t unit) {
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return unit;
  for (std::size_t i = 0; i < kHighControlBlock.size(); ++i) {
    if (kHighControlBlock[i] == unit) return static_cast<int>(0x80 + i);
  }
  return -1;
}

}  // namespace

QChar AnsiCharToUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return QChar(kHighControlBlock[byte - 0x80]);
  return QChar(static_cast<char16_t>(byte));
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
    const int byte = AnsiByteOf(text[i].unicode());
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
