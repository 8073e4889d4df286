#include "TextCodec.h"

#include "AnsiCodec.h"

namespace zolt {
namespace {

QString Utf8ToUnicode(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (std::size_t at = 0; at < bytes.size();) {
    const TUtf8Char decoded = DecodeUtf8At(bytes, at);
    if (decoded.Length == 0) {
      text.append(AnsiCharToUnicode(static_cast<unsigned char>(bytes[at])));
      ++at;
    } else {
      const char32_t codePoint[] = {decoded.CodePoint};
      text.append(QString::fromUcs4(codePoint, 1));
      at += decoded.Length;
    }
  }
  return text;
}

std::optional<std::string> UnicodeToUtf8(QStringView text, qsizetype* firstUnencodable) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t codePoint = text[i].unicode();
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      codePoint = QChar::surrogateToUcs4(text[i], text[i + 1]);
      ++i;
    } else if (text[i].isSurrogate()) {
      if (firstUnencodable) *firstUnencodable = i;
      return std::nullopt;
    }
    AppendUtf8(bytes, codePoint);
  }
  return bytes;
}

}  // namespace

QString DecodeText(std::string_view bytes, TTextEncoding encoding) {
  return encoding == TTextEncoding::Utf8 ? Utf8ToUnicode(bytes) : AnsiToUnicode(bytes);
}

std::optional<std::string> EncodeText(QStringView text, TTextEncoding encoding,
                                      qsizetype* firstUnencodable) {
  return encoding == TTextEncoding::Utf8 ? UnicodeToUtf8(text, firstUnencodable)
                                         : UnicodeToAnsi(text, firstUnencodable);
}

}  // namespace zolt
