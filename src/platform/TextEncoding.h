// The two encodings a script file may have: Windows-1252 ("ANSI"), one character per byte, and
// UTF-8. A file is UTF-8 when it starts with the UTF-8 byte order mark, or when it is valid
// UTF-8 and holds at least one multi-byte sequence; any other file is ANSI, so that a file that
// is not valid UTF-8 is never decoded as UTF-8 and every ANSI file reads as it always did.
// Plain C++: the command line uses it too.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zolt {

enum class TTextEncoding { Ansi, Utf8 };

struct TFileEncoding {
  TTextEncoding Encoding = TTextEncoding::Ansi;
  bool ByteOrderMark = false;  // UTF-8 only: the file starts with EF BB BF

  friend bool operator==(const TFileEncoding&, const TFileEncoding&) = default;
};

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// What the status bar calls it: "UTF-8" or "ANSI".
std::string_view EncodingName(TTextEncoding encoding);

// Decides a whole file's encoding from its bytes.
TFileEncoding DetectEncoding(std::string_view bytes);

// The bytes after the byte order mark they may start with: the mark is no part of a file's
// first line.
constexpr std::string_view WithoutByteOrderMark(std::string_view bytes) {
  return bytes.starts_with(kUtf8ByteOrderMark) ? bytes.substr(kUtf8ByteOrderMark.size()) : bytes;
}

// Whether bytes hold ASCII only, which reads alike in both encodings.
bool IsAscii(std::string_view bytes);

// Whether bytes are well-formed UTF-8: no stray continuation byte, no overlong form, no
// surrogate, nothing above U+10FFFF, no sequence cut at the end.
bool IsValidUtf8(std::string_view bytes);

constexpr bool IsUtf8Continuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The length of the well-formed sequence that starts at offset (1 for an ASCII byte, and for
// a byte that starts no well-formed sequence, which then stands for itself).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t offset);

// Characters of UTF-8 text, each ill-formed byte counted as one.
std::size_t Utf8CharCount(std::string_view text);

// The byte offset of the character with this 0-based index (text's size past the last one).
std::size_t Utf8OffsetOfChar(std::string_view text, std::size_t charIndex);

// Where the character that holds the byte at offset starts: offset itself unless that byte
// continues a well-formed sequence.
std::size_t Utf8CharStart(std::string_view text, std::size_t offset);

// Appends the UTF-8 sequence of a code point (at most U+10FFFF, no surrogate).
void AppendUtf8(std::string& text, char32_t codePoint);

// The same for text of either encoding: in ANSI every byte is a character.
std::size_t CharLength(std::string_view text, std::size_t offset, TTextEncoding encoding);
std::size_t CharStart(std::string_view text, std::size_t offset, TTextEncoding encoding);
std::size_t CharCount(std::string_view text, TTextEncoding encoding);

}  // namespace zolt
