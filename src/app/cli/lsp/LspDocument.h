// A document the client holds open: its text as the client sends it (UTF-8), changed in place by
// the client's edits, and the same text as the Windows-1252 bytes the scripts are read from.
// Positions count UTF-16 code units, as the protocol does; every Windows-1252 character is one,
// so a column of the bytes is the column the client means.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

class TLspDocument {
 public:
  TLspDocument(std::string uri, std::string utf8, int version);

  const std::string& Uri() const { return FUri; }
  int Version() const { return FVersion; }
  const std::string& Text() const { return FText; }

  void SetText(std::string utf8, int version);
  // Replaces the range by utf8. A position past a line's end means the line's end, and one past
  // the last line the text's end, as the protocol asks; a range given backwards is put in order.
  void Change(TRange range, std::string_view utf8, int version);

  // Cached until the next change.
  const TAnsiText& Ansi() const;

 private:
  std::size_t OffsetOf(TPosition position) const;
  void TextChanged();

  std::string FUri;
  std::string FText;
  int FVersion = 0;
  std::vector<std::size_t> FLineStarts;
  mutable std::optional<TAnsiText> FAnsi;
};

}  // namespace zolt::lsp
