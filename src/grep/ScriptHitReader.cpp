#include "ScriptHitReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "PatternMatch.h"
#include "platform/AnsiBytes.h"
#include "platform/Blanks.h"
#include "platform/FileIO.h"
#include "platform/UniqueFd.h"
#include "scripts/ScriptCodec.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zolt {
namespace {

bool IsLineBreak(char c) {
  return c == '\n' || c == '\r';
}

// The length of the line break at end: CR LF counts as one break, a lone CR or LF as another.
std::size_t BreakLength(std::string_view text, std::size_t end) {
  if (end >= text.size()) return 0;
  return text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1;
}

// Where the line breaks are among 64 bytes: bit i of each mask stands for byte i.
struct TBreakMasks {
  std::uint64_t LineFeeds = 0;
  std::uint64_t Returns = 0;
};

TBreakMasks BreakMasksOf(const char* data) {
  TBreakMasks masks;
#if defined(__SSE2__)
  const __m128i lineFeed = _mm_set1_epi8('\n');
  const __m128i carriageReturn = _mm_set1_epi8('\r');
  for (int part = 0; part < 4; ++part) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * part));
    const auto bitsOf = [](__m128i equal) {
      return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(equal)));
    };
    masks.LineFeeds |= bitsOf(_mm_cmpeq_epi8(block, lineFeed)) << (16 * part);
    masks.Returns |= bitsOf(_mm_cmpeq_epi8(block, carriageReturn)) << (16 * part);
  }
#else
  for (int i = 0; i < 64; ++i) {
    masks.LineFeeds |= static_cast<std::uint64_t>(data[i] == '\n') << i;
    masks.Returns |= static_cast<std::uint64_t>(data[i] == '\r') << i;
  }
#endif
  return masks;
}

// Calls atStart(start) for the start of every line of text after the one at from, which must
// start a line, as the INI reader and the plain layout split them: a line ends at CR LF, a lone
// CR or a lone LF, and a final line break adds no empty line. Stops when atStart returns
// false. The starts are found 64 bytes at a time, from the masks of the breaks, so that a line
// costs a few instructions and no branch on its bytes.
template <typename StartFn>
void ForEachLineStart(std::string_view text, std::size_t from, StartFn&& atStart) {
  const char* data = text.data();
  const std::size_t size = text.size();
  std::uint64_t breakBefore = 0;   // the last byte of the previous 64 was a break
  std::uint64_t returnBefore = 0;  // ... was a CR
  // A start follows every break but the CR of a CR LF.
  const auto startsIn = [&](const TBreakMasks& masks) {
    const std::uint64_t breaks = masks.LineFeeds | masks.Returns;
    const std::uint64_t starts =
        (breaks << 1 | breakBefore) & ~((masks.Returns << 1 | returnBefore) & masks.LineFeeds);
    breakBefore = breaks >> 63;
    returnBefore = masks.Returns >> 63;
    return starts;
  };
  std::size_t i = from;
  for (; i + 64 <= size; i += 64) {
    for (std::uint64_t starts = startsIn(BreakMasksOf(data + i)); starts != 0;
         starts &= starts - 1) {
      if (!atStart(i + static_cast<std::size_t>(__builtin_ctzll(starts)))) return;
    }
  }
  if (i == size) return;
  // The loop above once more, written out: shared through a lambda it cost the walk 13 %.
  std::array<char, 64> tail{};
  const std::size_t tailSize = size - i;
  std::memcpy(tail.data(), data + i, tailSize);
  // A break that ends the text starts no line.
  for (std::uint64_t starts = startsIn(BreakMasksOf(tail.data())) & ((1ULL << tailSize) - 1);
       starts != 0; starts &= starts - 1) {
    if (!atStart(i + static_cast<std::size_t>(__builtin_ctzll(starts)))) return;
  }
}

// The end of the line that runs from start up to next, where the following line starts: before
// its CR LF, CR or LF, if it has one. Only its break holds a CR or an LF.
std::size_t LineEnd(std::string_view text, std::size_t start, std::size_t next) {
  std::size_t end = next;
  if (end > start && text[end - 1] == '\n') --end;
  if (end > start && text[end - 1] == '\r') --end;
  return end;
}

// Calls line(start, end, next) for every line of text from from on, which must start a line
// (see ForEachLineStart); next is where the following line starts. Stops when line returns
// false.
template <typename LineFn>
void ForEachLine(std::string_view text, std::size_t from, LineFn&& line) {
  std::size_t start = from;
  bool goOn = true;
  ForEachLineStart(text, from, [&](std::size_t next) {
    goOn = line(start, LineEnd(text, start, next), next);
    start = next;
    return goOn;
  });
  if (goOn && start < text.size()) line(start, LineEnd(text, start, text.size()), text.size());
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
  line = TrimLeadingBlanks(line);
  if (line.empty() || line.front() == ';') return std::nullopt;
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return TScriptEntryLine{LineNumberOfKey(TrimBlanks(line.substr(0, equals))),
                          line.substr(equals + 1)};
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

// The key of the next line in the editor's own layout, "n0=", "n1=", ..., held as the 64-bit
// word its bytes make, so that nearly every line of a script is checked with one comparison.
// Keys longer than the word (from n1000000 on) do not fit and are left to the general reading.
class TNextScriptKey {
 public:
  TNextScriptKey() : TNextScriptKey(Spelled(0)) {}

  bool Fits() const { return FLength <= sizeof FWord; }
  std::size_t Number() const { return FNumber; }
  std::size_t Length() const { return FLength; }

  // Whether the line that starts at start in text begins with the key; only while it fits.
  bool StartsLineAt(std::string_view text, std::size_t start) const {
    const std::size_t available = text.size() - start;
    if (available >= sizeof FWord) {
      std::uint64_t word = 0;
      std::memcpy(&word, text.data() + start, sizeof word);
      return ((word ^ FWord) & FMask) == 0;
    }
    return available >= FLength && std::memcmp(text.data() + start, &FWord, FLength) == 0;
  }

  void Advance() {
    ++FNumber;
    for (std::size_t digit = FLength - 2; digit >= 1 && Fits(); --digit) {
      const std::size_t shift = ShiftOfByte(digit);
      if ((FWord >> shift & 0xFF) != '9') {
        FWord += std::uint64_t{1} << shift;
        return;
      }
      FWord -= std::uint64_t{'9' - '0'} << shift;
    }
    *this = Spelled(FNumber);  // 9...9 became 10...0: one digit more
  }

 private:
  // Where the byte at index sits in the word, as the machine stores words.
  static std::size_t ShiftOfByte(std::size_t index) {
    return 8 * (std::endian::native == std::endian::little ? index : sizeof(FWord) - 1 - index);
  }

  // Made anew rather than changed in place, so that the walk can keep the key in registers.
  static TNextScriptKey Spelled(std::size_t number) {
    TNextScriptKey key(number);
    std::array<char, 24> text{'n'};  // room for any number a size_t holds
    char* const end = std::to_chars(text.data() + 1, text.data() + text.size() - 1, number).ptr;
    *end = '=';
    key.FLength = static_cast<std::size_t>(end + 1 - text.data());
    std::memcpy(&key.FWord, text.data(), sizeof key.FWord);
    std::array<unsigned char, sizeof key.FMask> mask{};
    std::fill_n(mask.begin(), std::min(key.FLength, mask.size()), 0xFF);
    std::memcpy(&key.FMask, mask.data(), sizeof key.FMask);
    return key;
  }

  explicit TNextScriptKey(std::size_t number) : FNumber(number) {}

  std::uint64_t FWord = 0;  // the key's first 8 bytes, zero after its end
  std::uint64_t FMask = 0;  // 0xFF in each byte of the key
  std::size_t FLength = 0;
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
  const std::string_view trimmed = TrimLeadingBlanks(line);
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
    // Within the line only: a search back past it would make many lines cost their square.
    const std::size_t close = text.substr(at, end - at).rfind(']');
    if (close == std::string_view::npos) continue;
    if (SameSectionName(TrimBlanks(text.substr(at + 1, close - 1)), section))
      return end + BreakLength(text, end);
    at = end;
  }
  return std::nullopt;
}

// ---- reading ----

// A file's bytes in a buffer that is kept for the next file, so that reading many files
// neither allocates nor clears memory for each.
class TFileBytes {
 public:
  // 0, or why the file could not be read (FileErrorText).
  int Read(const std::string& path);
  std::string_view View() const { return {FData.get(), FSize}; }

 private:
  void Reserve(std::size_t capacity);

  std::unique_ptr<char[]> FData;
  std::size_t FCapacity = 0;
  std::size_t FSize = 0;
};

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

int TFileBytes::Read(const std::string& path) {
  FSize = 0;
  TUniqueFd fd;
  struct stat info {};
  if (const int error = OpenRegularFile(path, fd, info)) return error;
  // One byte more than the file holds, so that reading to its end needs no growing.
  const auto size = static_cast<std::size_t>(info.st_size);
  try {
    Reserve(size + 1);
    // The file as it was when opened: no read more to learn that it ended, a system call per
    // file. A file that tells no size (as some system files) is read to its end.
    while (size == 0 || FSize < size) {
      if (FSize == FCapacity) Reserve(FCapacity + 65536);  // the file grows while it is read
      const ssize_t got = ::read(fd.get(), FData.get() + FSize, FCapacity - FSize);
      if (got < 0) {
        if (errno == EINTR) continue;
        FSize = 0;
        return errno;
      }
      if (got == 0) return 0;
      FSize += static_cast<std::size_t>(got);
    }
  } catch (const std::bad_alloc&) {
    FSize = 0;
    return ENOMEM;
  }
  return 0;
}

}  // namespace

// ---- matching ----

// A line that may match: it holds the required literal, or there is none to look for.
struct TScriptHitReader::TCandidate {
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

TScriptHitReader::TScriptHitReader(const TTermForms& forms, bool tellEncodings)
    : FForms(forms), FTellEncodings(tellEncodings) {}

namespace {

void ClearOutcome(TScriptOutcome& outcome) {
  outcome.Hits.clear();
  outcome.LinesRead = 0;
  outcome.Error = nullptr;
  outcome.ReadError = 0;
}

}  // namespace

void TScriptHitReader::ReadLines(const std::vector<std::string>& lines, TTextEncoding encoding,
                                 const std::atomic<bool>& stop, TScriptOutcome& outcome) const {
  ClearOutcome(outcome);
  const TTermForm& form = FForms.For(encoding);
  TLinesEncoding linesEncoding(encoding);
  thread_local std::vector<TCandidate> candidates;
  candidates.clear();
  for (std::size_t index = 0; index < lines.size(); ++index) {
    if (stop.load(std::memory_order_relaxed)) return;
    const std::size_t literalAt = form.Finder.Find(lines[index]);
    if (literalAt != TLiteralFinder::npos) candidates.push_back({index, lines[index], literalAt});
  }
  MatchCandidates(candidates, lines.size(), form, linesEncoding, stop, outcome);
}

void TScriptHitReader::Read(const TScriptNodeInfo& script, const std::atomic<bool>& stop,
                            TScriptOutcome& outcome) const {
  ClearOutcome(outcome);
  // A buffer per thread: files of about the same size then share it instead of each touching
  // fresh memory, which on some machines costs more than reading a file into it.
  thread_local TFileBytes file;
  outcome.ReadError = file.Read(script.ScriptFile);
  if (outcome.ReadError != 0) return;
  TLinesEncoding encoding(file.View());
  std::string_view text = file.View();
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  const TTermForm& form = FForms.For(FForms.Choice() == TFormChoice::PerFile ? encoding.OfScript()
                                                                             : TTextEncoding::Ansi);
  // Every line is part of the file, so a file without the literal has no match.
  if (form.Finder.Find(text) == TLiteralFinder::npos) return;
  if (script.IsPlainText) {
    ReadPlain(text, form, encoding, stop, outcome);
  } else {
    ReadIni(text, script.SectionName, form, encoding, stop, outcome);
  }
}

// The script is the first value of each key n0, n1, ... up to the first number missing; a key
// counts only below the number of the section's entries. Only the lines that hold the literal
// are kept for matching, found by looking for the literal from line to line.
void TScriptHitReader::ReadIni(std::string_view text, std::string_view section,
                               const TTermForm& form, TLinesEncoding& encoding,
                               const std::atomic<bool>& stop, TScriptOutcome& outcome) const {
  const TLiteralFinder& finder = form.Finder;
  const std::optional<std::size_t> bodyStart = SectionStart(text, section);
  if (!bodyStart) return;
  // The section's lines and what follows them: the walk below ends at the next header, so
  // that no pass of its own looks for it.
  const std::string_view rest = text.substr(*bodyStart);
  std::size_t literalAt = finder.Find(rest);
  if (literalAt == TLiteralFinder::npos) return;

  thread_local std::vector<TCandidate> candidates;
  candidates.clear();
  const TKeyRun run = WalkKeyOrder(rest, finder, literalAt, candidates, stop);
  if (run.OtherLineAt == TLiteralFinder::npos) {
    MatchCandidates(candidates, run.Lines, form, encoding, stop, outcome);
    return;
  }
  // From the first line out of order on, the general reading, knowing the keys seen so far.
  thread_local std::vector<std::uint8_t> numberSeen;
  numberSeen.assign(run.Lines, 1);
  std::size_t entries = run.Lines;
  ForEachLine(rest, run.OtherLineAt, [&](std::size_t start, std::size_t end, std::size_t next) {
    const std::size_t lineLiteralAt = literalAt;  // the first occurrence from this line on
    const bool holdsLiteral = literalAt < end;
    if (literalAt < next) literalAt = finder.Find(rest, next);
    const std::string_view line = rest.substr(start, end - start);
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
      candidates.push_back(TCandidate::Of(number, TrimLeadingBlanks(entry->Value), rest,
                                          lineLiteralAt, finder.Length()));
    }
    return !stop.load(std::memory_order_relaxed);
  });
  const std::size_t limit = std::min(entries, numberSeen.size());
  std::size_t lineCount = 0;
  while (lineCount < limit && numberSeen[lineCount])
    ++lineCount;
  MatchCandidates(candidates, lineCount, form, encoding, stop, outcome);
}

// The lines from the start of text while they run "n0=", "n1=", ... as the editor writes them,
// nearly every script: each is only compared with the key it must have, and only a line that
// holds the literal is looked at further. literalAt is the first occurrence of the literal from
// the line the walk is on.
TScriptHitReader::TKeyRun TScriptHitReader::WalkKeyOrder(std::string_view text,
                                                         const TLiteralFinder& finder,
                                                         std::size_t& literalAt,
                                                         std::vector<TCandidate>& candidates,
                                                         const std::atomic<bool>& stop) {
  TNextScriptKey key;
  if (!key.StartsLineAt(text, 0)) return {0, 0};
  std::size_t lineStart = 0;
  std::size_t occurrence = literalAt;  // a local, so that it can stay in a register
  // The line from lineStart, with the key number and its length, ends before next and holds
  // the occurrence, or its break does. Returns the next occurrence.
  const auto occurrenceSeen = [&finder, text, &candidates](std::size_t start, std::size_t next,
                                                           std::size_t number,
                                                           std::size_t keyLength, std::size_t at) {
    const std::size_t end = LineEnd(text, start, next);
    if (at < end) {
      const std::size_t valueStart = start + keyLength;
      candidates.push_back(
          TCandidate::Of(number, TrimLeadingBlanks(text.substr(valueStart, end - valueStart)), text,
                         at, finder.Length()));
    }
    return finder.Find(text, next);
  };
  std::size_t otherLineAt = TLiteralFinder::npos;
  ForEachLineStart(text, 0, [&](std::size_t start) {
    if (occurrence < start)
      occurrence = occurrenceSeen(lineStart, start, key.Number(), key.Length(), occurrence);
    key.Advance();
    // A stop hands over too: the general reading stops at its first line.
    if (!key.Fits() || !key.StartsLineAt(text, start) || stop.load(std::memory_order_relaxed)) {
      otherLineAt = start;
      return false;
    }
    lineStart = start;
    return true;
  });
  if (otherLineAt == TLiteralFinder::npos) {
    if (occurrence < text.size())
      occurrence = occurrenceSeen(lineStart, text.size(), key.Number(), key.Length(), occurrence);
    key.Advance();
  }
  literalAt = occurrence;
  return {key.Number(), otherLineAt};
}

void TScriptHitReader::ReadPlain(std::string_view text, const TTermForm& form,
                                 TLinesEncoding& encoding, const std::atomic<bool>& stop,
                                 TScriptOutcome& outcome) const {
  const TLiteralFinder& finder = form.Finder;
  text = text.substr(0, text.find('\0'));  // a NUL ends a plain script
  std::size_t literalAt = finder.Find(text);
  thread_local std::vector<TCandidate> candidates;
  candidates.clear();
  std::size_t lineCount = 0;
  ForEachLine(text, 0, [&](std::size_t start, std::size_t end, std::size_t next) {
    if (literalAt < end) {
      candidates.push_back(TCandidate::Of(lineCount, text.substr(start, end - start), text,
                                          literalAt, finder.Length()));
    }
    if (literalAt < next) literalAt = finder.Find(text, next);
    ++lineCount;
    return !stop.load(std::memory_order_relaxed);
  });
  MatchCandidates(candidates, lineCount, form, encoding, stop, outcome);
}

void TScriptHitReader::MatchCandidates(std::vector<TCandidate>& candidates, std::size_t lineCount,
                                       const TTermForm& form, TLinesEncoding& encoding,
                                       const std::atomic<bool>& stop,
                                       TScriptOutcome& outcome) const {
  std::erase_if(candidates,
                [lineCount](const TCandidate& line) { return line.Index >= lineCount; });
  const auto byIndex = [](const TCandidate& a, const TCandidate& b) { return a.Index < b.Index; };
  if (!std::is_sorted(candidates.begin(), candidates.end(), byIndex))
    std::sort(candidates.begin(), candidates.end(), byIndex);
  outcome.LinesRead = static_cast<int>(lineCount);
  // Each hit's line is copied while it is still in this core's cache: the file's buffer can
  // go back at once, and whoever reports the hits reads them one after the other.
  std::size_t lineBytes = 0;
  for (const TCandidate& line : candidates)
    lineBytes += line.Text.size();
  outcome.HitLines.clear();
  outcome.HitLines.reserve(lineBytes);  // no reallocation below: the hits point into it
  const auto addHit = [this, &outcome, &encoding](const TCandidate& line, int matchStart,
                                                  int matchLength) {
    const std::size_t at = outcome.HitLines.size();
    outcome.HitLines.append(line.Text);
    outcome.Hits.push_back({static_cast<int>(line.Index + 1),
                            std::string_view(outcome.HitLines).substr(at, line.Text.size()),
                            matchStart, matchLength,
                            FTellEncodings ? encoding.OfLine(line.Text) : TTextEncoding::Ansi});
  };
  for (const TCandidate& line : candidates) {
    if (stop.load(std::memory_order_relaxed)) return;
    if (form.OnlyLiterals) {
      // A term of literals only matches first where they first occur.
      const std::size_t at =
          line.LiteralAt != TLiteralFinder::npos ? line.LiteralAt : form.Finder.Find(line.Text);
      if (at != TLiteralFinder::npos)
        addHit(line, static_cast<int>(at), static_cast<int>(form.Finder.Length()));
      continue;
    }
    const TPattern& pattern = FForms.Choice() == TFormChoice::PerLine
                                  ? FForms.For(encoding.OfLine(line.Text)).Pattern
                                  : form.Pattern;
    int position = FForms.StartPosition();
    int length = 0;
    try {
      length = FindPattern(line.Text, pattern, position);
    } catch (...) {
      outcome.Error = std::current_exception();
      outcome.LinesRead = static_cast<int>(line.Index);
      return;
    }
    if (length > 0) addHit(line, position - 1, length);
  }
}

}  // namespace zolt
