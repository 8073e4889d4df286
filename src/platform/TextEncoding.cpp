#include "TextEncoding.h"

#include <cstdint>
#include <cstring>

namespace zolt {
namespace {

// The end of the run of ASCII bytes that starts at offset, eight bytes at a time: scripts are
// mostly ASCII, and a whole file is checked on every load.
std::size_t AsciiRunEnd(std::string_view bytes, std::size_t offset) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  for (std::uint64_t word = 0; bytes.size() - offset >= sizeof word; offset += sizeof word) {
    std::memcpy(&word, bytes.data() + offset, sizeof word);
    if ((word & kHighBits) != 0) break;
  }
  while (offset < bytes.size() && static_cast<unsigned char>(bytes[offset]) < 0x80)
    ++offset;
  return offset;
}

// The well-formed sequences (RFC 3629): the lead byte fixes the length and the range the
// second byte may take, which rules out overlong forms, surrogates and code points past
// U+10FFFF; later bytes are plain continuation bytes.
struct TSequenceForm {
  std::size_t Length;
  unsigned char SecondLow;
  unsigned char SecondHigh;
};

constexpr TSequenceForm FormOfLead(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  if (lead == 0xED) return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};  // ASCII, a continuation byte, or a byte no sequence starts with
}

// The length of the well-formed multi-byte sequence at offset, 0 when there is none; inlined, as
// the loops over whole files call it for every character beyond ASCII.
[[gnu::always_inline]] inline std::size_t MultiByteSequenceAt(std::string_view text,
                                                              std::size_t offset) {
  const TSequenceForm form = FormOfLead(static_cast<unsigned char>(text[offset]));
  if (form.Length == 0 || text.size() - offset < form.Length) return 0;
  const auto second = static_cast<unsigned char>(text[offset + 1]);
  if (second < form.SecondLow || second > form.SecondHigh) return 0;
  for (std::size_t i = 2; i < form.Length; ++i) {
    if (!IsUtf8Continuation(text[offset + i])) return 0;
  }
  return form.Length;
}

// MultiByteSequenceAt, 1 where there is none, with the two-byte form (most letters) first.
inline std::size_t MultiByteSequenceLength(std::string_view text, std::size_t offset) {
  const auto lead = static_cast<unsigned char>(text[offset]);
  if (lead >= 0xC2 && lead <= 0xDF && offset + 1 < text.size()) {
    return IsUtf8Continuation(text[offset + 1]) ? 2 : 1;
  }
  const std::size_t length = MultiByteSequenceAt(text, offset);
  return length == 0 ? 1 : length;
}

}  // namespace

std::string_view EncodingName(TTextEncoding encoding) {
  return encoding == TTextEncoding::Utf8 ? "UTF-8" : "ANSI";
}

TFileEncoding DetectEncoding(std::string_view bytes) {
  if (bytes.starts_with(kUtf8ByteOrderMark)) return {TTextEncoding::Utf8, true};
  bool multiByte = false;
  for (std::size_t i = AsciiRunEnd(bytes, 0); i < bytes.size(); i = AsciiRunEnd(bytes, i)) {
    const std::size_t length = MultiByteSequenceAt(bytes, i);
    if (length == 0) return {};
    multiByte = true;
    i += length;
  }
  return multiByte ? TFileEncoding{TTextEncoding::Utf8, false} : TFileEncoding{};
}

bool IsAscii(std::string_view bytes) {
  return AsciiRunEnd(bytes, 0) == bytes.size();
}

bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t i = AsciiRunEnd(bytes, 0); i < bytes.size(); i = AsciiRunEnd(bytes, i)) {
    const std::size_t length = MultiByteSequenceAt(bytes, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::size_t Utf8SequenceLength(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) return 0;
  const std::size_t length = MultiByteSequenceAt(text, offset);
  return length == 0 ? 1 : length;
}

std::size_t Utf8CharCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t asciiEnd = AsciiRunEnd(text, i);
    count += asciiEnd - i;
    i = asciiEnd;
    if (i == text.size()) break;
    i += MultiByteSequenceLength(text, i);
    ++count;
  }
  return count;
}

std::size_t Utf8OffsetOfChar(std::string_view text, std::size_t charIndex) {
  std::size_t offset = 0;
  for (; offset < text.size() && charIndex > 0; --charIndex)
    offset += Utf8SequenceLength(text, offset);
  return offset;
}

std::size_t Utf8CharStart(std::string_view text, std::size_t offset) {
  if (offset >= text.size() || !IsUtf8Continuation(text[offset])) return offset;
  // A lead byte is never a continuation byte, so the nearest one that reaches offset starts it.
  for (std::size_t back = 1; back <= 3 && back <= offset; ++back) {
    const std::size_t start = offset - back;
    if (!IsUtf8Continuation(text[start])) {
      return MultiByteSequenceAt(text, start) > back ? start : offset;
    }
  }
  return offset;
}

void AppendUtf8(std::string& text, char32_t codePoint) {
  const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
  if (codePoint < 0x80) {
    text += byte(codePoint);
  } else if (codePoint < 0x800) {
    text += byte(0xC0 | (codePoint >> 6));
    text += byte(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    text += byte(0xE0 | (codePoint >> 12));
    text += byte(0x80 | ((codePoint >> 6) & 0x3F));
    text += byte(0x80 | (codePoint & 0x3F));
  } else {
    text += byte(0xF0 | (codePoint >> 18));
    text += byte(0x80 | ((codePoint >> 12) & 0x3F));
    text += byte(0x80 | ((codePoint >> 6) & 0x3F));
    text += byte(0x80 | (codePoint & 0x3F));
  }
}

std::size_t CharLength(std::string_view text, std::size_t offset, TTextEncoding encoding) {
  if (encoding == TTextEncoding::Ansi) return offset < text.size() ? 1 : 0;
  return Utf8SequenceLength(text, offset);
}

std::size_t CharStart(std::string_view text, std::size_t offset, TTextEncoding encoding) {
  return encoding == TTextEncoding::Ansi ? offset : Utf8CharStart(text, offset);
}

std::size_t CharCount(std::string_view text, TTextEncoding encoding) {
  return encoding == TTextEncoding::Ansi ? text.size() : Utf8CharCount(text);
}

}  // namespace zolt
