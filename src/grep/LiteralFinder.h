// Finds a literal in a block of bytes at memory speed, so that the search across scripts can
// skip a whole file, and every line of it, that cannot hold a match. Only ASCII letters match
// their other case when letter case is ignored, as in the pattern language.
#pragma once

#include <string>
#include <string_view>

namespace zolt {

class TLiteralFinder {
 public:
  static constexpr std::size_t npos = std::string_view::npos;

  TLiteralFinder(std::string literal, bool foldCase);

  bool Empty() const { return FLiteral.empty(); }
  std::size_t Length() const { return FLiteral.size(); }

  // The offset of the first occurrence in text that starts at from or later, or npos. An empty
  // literal occurs at from.
  std::size_t Find(std::string_view text, std::size_t from = 0) const;

 private:
  bool SameAt(const char* text) const;

  std::string FLiteral;
  bool FFoldCase;
};

}  // namespace zolt
