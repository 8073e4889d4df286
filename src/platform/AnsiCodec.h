// Windows-1252 text at the file boundary. Scripts, INI files and the scheme file hold
// Windows-1252 bytes; the program keeps them as bytes and converts only to draw, to show
// messages and for the clipboard. Every byte 0..255 converts to one QChar and back unchanged.
#pragma once

#include <QString>
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zolt {

QChar AnsiCharToUnicode(unsigned char byte);
QString AnsiToUnicode(std::string_view bytes);

// The bytes of the text, or nullopt when a character has no Windows-1252 byte; then
// *firstUnencodable (when given) receives that character's index in the text.
std::optional<std::string> UnicodeToAnsi(QStringView text, qsizetype* firstUnencodable = nullptr);

// "“★” (U+2605)": names the character at index for an error message (surrogate pairs whole).
QString DescribeCharacter(QStringView text, qsizetype index);

// The message shown when text that Windows-1252 cannot hold is refused.
QString UnencodableTextMessage(QStringView text, qsizetype index);

// The bytes of a text the user typed; one that a script cannot hold raises that message.
std::string TypedAnsiBytes(QStringView text);

// Upper case for a-z only, as names, file extensions and word lists compare.
constexpr char AsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

constexpr bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

namespace detail {
constexpr std::array<char, 256> MakeAnsiLowerCase() {
  std::array<char, 256> table{};
  for (int c = 0; c < 256; ++c)
    table[c] = static_cast<char>(c);
  for (int c = 'A'; c <= 'Z'; ++c)
    table[c] = static_cast<char>(c + 32);
  for (int c = 0xC0; c <= 0xDE; ++c) {
    if (c != 0xD7) table[c] = static_cast<char>(c + 32);  // not the multiplication sign
  }
  table[0x8A] = static_cast<char>(0x9A);  // S caron
  table[0x8C] = static_cast<char>(0x9C);  // OE
  table[0x8E] = static_cast<char>(0x9E);  // Z caron
  table[0x9F] = static_cast<char>(0xFF);  // Y diaeresis
  return table;
}
}  // namespace detail

// Each byte's lower-case byte: only the letters that have both cases in Windows-1252 change.
inline constexpr std::array<char, 256> kAnsiLowerCase = detail::MakeAnsiLowerCase();

// Text that mixes a local path (UTF-8 on this system) with script bytes (Windows-1252):
// decoded as UTF-8 when it is valid UTF-8, else as Windows-1252.
QString DisplayText(std::string_view bytes);

// A path chosen in a Qt dialog, as the bytes the file system uses.
std::string LocalPathBytes(const QString& path);

}  // namespace zolt
