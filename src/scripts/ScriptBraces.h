// Which braces of a script count, and whether they balance. Each line is summed up once, so a
// check or a partner search walks the summaries and reads the text of one line only.
#pragma once

#include <algorithm>
#include <optional>
#include <string_view>

#include "ScriptWords.h"

namespace zolt {

// A line whose first non-blank character is ";".
bool IsCommentLine(std::string_view line);

// The part of a line in which braces can count: none on a comment line, up to a NUL otherwise,
// where the highlighter's scan of the line ends.
std::string_view CountedBraceText(std::string_view line);

// Whether the brace at offset of a line's counted text opens or closes a block: only where it
// stands alone, between blanks or the text's ends ("if (%x) { echo hi }"), or as the "{" that
// ends a definition's head after a ":" ("on 1:JOIN:#lounge:{"). Elsewhere it is text, as the
// client takes it: "echo -a <}}}", "$left(%b,$({,%a))", "%{", a ":}" in a popup item.
constexpr bool IsCountedBraceAt(std::string_view text, std::size_t offset) {
  const bool blankAfter = offset + 1 == text.size() || IsBlank(text[offset + 1]);
  const bool blankBefore = offset == 0 || IsBlank(text[offset - 1]);
  return blankAfter && (blankBefore || (text[offset] == '{' && text[offset - 1] == ':'));
}

// Calls take(offset, brace) for each "{" and "}" of the line that counts, in line order: the
// one place that says which braces count, for the brace check, the outline's depth and the
// brace partners alike.
template <typename TTake>
void ForEachCountedBrace(std::string_view line, TTake&& take) {
  const std::string_view text = CountedBraceText(line);
  // Most lines hold no brace at all; two quick searches find where any could start.
  for (std::size_t i = std::min(text.find('{'), text.find('}')); i < text.size(); ++i) {
    if ((text[i] == '{' || text[i] == '}') && IsCountedBraceAt(text, i)) take(i, text[i]);
  }
}

// A line's effect on the depth of "{" "}" blocks: Delta is opening minus closing braces;
// MinPrefix the lowest depth reached at any point of the line, the line starting at 0.
struct TLineBraces {
  int Delta = 0;
  int MinPrefix = 0;

  // The most depth gained over any stretch that ends at the line's end.
  int MaxSuffix() const { return Delta - MinPrefix; }
  friend bool operator==(const TLineBraces&, const TLineBraces&) = default;
};

TLineBraces ScanLineBraces(std::string_view line);

struct TBraceProblem {
  enum class TKind { UnmatchedClose, UnclosedOpen };
  TKind Kind;
  int Line;  // 1-based: the first "}" without a "{", or the outermost "{" still open at the end

  friend bool operator==(const TBraceProblem&, const TBraceProblem&) = default;
};

// "unmatched }" or "unclosed {".
std::string_view BraceProblemText(TBraceProblem::TKind kind);

// Follows the depth over a script's lines in order. Depth is not clamped: once a "}" finds
// no "{", the script is unbalanced there and the lines after it change nothing.
// Consecutive lines taken as one, so that a long script's brace check can pass over a block
// whose lines did not change without adding them one by one.
struct TBlockBraces {
  TLineBraces Braces;  // the block's braces as if it were one line
  int Lines = 0;
  int LastAtMinimum = 0;          // 0-based line of the block where depth last reaches its lowest
  bool EndsAboveMinimum = false;  // depth at the end of that line is above the lowest

  void AddLine(const TLineBraces& line);
};

class TBraceBalance {
 public:
  void AddLine(const TLineBraces& line);
  // Adds the block's lines at once; false, adding nothing, when one of its "}" has no "{"
  // (add its lines one by one then, to find the line).
  bool AddBlock(const TBlockBraces& block);
  // Whether a "}" without a "{" has been seen, so that the rest need not be added.
  bool Broken() const { return FUnmatchedClose.has_value(); }
  std::optional<TBraceProblem> Problem() const;

 private:
  int FLines = 0;
  int FDepth = 0;
  int FOutermostOpen = 0;  // 1-based line of the "{" that left depth 0 last, if still open
  std::optional<int> FUnmatchedClose;
};

}  // namespace zolt
