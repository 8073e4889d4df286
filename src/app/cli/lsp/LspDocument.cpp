#include "LspDocument.h"

#include <algorithm>
#include <cstdio>

#include "platform/AnsiBytes.h"
#include "platform/TextEncoding.h"

namespace zolt::lsp {
namespace {

constexpr char kSubstitute = '\x1A';

int Utf16Length(char32_t codePoint) {
  return codePoint >= 0x10000 ? 2 : 1;
}

// The units of a UTF-8 sequence of that length: four bytes hold a character beyond U+FFFF.
int Utf16LengthOfSequence(std::size_t length) {
  return length == 4 ? 2 : 1;
}

// The character at text[at]; a byte that starts no valid sequence counts as one character (the
// JSON reader lets none through, but a caller may).
TUtf8Char CharAt(std::string_view text, std::size_t at) {
  const TUtf8Char decoded = DecodeUtf8At(text, at);
  return decoded.Length > 0 ? decoded : TUtf8Char{0xFFFD, 1};
}

// As the editor words it when it refuses such a character.
std::string UnencodableMessage(std::string_view character, char32_t codePoint) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(codePoint));
  return "The character \u201C" + std::string(character) + "\u201D (U+" + hex +
         ") cannot be stored in a script (Windows-1252).";
}

// Whether text[at] ends a line: LF, or CR not followed by LF.
bool EndsLine(std::string_view text, std::size_t at) {
  return text[at] == '\n' || (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n'));
}

}  // namespace

// The position of bytes' end, counted on from an earlier position: each byte is one UTF-16 unit.
class TPositionCounter {
 public:
  TPosition At(std::string_view bytes) {
    for (; FCounted < bytes.size(); ++FCounted) {
      if (EndsLine(bytes, FCounted)) {
        ++FPosition.Line;
        FPosition.Character = 0;
      } else if (bytes[FCounted] != '\r') {
        ++FPosition.Character;
      }
    }
    return FPosition;
  }

 private:
  std::size_t FCounted = 0;
  TPosition FPosition;
};

TAnsiText ToAnsiText(std::string_view utf8) {
  TAnsiText ansi;
  ansi.Bytes.reserve(utf8.size());
  TPositionCounter counter;
  for (std::size_t i = 0; i < utf8.size();) {
    // Scripts are mostly ASCII, which is the same in both: runs of it are copied whole.
    std::size_t ascii = i;
    while (ascii < utf8.size() && static_cast<unsigned char>(utf8[ascii]) < 0x80)
      ++ascii;
    ansi.Bytes.append(utf8.substr(i, ascii - i));
    i = ascii;
    if (i == utf8.size()) break;
    const TUtf8Char decoded = CharAt(utf8, i);
    if (const int byte = AnsiByteOfCodePoint(decoded.CodePoint); byte >= 0) {
      ansi.Bytes += static_cast<char>(byte);
    } else {
      // A CR last in the bytes so far ends its line: what follows is no LF.
      const TPosition at = counter.At(ansi.Bytes);
      const int units = Utf16Length(decoded.CodePoint);
      ansi.Bytes.append(static_cast<std::size_t>(units), kSubstitute);
      ansi.Unencodable.push_back(
          {{at, {at.Line, at.Character + units}},
           UnencodableMessage(utf8.substr(i, decoded.Length), decoded.CodePoint)});
    }
    i += decoded.Length;
  }
  return ansi;
}

int Utf16Units(std::string_view bytes, TTextEncoding encoding) {
  if (encoding == TTextEncoding::Ansi) return static_cast<int>(bytes.size());
  int units = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = Utf8SequenceLength(bytes, at);
    units += Utf16LengthOfSequence(length);
    at += length;
  }
  return units;
}

std::size_t OffsetOfUtf16Units(std::string_view bytes, int units, TTextEncoding encoding) {
  if (units <= 0) return 0;
  if (encoding == TTextEncoding::Ansi)
    return std::min(static_cast<std::size_t>(units), bytes.size());
  std::size_t at = 0;
  for (int counted = 0; at < bytes.size() && counted < units;) {
    const std::size_t length = Utf8SequenceLength(bytes, at);
    counted += Utf16LengthOfSequence(length);
    at += length;
  }
  return at;
}

std::string ClientText(std::string_view bytes, TTextEncoding encoding) {
  if (encoding == TTextEncoding::Ansi) return AnsiToUtf8(bytes);
  if (IsValidUtf8(bytes)) return std::string(bytes);
  std::string text;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = Utf8SequenceLength(bytes, at);
    const std::string_view character = bytes.substr(at, length);
    text += length == 1 ? AnsiToUtf8(character) : std::string(character);
    at += length;
  }
  return text;
}

TLspDocument::TLspDocument(std::string uri, std::string utf8, int version, TTextEncoding encoding)
    : FUri(std::move(uri)), FText(std::move(utf8)), FVersion(version), FEncoding(encoding) {
  TextChanged();
}

void TLspDocument::SetEncoding(TTextEncoding encoding) {
  FEncoding = encoding;
  FAnsi.reset();
}

void TLspDocument::SetText(std::string utf8, int version) {
  FText = std::move(utf8);
  FVersion = version;
  TextChanged();
}

void TLspDocument::Change(TRange range, std::string_view utf8, int version) {
  std::size_t from = OffsetOf(range.Start);
  std::size_t to = OffsetOf(range.End);
  if (from > to) std::swap(from, to);
  FText.replace(from, to - from, utf8);
  FVersion = version;
  TextChanged();
}

std::string_view TLspDocument::Bytes() const {
  // The client's text is valid UTF-8: the JSON reader lets nothing else through.
  return FEncoding == TTextEncoding::Utf8 ? std::string_view(FText) : Ansi().Bytes;
}

std::span<const TUnencodable> TLspDocument::Unencodable() const {
  if (FEncoding == TTextEncoding::Utf8) return {};
  return Ansi().Unencodable;
}

const TAnsiText& TLspDocument::Ansi() const {
  if (!FAnsi) FAnsi = ToAnsiText(FText);
  return *FAnsi;
}

std::size_t TLspDocument::OffsetOf(TPosition position) const {
  if (position.Line < 0) return 0;
  const auto line = static_cast<std::size_t>(position.Line);
  if (line >= FLineStarts.size()) return FText.size();
  std::size_t end = line + 1 < FLineStarts.size() ? FLineStarts[line + 1] : FText.size();
  while (end > FLineStarts[line] && (FText[end - 1] == '\n' || FText[end - 1] == '\r'))
    --end;
  const std::size_t start = FLineStarts[line];
  return start + OffsetOfUtf16Units(std::string_view(FText).substr(start, end - start),
                                    position.Character, TTextEncoding::Utf8);
}

void TLspDocument::TextChanged() {
  FAnsi.reset();
  FLineStarts.assign(1, 0);
  for (std::size_t i = 0; i < FText.size(); ++i) {
    if (EndsLine(FText, i)) FLineStarts.push_back(i + 1);
  }
}

}  // namespace zolt::lsp
