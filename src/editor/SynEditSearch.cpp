#include "SynEditSearch.h"

#include <QChar>
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "SynEditLines.h"
#include "platform/AnsiCodec.h"
#include "platform/TextEncoding.h"

namespace zolt {
namespace {

struct TCharTables {
  std::array<char, 256> Same{};        // every byte itself
  std::array<char, 256> AsciiLower{};  // A-Z lower-cased, every other byte itself
  std::array<bool, 256> Word{};        // letters, digits and "_"
};

// Word characters from the Unicode properties of each byte's character, so that every
// Windows-1252 letter counts.
const TCharTables& CharTables() {
  static const TCharTables tables = [] {
    TCharTables t;
    for (int byte = 0; byte < 256; ++byte) {
      const QChar c = AnsiCharToUnicode(static_cast<unsigned char>(byte));
      const auto index = static_cast<std::size_t>(byte);
      t.Same[index] = static_cast<char>(byte);
      t.AsciiLower[index] = byte < 0x80 ? kAnsiLowerCase[index] : static_cast<char>(byte);
      t.Word[index] = c.isLetter() || c.isDigit() || c == QLatin1Char('_');
    }
    return t;
  }();
  return tables;
}

bool IsWordChar(char c) {
  return CharTables().Word[static_cast<unsigned char>(c)];
}

// UTF-8 text with each character lower-cased whose lower case has as many bytes, so that
// offsets into it are offsets into the text.
std::string FoldedUtf8(std::string_view text) {
  std::string folded(text);
  for (std::size_t at = 0; at < text.size();) {
    const TUtf8Char decoded = DecodeUtf8At(text, at);
    if (decoded.Length == 0) {
      ++at;
      continue;
    }
    const char32_t lower = QChar::toLower(decoded.CodePoint);
    std::string bytes;
    AppendUtf8(bytes, lower);
    if (bytes.size() == decoded.Length) folded.replace(at, bytes.size(), bytes);
    at += decoded.Length;
  }
  return folded;
}

// Finds the search text within one line, nearest first in the search direction: a
// Knuth-Morris-Pratt scan, forward, or backward with the reversed search text. Its cost stays
// linear in the line whatever the text and the search text hold, also when many candidates
// fail the whole-word test.
class TLineMatcher {
 public:
  TLineMatcher(const std::string& search, TSynSearchOptions options, TTextEncoding encoding)
      : FCase((options & ssoMatchCase)          ? CharTables().Same
              : encoding == TTextEncoding::Utf8 ? CharTables().AsciiLower
                                                : kAnsiLowerCase),
        FUtf8(encoding == TTextEncoding::Utf8),
        FFoldUtf8(FUtf8 && (options & ssoMatchCase) == 0),
        FWholeWord((options & ssoWholeWord) != 0),
        FBackward((options & ssoBackwards) != 0),
        FPattern(Prepared(search)),
        FFallback(FallbackTable(FPattern)) {}

  std::size_t Length() const { return FPattern.size(); }

  // Where the nearest match in line[from, to) begins, or npos.
  std::size_t Find(std::string_view line, std::size_t from, std::size_t to) const {
    const std::size_t length = Length();
    if (to < from + length) return std::string_view::npos;
    if (FFoldUtf8 && !IsAscii(line)) {
      const std::string folded = FoldedUtf8(line);
      return Find(line, folded, from, to);
    }
    return Find(line, line, from, to);
  }

 private:
  // Compares the characters of folded, line as folded for the comparison (or line itself).
  std::size_t Find(std::string_view line, std::string_view folded, std::size_t from,
                   std::size_t to) const {
    const std::size_t length = Length();
    std::size_t matched = 0;
    for (std::size_t i = 0; i < to - from; ++i) {
      const std::size_t at = FBackward ? to - 1 - i : from + i;
      const char c = Folded(folded[at]);
      while (matched > 0 && FPattern[matched] != c)
        matched = FFallback[matched - 1];
      if (FPattern[matched] == c) ++matched;
      if (matched < length) continue;
      const std::size_t begin = FBackward ? at : at + 1 - length;
      if (!FWholeWord || IsWholeWord(line, begin)) return begin;
      matched = FFallback[length - 1];
    }
    return std::string_view::npos;
  }

  char Folded(char c) const { return FCase[static_cast<unsigned char>(c)]; }

  std::string Prepared(const std::string& search) const {
    const std::string source = FFoldUtf8 ? FoldedUtf8(search) : search;
    std::string prepared(source.size(), '\0');
    std::transform(source.begin(), source.end(), prepared.begin(),
                   [this](char c) { return Folded(c); });
    if (FBackward) std::reverse(prepared.begin(), prepared.end());
    return prepared;
  }

  // For each prefix of the pattern, the length of its longest proper prefix that is also its
  // suffix: where matching goes on after a mismatch.
  static std::vector<std::size_t> FallbackTable(const std::string& pattern) {
    std::vector<std::size_t> fallback(pattern.size(), 0);
    std::size_t k = 0;
    for (std::size_t i = 1; i < pattern.size(); ++i) {
      while (k > 0 && pattern[i] != pattern[k])
        k = fallback[k - 1];
      if (pattern[i] == pattern[k]) ++k;
      fallback[i] = k;
    }
    return fallback;
  }

  bool IsWholeWord(std::string_view line, std::size_t begin) const {
    const std::size_t end = begin + Length();
    return (begin == 0 ||
            !IsWordCharAt(line, FUtf8 ? Utf8CharStart(line, begin - 1) : begin - 1)) &&
           (end == line.size() || !IsWordCharAt(line, end));
  }

  // In UTF-8 a character is a letter or digit by its code point; a byte on its own, as in ANSI.
  bool IsWordCharAt(std::string_view line, std::size_t offset) const {
    if (!FUtf8) return IsWordChar(line[offset]);
    const TUtf8Char decoded = DecodeUtf8At(line, offset);
    if (decoded.Length <= 1) return IsWordChar(line[offset]);
    return QChar::isLetterOrNumber(decoded.CodePoint);
  }

  const std::array<char, 256>& FCase;
  bool FUtf8;
  bool FFoldUtf8;  // non-ASCII letters are folded before the bytes are compared
  bool FWholeWord;
  bool FBackward;
  std::string FPattern;  // folded and reversed as the line's characters are compared
  std::vector<std::size_t> FFallback;
};

// Where pos, at or after oldEnd, stands once the text up to oldEnd ends at newEnd instead.
TBufferCoord Shifted(TBufferCoord pos, TBufferCoord oldEnd, TBufferCoord newEnd) {
  if (pos.Line == oldEnd.Line) return {newEnd.Char + pos.Char - oldEnd.Char, newEnd.Line};
  return {pos.Char, pos.Line + newEnd.Line - oldEnd.Line};
}

class TUndoBlock {
 public:
  explicit TUndoBlock(TSynSearchTarget& target) : FTarget(target) { FTarget.BeginUndoBlock(); }
  ~TUndoBlock() { FTarget.EndUndoBlock(); }
  TUndoBlock(const TUndoBlock&) = delete;
  TUndoBlock& operator=(const TUndoBlock&) = delete;

 private:
  TSynSearchTarget& FTarget;
};

// One search or replace pass. FScope is the part of the scope still to be searched: each
// match moves its near end past the match, so a replacement is never searched again.
class TSearchPass {
 public:
  TSearchPass(TSynSearchTarget& target, const std::string& search, const std::string& replace,
              TSynSearchOptions options)
      : FTarget(target),
        FSearch(search),
        FReplace(replace),
        FOptions(options),
        FBackward((options & ssoBackwards) != 0),
        FMatcher(search, options, target.Encoding()),
        FScope(InitialScope()) {}

  int Find() {
    const std::optional<TSynTextSpan> match = NextMatch();
    if (!match) return 0;
    Select(*match);
    return 1;
  }

  int Replace() {
    const TUndoBlock undo(FTarget);
    bool ask = (FOptions & ssoPrompt) != 0;
    int found = 0;
    while (const std::optional<TSynTextSpan> match = NextMatch()) {
      ++found;
      TSynReplaceAction answer = TSynReplaceAction::raReplace;
      if (ask) {
        Select(*match);
        answer = FTarget.AskReplace(FSearch, FReplace, match->Begin.Line, match->Begin.Char);
      }
      if (answer == TSynReplaceAction::raCancel) break;
      if (answer != TSynReplaceAction::raSkip) ReplaceMatch(*match);
      if (answer == TSynReplaceAction::raReplaceAll) {
        ask = false;
      } else if ((FOptions & ssoReplaceAll) == 0) {
        break;
      }
    }
    return found;
  }

 private:
  TSynTextSpan InitialScope() const {
    const int last = FTarget.LineCount();
    if ((FOptions & ssoSelectedOnly) && FTarget.BlockBegin() != FTarget.BlockEnd())
      return {FTarget.BlockBegin(), FTarget.BlockEnd()};
    TSynTextSpan scope{{1, 1}, {static_cast<int>(FTarget.Line(last).size()) + 1, last}};
    if ((FOptions & ssoEntireScope) == 0) {
      // From the caret, past a selection (the match found last): a search in the other
      // direction right after one must not find the same match again.
      const bool selected = FTarget.BlockBegin() != FTarget.BlockEnd();
      if (FBackward) {
        scope.End = std::min(scope.End, selected ? FTarget.BlockBegin() : FTarget.CaretXY());
      } else {
        scope.Begin = std::max(scope.Begin, selected ? FTarget.BlockEnd() : FTarget.CaretXY());
      }
    }
    return scope;
  }

  std::optional<TSynTextSpan> NextMatch() {
    const int first = std::max(1, FScope.Begin.Line);
    const int last = std::min(FTarget.LineCount(), FScope.End.Line);
    for (int i = 0; i <= last - first; ++i) {
      const int line = FBackward ? last - i : first + i;
      const std::string_view text = FTarget.Line(line);
      const std::size_t from = line == FScope.Begin.Line ? Offset(text, FScope.Begin.Char) : 0;
      const std::size_t to = line == FScope.End.Line ? Offset(text, FScope.End.Char) : text.size();
      const std::size_t begin = FMatcher.Find(text, from, to);
      if (begin == std::string_view::npos) continue;
      const TBufferCoord matchBegin{static_cast<int>(begin) + 1, line};
      const TBufferCoord matchEnd{matchBegin.Char + static_cast<int>(FMatcher.Length()), line};
      if (FBackward) {
        FScope.End = matchBegin;
      } else {
        FScope.Begin = matchEnd;
      }
      return TSynTextSpan{matchBegin, matchEnd};
    }
    return std::nullopt;
  }

  // The byte offset of a 1-based column, a column past the line's end standing for its end.
  static std::size_t Offset(std::string_view text, int column) {
    return std::min(static_cast<std::size_t>(std::max(column, 1) - 1), text.size());
  }

  void Select(const TSynTextSpan& match) {
    if (FBackward) {
      FTarget.SetSelection(match.End, match.Begin);
    } else {
      FTarget.SetSelection(match.Begin, match.End);
    }
  }

  void ReplaceMatch(const TSynTextSpan& match) {
    const TBufferCoord end = FTarget.ReplaceRange(match.Begin, match.End, FReplace);
    if (FBackward) return;  // the text still to search lies before the replacement
    FScope.End = Shifted(FScope.End, match.End, end);
    FScope.Begin = end;
  }

  TSynSearchTarget& FTarget;
  const std::string FSearch;
  const std::string FReplace;
  TSynSearchOptions FOptions;
  bool FBackward;
  TLineMatcher FMatcher;
  TSynTextSpan FScope;
};

}  // namespace

int SearchReplace(TSynSearchTarget& target, const std::string& search, const std::string& replace,
                  TSynSearchOptions options) {
  if (search.empty() || target.LineCount() == 0) return 0;
  TSearchPass pass(target, search, replace, options);
  return (options & ssoReplace) ? pass.Replace() : pass.Find();
}

}  // namespace zolt
