// Windows-1252 bytes without any text class: letter case for names and word lists, and the
// conversion between the bytes a script holds and UTF-8 text (the help file).
// The command-line tools use no more than this, so they start without Qt.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zolt {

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

// The text with every byte lower-cased so: names compared without letter case, as keys.
inline std::string AnsiLowerCased(std::string_view text) {
  std::string folded(text);
  for (char& c : folded)
    c = kAnsiLowerCase[static_cast<unsigned char>(c)];
  return folded;
}

// Whether two names are the same but for letter case, as AnsiLowerCased compares them.
constexpr bool EqualIgnoringAnsiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (kAnsiLowerCase[static_cast<unsigned char>(a[i])] !=
        kAnsiLowerCase[static_cast<unsigned char>(b[i])])
      return false;
  }
  return true;
}

// The Unicode code point of a byte. The five bytes Windows-1252 leaves undefined map to the C1
// control of the same value, so that every byte round-trips.
char16_t AnsiByteToCodePoint(unsigned char byte);

// The byte of a code point, or -1 when Windows-1252 has none for it.
int AnsiByteOfCodePoint(char32_t codePoint);

// The code point of the UTF-8 sequence at text[at], and its length; length 0 when the bytes
// there are no valid sequence (a stray continuation, an overlong form, a surrogate, beyond
// U+10FFFF, cut short).
struct TUtf8Char {
  char32_t CodePoint = 0;
  std::size_t Length = 0;
};
TUtf8Char DecodeUtf8At(std::string_view text, std::size_t at);

std::string AnsiToUtf8(std::string_view bytes);

// The bytes of UTF-8 text, or nullopt when it holds a character Windows-1252 cannot hold or is
// no valid UTF-8.
std::optional<std::string> Utf8ToAnsi(std::string_view utf8);

}  // namespace zolt
