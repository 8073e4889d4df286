#include "AnsiBytes.h"

#include "TextEncoding.h"

namespace zolt {
namespace {

// 0x80..0x9F.
constexpr std::array<char16_t, 32> kHighControlBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

TUtf8Char DecodeUtf8At(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1};
  // Which sequences are well-formed is Utf8SequenceLength's to say; a lead byte alone is none.
  const std::size_t length = Utf8SequenceLength(text, at);
  if (length < 2) return {};
  char32_t codePoint = lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i)
    codePoint = codePoint << 6 | (static_cast<unsigned char>(text[at + i]) & 0x3Fu);
  return {codePoint, length};
}

char16_t AnsiByteToCodePoint(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHighControlBlock[byte - 0x80];
  return byte;
}

int AnsiByteOfCodePoint(char32_t codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
    return static_cast<int>(codePoint);
  for (std::size_t i = 0; i < kHighControlBlock.size(); ++i) {
    if (kHighControlBlock[i] == codePoint) return static_cast<int>(0x80 + i);
  }
  return -1;
}

std::string AnsiToUtf8(std::string_view bytes) {
  std::string utf8;
  utf8.reserve(bytes.size());
  for (const char byte : bytes) {
    const char16_t codePoint = AnsiByteToCodePoint(static_cast<unsigned char>(byte));
    if (codePoint < 0x80) {
      utf8 += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
      utf8 += static_cast<char>(0xC0 | (codePoint >> 6));
      utf8 += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
      utf8 += static_cast<char>(0xE0 | (codePoint >> 12));
      utf8 += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
  }
  return utf8;
}

std::optional<std::string> Utf8ToAnsi(std::string_view utf8) {
  std::string bytes;
  bytes.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const TUtf8Char decoded = DecodeUtf8At(utf8, at);
    const int byte = decoded.Length > 0 ? AnsiByteOfCodePoint(decoded.CodePoint) : -1;
    if (byte < 0) return std::nullopt;
    bytes += static_cast<char>(byte);
    at += decoded.Length;
  }
  return bytes;
}

}  // namespace zolt
