// A document the client holds open: its text as the client sends it (UTF-8), changed in place by
// the client's edits, and the same text as the bytes the scripts are read from, in the encoding
// of the document's file: Windows-1252 or UTF-8. Positions count UTF-16 code units, as the
// protocol does; in Windows-1252 every character is one, so there a column of the bytes is the
// column the client means.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextEncoding.h"

namespace zolt::lsp {

struct TPosition {
  int Line = 0;       // 0-based
  int Character = 0;  // 0-based, in UTF-16 code units

  friend bool operator==(const TPosition&, const TPosition&) = default;
};

struct TRange {
  TPosition Start;
  TPosition End;

  friend bool operator==(const TRange&, const TRange&) = default;
};

// A character of the client's text that Windows-1252 cannot hold.
struct TUnencodable {
  TRange Range;
  std::string Message;  // UTF-8
};

// The client's text in Windows-1252: each character it cannot hold stands as one SUB byte
// (0x1A) per UTF-16 code unit, so that columns and lines stay where the client has them.
struct TAnsiText {
  std::string Bytes;
  std::vector<TUnencodable> Unencodable;
};

TAnsiText ToAnsiText(std::string_view utf8);

// The UTF-16 code units of script bytes: in Windows-1252 one a byte; in UTF-8 two for a
// character beyond U+FFFF and one for any other, a byte that starts no valid sequence included.
int Utf16Units(std::string_view bytes, TTextEncoding encoding);
// The offset in bytes where that many units from the start end, at most bytes' size; a
// character that the units end inside counts whole.
std::size_t OffsetOfUtf16Units(std::string_view bytes, int units, TTextEncoding encoding);

// Script bytes as the client's UTF-8 text; in UTF-8 a byte that starts no valid sequence stands
// for its Windows-1252 character, as the editor shows it.
std::string ClientText(std::string_view bytes, TTextEncoding encoding);

class TLspDocument {
 public:
  TLspDocument(std::string uri, std::string utf8, int version,
               TTextEncoding encoding = TTextEncoding::Ansi);

  const std::string& Uri() const { return FUri; }
  int Version() const { return FVersion; }
  const std::string& Text() const { return FText; }
  TTextEncoding Encoding() const { return FEncoding; }
  void SetEncoding(TTextEncoding encoding);

  void SetText(std::string utf8, int version);
  // Replaces the range by utf8. A position past a line's end means the line's end, and one past
  // the last line the text's end, as the protocol asks; a range given backwards is put in order.
  void Change(TRange range, std::string_view utf8, int version);

  // The text in the document's encoding, cached until the next change.
  std::string_view Bytes() const;
  // The characters of the text that the encoding cannot hold (only Windows-1252 has any).
  std::span<const TUnencodable> Unencodable() const;

 private:
  const TAnsiText& Ansi() const;
  std::size_t OffsetOf(TPosition position) const;
  void TextChanged();

  std::string FUri;
  std::string FText;
  int FVersion = 0;
  TTextEncoding FEncoding;
  std::vector<std::size_t> FLineStarts;
  mutable std::optional<TAnsiText> FAnsi;
};

}  // namespace zolt::lsp
