#include "ScriptScanner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "PatternMatch.h"
#include "platform/AnsiBytes.h"
#include "platform/UniqueFd.h"
#include "scripts/ScriptCodec.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zolt {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool IsLineBreak(char c) {
  return c == '\n' || c == '\r';
}

std::string_view TrimLeft(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i]))
    ++i;
  return text.substr(i);
}

std::string_view Trim(std::string_view text) {
  text = TrimLeft(text);
  while (!text.empty() && IsBlank(text.back()))
    text.remove_suffix(1);
  return text;
}

// The length of the line break at end: CR LF counts as one break, a lone CR or LF as another.
std::size_t BreakLength(std::string_view text, std::size_t end) {
  if (end >= text.size()) return 0;
  return text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1;
}

#if defined(__SSE2__)
// Bit i set where data[i] is a CR or an LF, for the 64 bytes from data.
std::uint64_t LineBreakMask(const char* data) {
  const __m128i lineFeed = _mm_set1_epi8('\n');
  const __m128i carriageReturn = _mm_set1_epi8('\r');
  std::uint64_t mask = 0;
  for (int part = 0; part < 4; ++part) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * part));
    const auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(block, lineFeed), _mm_cmpeq_epi8(block, carriageReturn))));
    mask |= static_cast<std::uint64_t>(bits) << (16 * part);
  }
  return mask;
}
#endif

// Calls line(start, end, next) for every line of text, as the INI reader and the plain
// layout split it: a line ends at CR LF, a lone CR or a lone LF, and a final line break adds
// no empty line. next is where the following line starts. Stops when line returns false.
// The breaks are found 64 bytes at a time, which nearly always hold one.
template <typename LineFn>
void ForEachLine(std::string_view text, LineFn&& line) {
  const char* data = text.data();
  const std::size_t size = text.size();
  std::size_t start = 0;
  const auto atBreak = [&](std::size_t at) {
    if (at < start) return true;  // the LF of a CR LF
    const std::size_t next = at + BreakLength(text, at);
    const bool goOn = line(start, at, next);
    start = next;
    return goOn;
  };
  std::size_t i = 0;
#if defined(__SSE2__)
  for (; i + 64 <= size; i += 64) {
    for (std::uint64_t mask = LineBreakMask(data + i); mask != 0; mask &= mask - 1) {
      if (!atBreak(i + static_cast<std::size_t>(__builtin_ctzll(mask)))) return;
    }
  }
#endif
  for (; i < size; ++i) {
    if (IsLineBreak(data[i]) && !atBreak(i)) return;
  }
  if (start < size) line(start, size, size);
}

// The end of the line that starts at or before from: the first CR or LF, or the text's end.
std::size_t LineEndFrom(std::string_view text, std::size_t from) {
  while (from < text.size() && !IsLineBreak(text[from]))
    ++from;
  return from;
}

// An entry of a section: its key's line number, if the key names one, and its value as stored
// after the "=".
struct TScriptEntryLine {
  std::optional<std::size_t> Number;
  std::string_view Value;
};

// Any entry line, by the INI reading rules: leading blanks skipped, a ";" line is a comment,
// the key ends at the first "=" and is trimmed of blanks.
std::optional<TScriptEntryLine> AnyEntryLine(std::string_view line) {
  line = TrimLeft(line);
  if (line.empty() || line.front() == ';') return std::nullopt;
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return TScriptEntryLine{LineNumberOfKey(Trim(line.substr(0, equals))), line.substr(equals + 1)};
}

// The line as the editor writes it, "n12=...", read without searching the line: nearly every
// line of a script. nullopt for any other line, which AnyEntryLine then reads.
std::optional<TScriptEntryLine> ScriptKeyLine(std::string_view line) {
  constexpr std::size_t kMaxDigits = 18;  // no overflow
  if (line.size() < 3 || (line[0] | 0x20) != 'n') return std::nullopt;
  std::size_t number = 0;
  std::size_t i = 1;
  for (; i < line.size() && i <= kMaxDigits && line[i] >= '0' && line[i] <= '9'; ++i)
    number = number * 10 + static_cast<std::size_t>(line[i] - '0');
  if (i == 1 || i >= line.size() || line[i] != '=' || (line[1] == '0' && i > 2))
    return std::nullopt;
  return TScriptEntryLine{number, line.substr(i + 1)};
}

// The key of the next line in the editor's own layout, "n0=", "n1=", ..., counted up in text.
class TNextScriptKey {
 public:
  std::string_view Text() const { return {FText.data(), FLength}; }
  std::size_t Number() const { return FNumber; }

  void Advance() {
    ++FNumber;
    std::size_t digit = FLength - 2;  // the last digit, before the "="
    for (; digit >= 1 && FText[digit] == '9'; --digit)
      FText[digit] = '0';
    if (digit >= 1) {
      ++FText[digit];
      return;
    }
    FText[1] = '1';  // 9...9 became 10...0: one digit more
    FText[FLength - 1] = '0';
    FText[FLength++] = '=';
  }

 private:
  std::array<char, 24> FText{'n', '0', '='};  // room for any number a size_t holds
  std::size_t FLength = 3;
  std::size_t FNumber = 0;
};

bool SameSectionName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return kAnsiLowerCase[static_cast<unsigned char>(x)] ==
                  kAnsiLowerCase[static_cast<unsigned char>(y)];
         });
}

// Whether the line, as the INI reader splits them, is a section header: only blanks before its
// "[" and a "]" after it.
bool IsSectionHeader(std::string_view line) {
  const std::string_view trimmed = TrimLeft(line);
  return !trimmed.empty() && trimmed.front() == '[' && trimmed.find(']') != std::string_view::npos;
}

// Where the lines of the first section named section (letter case aside) start, as the INI
// reader takes them: on the line after its header; they run up to the next header line. The
// name between "[" and "]" is trimmed of blanks. Only the "["s of the text are visited.
std::optional<std::size_t> SectionStart(std::string_view text, std::string_view section) {
  for (std::size_t at = text.find('['); at != std::string_view::npos; at = text.find('[', at + 1)) {
    std::size_t lineStart = at;
    while (lineStart > 0 && IsBlank(text[lineStart - 1]))
      --lineStart;
    if (lineStart > 0 && !IsLineBreak(text[lineStart - 1])) continue;
    const std::size_t end = LineEndFrom(text, at);
    const std::size_t close = text.substr(0, end).rfind(']');
    if (close == std::string_view::npos || close < at) continue;
    if (SameSectionName(Trim(text.substr(at + 1, close - at - 1)), section))
      return end + BreakLength(text, end);
    at = end;
  }
  return std::nullopt;
}

// Whether the line starts with the key, compared here rather than by a library call: this is
// the one test nearly every line of a script gets.
bool StartsWithKey(std::string_view line, std::string_view key) {
  if (line.size() < key.size()) return false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (line[i] != key[i]) return false;
  }
  return true;
}

}  // namespace

// ---- reading ----

TFileBytes::TFileBytes(TFileBytes&& other) noexcept
    : FData(std::move(other.FData)),
      FCapacity(std::exchange(other.FCapacity, 0)),
      FSize(std::exchange(other.FSize, 0)) {}

TFileBytes& TFileBytes::operator=(TFileBytes&& other) noexcept {
  FData = std::move(other.FData);
  FCapacity = std::exchange(other.FCapacity, 0);
  FSize = std::exchange(other.FSize, 0);
  return *this;
}

void TFileBytes::Reserve(std::size_t capacity) {
  if (capacity <= FCapacity) return;
  // Grown by half at least, in whole 64 KiB steps: files of about the same size then share a
  // buffer instead of each touching fresh memory.
  constexpr std::size_t kStep = 65536;
  capacity = std::max(capacity, FCapacity + FCapacity / 2);
  capacity = (capacity + kStep - 1) / kStep * kStep;
  auto larger = std::make_unique_for_overwrite<char[]>(capacity);
  if (FSize > 0) std::memcpy(larger.get(), FData.get(), FSize);
  FData = std::move(larger);
  FCapacity = capacity;
}

bool TFileBytes::Read(const std::string& path) {
  FSize = 0;
  const TUniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) return false;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  // One byte more than the file holds, so that reading to its end needs no growing.
  const auto size = static_cast<std::size_t>(info.st_size);
  Reserve(size + 1);
  // The file as it was when opened: no read more to learn that it ended, a system call per
  // file. A file that tells no size (as some system files) is read to its end.
  while (size == 0 || FSize < size) {
    if (FSize == FCapacity) Reserve(FCapacity + 65536);  // the file grows while it is read
    const ssize_t got = ::read(fd.get(), FData.get() + FSize, FCapacity - FSize);
    if (got < 0) {
      if (errno == EINTR) continue;
      FSize = 0;
      return false;
    }
    if (got == 0) return true;
    FSize += static_cast<std::size_t>(got);
  }
  return true;
}

// ---- matching ----

// A line that may match: it holds the required literal, or there is none to look for.
struct TScriptScanner::TCandidate {
  std::size_t Index;  // 0-based line number
  std::string_view Text;
  // Where the literal first occurs in Text, as the walk found it, or npos when the walk cannot
  // tell (the occurrence it saw starts before Text or runs past its end).
  std::size_t LiteralAt;

  // The candidate of a line whose text ends where the line does; text lies in the block that
  // literalAt, the first occurrence at or after the line's start, counts in.
  static TCandidate Of(std::size_t index, std::string_view text, std::string_view block,
                       std::size_t literalAt, std::size_t literalLength) {
    const auto textStart = static_cast<std::size_t>(text.data() - block.data());
    const bool inText =
        literalAt >= textStart && literalAt + literalLength <= textStart + text.size();
    return {index, text, inText ? literalAt - textStart : TLiteralFinder::npos};
  }
};

TScriptScanner::TScriptScanner(std::string_view compiled, int startPosition)
    : FCompiled(compiled),
      FStartPosition(startPosition),
      FFinder(RequiredLiteral(compiled), startPosition < 0),
      FOnlyLiterals(!FFinder.Empty() && FFinder.Length() * 2 == compiled.size()) {}

void TScriptScanner::Scan(const TScriptNodeInfo& script, const std::atomic<bool>& stop,
                          TScriptOutcome& outcome) const {
  outcome.Hits.clear();
  outcome.LinesRead = 0;
  outcome.Error = nullptr;
  if (!outcome.Text.Read(script.ScriptFile)) return;
  // Every line is part of the file, so a file without the literal has no match.
  const std::string_view text = outcome.Text.View();
  if (FFinder.Find(text) == TLiteralFinder::npos) return;
  if (script.IsPlainText) {
    ScanPlain(text, stop, outcome);
  } else {
    ScanIni(text, script.SectionName, stop, outcome);
  }
}

// The script is the first value of each key n0, n1, ... up to the first number missing; a key
// counts only below the number of the section's entries. Only the lines that hold the literal
// are kept for matching, found by looking for the literal from line to line.
void TScriptScanner::ScanIni(std::string_view text, std::string_view section,
                             const std::atomic<bool>& stop, TScriptOutcome& outcome) const {
  const std::optional<std::size_t> bodyStart = SectionStart(text, section);
  if (!bodyStart) return;
  // The section's lines and what follows them: the walk below ends at the next header, so
  // that no pass of its own looks for it.
  const std::string_view rest = text.substr(*bodyStart);
  std::size_t literalAt = FFinder.Find(rest);
  if (literalAt == TLiteralFinder::npos) return;

  thread_local std::vector<std::uint8_t> numberSeen;
  thread_local std::vector<TCandidate> candidates;
  numberSeen.clear();
  candidates.clear();
  // While the lines run "n0=", "n1=", ... as the editor writes them, each is only compared
  // with the key it must have; the first other line hands over to the general reading, which
  // then knows the keys seen so far.
  TNextScriptKey key;
  bool inKeyOrder = true;
  std::size_t entries = 0;
  ForEachLine(rest, [&](std::size_t start, std::size_t end, std::size_t next) {
    const std::size_t lineLiteralAt = literalAt;  // the first occurrence from this line on
    const bool holdsLiteral = literalAt < end;
    if (literalAt < next) literalAt = FFinder.Find(rest, next);
    const std::string_view line = rest.substr(start, end - start);
    if (inKeyOrder) {
      if (StartsWithKey(line, key.Text())) {
        if (holdsLiteral)
          candidates.push_back(TCandidate::Of(key.Number(),
                                              TrimLeft(line.substr(key.Text().size())), rest,
                                              lineLiteralAt, FFinder.Length()));
        key.Advance();
        return !stop.load(std::memory_order_relaxed);
      }
      inKeyOrder = false;
      entries = key.Number();
      numberSeen.assign(key.Number(), 1);
    }
    if (IsSectionHeader(line)) return false;
    std::optional<TScriptEntryLine> entry = ScriptKeyLine(line);
    if (!entry) entry = AnyEntryLine(line);
    if (!entry) return true;
    ++entries;
    // A number past the count of lines can never be reached without a gap.
    if (!entry->Number || *entry->Number > rest.size()) return true;
    const std::size_t number = *entry->Number;
    if (numberSeen.size() <= number) numberSeen.resize(number + 1);
    if (numberSeen[number]) return true;  // the first value of a key counts
    numberSeen[number] = 1;
    if (holdsLiteral) {
      candidates.push_back(
          TCandidate::Of(number, TrimLeft(entry->Value), rest, lineLiteralAt, FFinder.Length()));
    }
    return !stop.load(std::memory_order_relaxed);
  });
  std::size_t lineCount = 0;
  if (inKeyOrder) {
    lineCount = key.Number();
  } else {
    const std::size_t limit = std::min(entries, numberSeen.size());
    while (lineCount < limit && numberSeen[lineCount])
      ++lineCount;
  }
  MatchCandidates(candidates, lineCount, stop, outcome);
}

void TScriptScanner::ScanPlain(std::string_view text, const std::atomic<bool>& stop,
                               TScriptOutcome& outcome) const {
  text = text.substr(0, text.find('\0'));  // a NUL ends a plain script
  std::size_t literalAt = FFinder.Find(text);
  thread_local std::vector<TCandidate> candidates;
  candidates.clear();
  std::size_t lineCount = 0;
  ForEachLine(text, [&](std::size_t start, std::size_t end, std::size_t next) {
    if (literalAt < end) {
      candidates.push_back(TCandidate::Of(lineCount, text.substr(start, end - start), text,
                                          literalAt, FFinder.Length()));
    }
    if (literalAt < next) literalAt = FFinder.Find(text, next);
    ++lineCount;
    return !stop.load(std::memory_order_relaxed);
  });
  MatchCandidates(candidates, lineCount, stop, outcome);
}

void TScriptScanner::MatchCandidates(std::vector<TCandidate>& candidates, std::size_t lineCount,
                                     const std::atomic<bool>& stop, TScriptOutcome& outcome) const {
  std::erase_if(candidates,
                [lineCount](const TCandidate& line) { return line.Index >= lineCount; });
  const auto byIndex = [](const TCandidate& a, const TCandidate& b) { return a.Index < b.Index; };
  if (!std::is_sorted(candidates.begin(), candidates.end(), byIndex))
    std::sort(candidates.begin(), candidates.end(), byIndex);
  outcome.LinesRead = static_cast<int>(lineCount);
  for (const TCandidate& line : candidates) {
    if (stop.load(std::memory_order_relaxed)) return;
    if (FOnlyLiterals) {
      // A term of literals only matches first where they first occur.
      const std::size_t at =
          line.LiteralAt != TLiteralFinder::npos ? line.LiteralAt : FFinder.Find(line.Text);
      if (at != TLiteralFinder::npos) {
        outcome.Hits.push_back({static_cast<int>(line.Index + 1), line.Text, static_cast<int>(at),
                                static_cast<int>(FFinder.Length())});
      }
      continue;
    }
    int position = FStartPosition;
    int length = 0;
    try {
      length = FindPattern(line.Text, FCompiled, position);
    } catch (...) {
      outcome.Error = std::current_exception();
      outcome.LinesRead = static_cast<int>(line.Index);
      return;
    }
    if (length > 0) {
      outcome.Hits.push_back({static_cast<int>(line.Index + 1), line.Text, position - 1, length});
    }
  }
}

}  // namespace zolt
