#include "PatternMatch.h"

#include "LetterCase.h"
#include "LiteralFinder.h"
#include "platform/AnsiBytes.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zolt {
namespace {

constexpr char kLiteral = '@';
constexpr char kAny = '.';
constexpr char kStart = '^';
constexpr char kEnd = '$';
constexpr char kClass = '[';
constexpr char kNegatedClass = '!';
constexpr char kStar = '*';
// Only in the form for UTF-8 text.
constexpr char kLongClass = '{';
constexpr char kLongNegatedClass = '}';

constexpr std::size_t kMaxClassLength = 255;

// Only the ASCII letters have a partner in the other case.
constexpr std::array<unsigned char, 256> kCasePartner = [] {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c)
    table[c] = static_cast<unsigned char>(c);
  for (int c = 'A'; c <= 'Z'; ++c) {
    table[c] = static_cast<unsigned char>(c ^ 0x20);
    table[c ^ 0x20] = static_cast<unsigned char>(c);
  }
  return table;
}();

// The characters that may stand at either end of a range in a class.
constexpr std::array<std::uint8_t, 32> kRangeEndChars = [] {
  std::array<std::uint8_t, 32> bits{};
  const auto add = [&bits](int c) { bits[c >> 3] |= static_cast<std::uint8_t>(1u << (c & 7)); };
  for (int c = 'A'; c <= 'Z'; ++c)
    add(c);
  for (int c = 'a'; c <= 'z'; ++c)
    add(c);
  for (int c = '0'; c <= '9'; ++c)
    add(c);
  add(' ');
  return bits;
}();

unsigned char Byte(char c) {
  return static_cast<unsigned char>(c);
}

// A character of a term as a number: a byte term's byte, or a character term's code point.
constexpr char32_t CodeOf(char c) {
  return static_cast<unsigned char>(c);
}
constexpr char32_t CodeOf(char32_t c) {
  return c;
}

template <typename TChar>
bool IsRangeEnd(TChar c) {
  const char32_t code = CodeOf(c);
  return code < 256 && (kRangeEndChars[code >> 3] >> (code & 7)) & 1u;
}

// ---- Compiling ----

// One character of the term with the escape rule: "\t" is a tab, "\x" is x, and a backslash
// that ends the term stands for itself.
template <typename TChar>
TChar ReadEscaped(std::basic_string_view<TChar> term, std::size_t& i) {
  if (term[i] == '\\' && i + 1 < term.size()) {
    const TChar escaped = term[i + 1];
    i += 2;
    return escaped == 't' ? TChar('\t') : escaped;
  }
  return term[i++];
}

// Every character strictly between the two ends, then the second end; equal ends add nothing.
// Range ends are ASCII.
template <typename TChar>
void AppendRange(TChar first, TChar second, std::basic_string<TChar>& list) {
  const char32_t low = std::min(CodeOf(first), CodeOf(second));
  const char32_t high = std::max(CodeOf(first), CodeOf(second));
  if (low == high) return;
  for (char32_t c = low + 1; c < high; ++c)
    list += static_cast<TChar>(c);
  list += second;
}

// The count byte holds at most 255 characters. A longer list keeps its meaning in a form that
// fits: without repeated characters, and when all 256 bytes remain, as "any character" or, for
// a negated class, as an empty class.
void AppendClass(char code, std::string list, std::string& compiled) {
  if (list.size() > kMaxClassLength) {
    std::array<bool, 256> seen{};
    std::erase_if(list, [&seen](char c) { return std::exchange(seen[Byte(c)], true); });
  }
  if (list.size() > kMaxClassLength) {
    compiled += code == kClass ? std::string(1, kAny) : std::string{kClass, '\0'};
    return;
  }
  compiled += code;
  compiled += static_cast<char>(list.size());
  compiled += list;
}

// A byte term: each character is the byte it is.
class TByteForm {
 public:
  using TChar = char;

  void Literal(char c, bool /*starred*/, std::string& compiled) const {
    compiled += kLiteral;
    compiled += c;
  }
  void Class(char code, std::string list, std::string& compiled) const {
    AppendClass(code, std::move(list), compiled);
  }
};

// A term of characters, compiled as the text of one encoding holds them.
class TCharacterForm {
 public:
  using TChar = char32_t;

  TCharacterForm(TTextEncoding encoding, TCaseMode caseMode)
      : FUtf8(encoding == TTextEncoding::Utf8), FFoldCase(caseMode == TCaseMode::IgnoreCase) {}

  void Literal(char32_t c, bool starred, std::string& compiled) const {
    const std::u32string variants = Variants(c);
    if (FUtf8) {
      // A run of byte literals, which the required literal may take in; a star repeats one
      // element, so a starred character is a class of one.
      if (variants.size() > 1 || (starred && c >= 0x80)) {
        AppendCharacters(kClass, variants, compiled);
        return;
      }
      std::string bytes;
      AppendUtf8(bytes, c);
      for (const char byte : bytes) {
        compiled += kLiteral;
        compiled += byte;
      }
      return;
    }
    const std::string bytes = AnsiBytes(variants);
    if (bytes.size() == 1) {
      compiled += kLiteral;
      compiled += bytes;
    } else {
      AppendClass(kClass, bytes, compiled);  // none: a class that matches nothing
    }
  }

  void Class(char code, const std::u32string& list, std::string& compiled) const {
    std::u32string characters;
    for (const char32_t c : list)
      characters += Variants(c);
    AppendCharacters(code, std::move(characters), compiled);
  }

 private:
  void AppendCharacters(char code, std::u32string characters, std::string& compiled) const {
    if (!FUtf8) {
      AppendClass(code, AnsiBytes(characters), compiled);
      return;
    }
    std::string bytes = Utf8Bytes(characters);
    if (bytes.size() > kMaxClassLength) {
      std::set<char32_t> seen;
      std::erase_if(characters, [&seen](char32_t c) { return !seen.insert(c).second; });
      bytes = Utf8Bytes(characters);
    }
    if (bytes.size() <= kMaxClassLength) {
      compiled += code;
      compiled += static_cast<char>(bytes.size());
    } else {
      compiled += code == kClass ? kLongClass : kLongNegatedClass;
      for (int shift = 0; shift < 32; shift += 8)
        compiled += static_cast<char>(bytes.size() >> shift & 0xFF);
    }
    compiled += bytes;
  }

  // c, and ignoring case its other cases; an ASCII letter's partner is the matcher's.
  std::u32string Variants(char32_t c) const {
    return FFoldCase && c >= 0x80 ? CaseVariants(c) : std::u32string(1, c);
  }

  // The Windows-1252 bytes of the characters that it has.
  static std::string AnsiBytes(std::u32string_view characters) {
    std::string bytes;
    for (const char32_t c : characters) {
      if (const int byte = AnsiByteOfCodePoint(c); byte >= 0) bytes += static_cast<char>(byte);
    }
    return bytes;
  }

  static std::string Utf8Bytes(std::u32string_view characters) {
    std::string bytes;
    for (const char32_t c : characters)
      AppendUtf8(bytes, c);
    return bytes;
  }

  bool FUtf8;
  bool FFoldCase;
};

// Reads the class whose "[" stands at i and leaves i after its "]". Returns false when the
// term ends before the class is closed.
template <typename TForm>
bool CompileClass(std::basic_string_view<typename TForm::TChar> term, std::size_t& i,
                  const TForm& form, std::string& compiled) {
  using TChar = typename TForm::TChar;
  std::size_t j = i + 1;
  char code = kClass;
  if (j < term.size() && term[j] == '^') {
    code = kNegatedClass;
    ++j;
  }
  std::basic_string<TChar> list;
  while (j < term.size() && term[j] != ']') {
    // A hyphen makes a range only between two raw range-end characters of the term.
    if (term[j] == '-' && IsRangeEnd(term[j - 1]) && j + 1 < term.size() &&
        IsRangeEnd(term[j + 1])) {
      AppendRange(term[j - 1], term[j + 1], list);
      j += 2;
    } else {
      list += ReadEscaped(term, j);
    }
  }
  if (j >= term.size()) return false;
  i = j + 1;
  form.Class(code, std::move(list), compiled);
  return true;
}

template <typename TForm>
std::string Compile(std::basic_string_view<typename TForm::TChar> term, const TForm& form) {
  std::string compiled;
  std::size_t lastElement = 0;  // where the element compiled last starts
  bool lastStarred = false;
  for (std::size_t i = 0; i < term.size();) {
    const std::size_t elementStart = compiled.size();
    const char32_t c = CodeOf(term[i]);
    if (c == '*' && i > 0) {
      if (lastStarred || compiled[lastElement] == kStart) return {};
      compiled.insert(lastElement, 1, kStar);
      lastStarred = true;
      ++i;
      continue;
    }
    if (c == '[') {
      if (!CompileClass(term, i, form, compiled)) return compiled;
    } else if (c == '.' || (c == '^' && i == 0) || (c == '$' && i + 1 == term.size())) {
      compiled += static_cast<char>(c);
      ++i;
    } else {
      const auto literal = ReadEscaped(term, i);
      form.Literal(literal, i < term.size() && term[i] == '*', compiled);
    }
    lastElement = elementStart;
    lastStarred = false;
  }
  return compiled;
}

// The code points of valid UTF-8; a byte that starts no sequence stands for U+FFFD.
std::u32string CodePointsOf(std::string_view utf8) {
  std::u32string characters;
  for (std::size_t at = 0; at < utf8.size();) {
    const TUtf8Char decoded = DecodeUtf8At(utf8, at);
    characters += decoded.Length > 0 ? decoded.CodePoint : U'\uFFFD';
    at += std::max<std::size_t>(decoded.Length, 1);
  }
  return characters;
}

// ---- Matching ----

constexpr char kInvalidPattern[] = "Invalid pattern!";

}  // namespace

// One element of a compiled pattern, read in place. An element whose code byte is none of the
// seven codes, or whose operands run past the end of the pattern, is invalid (width 0).
struct TElement {
  char code = 0;
  std::string_view operands;  // the literal's character, or the class's characters
  std::size_t width = 0;

  bool IsValid() const { return width > 0; }
};

// How the elements of a compiled pattern end: with the pattern, at an element that is not
// valid, or at a star with nothing after it to repeat.
enum class TTail { Complete, Invalid, DanglingStar };

namespace {

// In the form for UTF-8 text a long class reads as a class.
template <bool Utf8>
TElement ElementAt(std::string_view compiled, std::size_t k) {
  if (k >= compiled.size()) return {};
  const char code = compiled[k];
  if (Utf8 && (code == kLongClass || code == kLongNegatedClass)) {
    if (compiled.size() - k < 5) return {};
    std::size_t count = 0;
    for (int i = 3; i >= 0; --i)
      count = count << 8 | Byte(compiled[k + 1 + static_cast<std::size_t>(i)]);
    if (count > compiled.size() - k - 5) return {};
    return {code == kLongClass ? kClass : kNegatedClass, compiled.substr(k + 5, count), count + 5};
  }
  switch (code) {
    case kAny:
    case kStart:
    case kEnd:
    case kStar:
      return {code, {}, 1};
    case kLiteral:
      if (k + 2 <= compiled.size()) return {code, compiled.substr(k + 1, 1), 2};
      return {};
    case kClass:
    case kNegatedClass: {
      if (k + 1 >= compiled.size()) return {};
      const std::size_t count = Byte(compiled[k + 1]);
      if (k + 2 + count > compiled.size()) return {};
      return {code, compiled.substr(k + 2, count), count + 2};
    }
    default:
      return {};
  }
}

}  // namespace

// A run of literal elements outside any star, with the byte search for it as a whole.
struct TLiteralRun {
  std::size_t FirstEntry;  // its first element's place in TPatternElements::Order
  std::size_t Count;
  TLiteralFinder Exact;
  TLiteralFinder Folded;  // an ASCII letter also matching its other case
};

// A compiled pattern read once: the element at every offset, and what matching needs of their
// order, so that matching a line reads none of it again.
struct TPatternElements {
  std::string Compiled;
  bool Utf8 = false;
  std::vector<TElement> Elements;  // the element that would start at each offset
  bool HasStars = false;           // a star before the first invalid element
  // The offsets of the elements in order, a star together with the element it repeats, up to
  // where they end. Matching cannot step over an invalid element, so nothing behind one is
  // ever reached.
  std::vector<std::size_t> Order;
  TTail Tail = TTail::Complete;
  std::vector<TLiteralRun> Runs;   // in order
  std::vector<std::size_t> RunOf;  // for each literal entry of Order, its run
  // Without stars in text of one byte per character, every element takes one byte but the
  // anchors, which take none: the longest run then stands at a fixed distance from the start
  // of every match, and is looked for instead of trying each start.
  std::optional<std::size_t> FixedRun;
  std::size_t FixedRunLead = 0;  // the bytes of a match before that run

  std::size_t Size() const { return Compiled.size(); }
  TElement ElementAt(std::size_t k) const { return k < Elements.size() ? Elements[k] : TElement{}; }
};

namespace {

void ReadOrder(TPatternElements& pattern) {
  for (std::size_t k = 0; k < pattern.Size();) {
    const TElement element = pattern.ElementAt(k);
    const TElement repeated = pattern.ElementAt(k + 1);
    if (element.code == kStar) pattern.HasStars = true;
    if (!element.IsValid()) {
      pattern.Tail = TTail::Invalid;
      break;
    }
    if (element.code == kStar && !repeated.IsValid()) {
      pattern.Tail = k + 1 < pattern.Size() ? TTail::Invalid : TTail::DanglingStar;
      break;
    }
    pattern.Order.push_back(k);
    k += element.code == kStar ? 1 + repeated.width : element.width;
  }
}

void ReadRuns(TPatternElements& pattern) {
  const std::vector<std::size_t>& order = pattern.Order;
  pattern.RunOf.assign(order.size(), 0);
  for (std::size_t i = 0; i < order.size();) {
    if (pattern.ElementAt(order[i]).code != kLiteral) {
      ++i;
      continue;
    }
    std::string bytes;
    const std::size_t first = i;
    for (; i < order.size() && pattern.ElementAt(order[i]).code == kLiteral; ++i) {
      bytes += pattern.ElementAt(order[i]).operands[0];
      pattern.RunOf[i] = pattern.Runs.size();
    }
    pattern.Runs.push_back(
        {first, i - first, TLiteralFinder(bytes, false), TLiteralFinder(bytes, true)});
  }
}

void ReadFixedRun(TPatternElements& pattern) {
  if (pattern.Utf8 || pattern.HasStars || pattern.Tail != TTail::Complete) return;
  for (std::size_t run = 0; run < pattern.Runs.size(); ++run) {
    if (!pattern.FixedRun || pattern.Runs[run].Count > pattern.Runs[*pattern.FixedRun].Count)
      pattern.FixedRun = run;
  }
  if (!pattern.FixedRun) return;
  for (std::size_t i = 0; i < pattern.Runs[*pattern.FixedRun].FirstEntry; ++i) {
    const char code = pattern.ElementAt(pattern.Order[i]).code;
    if (code != kStart && code != kEnd) ++pattern.FixedRunLead;
  }
}

template <bool Utf8>
void ReadElements(TPatternElements& pattern) {
  const std::string_view compiled = pattern.Compiled;
  pattern.Elements.resize(compiled.size());
  for (std::size_t k = 0; k < compiled.size(); ++k)
    pattern.Elements[k] = ElementAt<Utf8>(compiled, k);
  ReadOrder(pattern);
  ReadRuns(pattern);
  ReadFixedRun(pattern);
}

constexpr std::size_t kNoMatch = 0;
// An end position that stands for "Invalid pattern!" raised on the way to it.
constexpr std::size_t kRaises = SIZE_MAX;

struct TMatch {
  std::size_t start;
  std::size_t end;  // just after the match
};

// Positions are 1-based as in the pattern language: p in 1..length is a byte, length + 1 is "no
// character left". In UTF-8 text a character may take several bytes; matches start and elements
// step only at the starts of characters, but for the byte literals of one character's sequence.
template <bool Utf8>
class TMatcher {
 public:
  TMatcher(std::string_view text, const TPatternElements& pattern, bool foldCase)
      : FText(text), FPattern(pattern), FFoldCase(foldCase) {}

  std::optional<TMatch> FindFirst(std::size_t start) const;

 private:
  static constexpr int kFail = -1;

  std::size_t Length() const { return FText.size(); }
  unsigned char At(std::size_t p) const { return Byte(FText[p - 1]); }
  TElement ElementAt(std::size_t k) const { return FPattern.ElementAt(k); }
  // The bytes of the character at p, a character left.
  std::size_t Width(std::size_t p) const {
    if constexpr (Utf8) {
      return At(p) < 0x80 ? 1 : Utf8SequenceLength(FText, p - 1);
    } else {
      return 1;
    }
  }
  // The start of the character after the one at p.
  std::size_t After(std::size_t p) const {
    if constexpr (Utf8) {
      return p > Length() ? p + 1 : p + Width(p);
    } else {
      return p + 1;
    }
  }

  bool Same(unsigned char c, char patternChar) const;
  bool Listed(unsigned char c, std::string_view list) const;
  bool ListedAt(std::size_t p, std::string_view list) const;
  // Inlined: the loops over every position of a line call it once for each.
  [[gnu::always_inline]] inline int Step(const TElement& element, std::size_t p) const;
  std::size_t FindChar(char patternChar, std::size_t s) const;
  std::size_t FindRun(const TLiteralRun& run, std::size_t s) const;
  bool LiteralsInOrder(std::size_t s) const;
  std::size_t NextCandidate(const TElement& first, std::size_t s) const;
  std::size_t MatchSequence(std::size_t p) const;
  std::optional<TMatch> FirstWithoutStars(std::size_t start) const;
  std::optional<TMatch> FirstWithStars(std::size_t start) const;
  std::size_t EndOfElements(TTail tail, std::size_t p) const;
  void ApplyElement(const TElement& element, std::size_t low, std::vector<std::size_t>& ends) const;
  void ApplyLiterals(const TLiteralRun& run, std::size_t low, std::vector<std::size_t>& ends) const;
  void ApplyStar(const TElement& repeated, std::size_t low, std::vector<std::size_t>& ends) const;

  std::string_view FText;
  const TPatternElements& FPattern;
  bool FFoldCase;
};

template <bool Utf8>
bool TMatcher<Utf8>::Same(unsigned char c, char patternChar) const {
  return c == Byte(patternChar) || (FFoldCase && c == kCasePartner[Byte(patternChar)]);
}

template <bool Utf8>
bool TMatcher<Utf8>::Listed(unsigned char c, std::string_view list) const {
  if (std::memchr(list.data(), c, list.size()) != nullptr) return true;
  const unsigned char partner = kCasePartner[c];
  return FFoldCase && partner != c && std::memchr(list.data(), partner, list.size()) != nullptr;
}

// Whether the class's list holds the character at p. In UTF-8 text an ASCII byte is a character
// of its own in the list too; any other character is compared with the list's sequences.
template <bool Utf8>
bool TMatcher<Utf8>::ListedAt(std::size_t p, std::string_view list) const {
  if (!Utf8 || At(p) < 0x80) return Listed(At(p), list);
  const std::string_view character = FText.substr(p - 1, Width(p));
  for (std::size_t i = 0; i < list.size();) {
    const std::size_t width = Utf8SequenceLength(list, i);
    if (list.substr(i, width) == character) return true;
    i += width;
  }
  return false;
}

// How many bytes element takes at p (0, or a character's or a byte literal's), or kFail.
template <bool Utf8>
int TMatcher<Utf8>::Step(const TElement& element, std::size_t p) const {
  if (p > Length()) return element.code == kEnd && element.IsValid() ? 0 : kFail;
  if (!element.IsValid()) throw std::runtime_error(kInvalidPattern);
  switch (element.code) {
    case kLiteral:
      return Same(At(p), element.operands[0]) ? 1 : kFail;
    case kClass:
      return ListedAt(p, element.operands) ? static_cast<int>(Width(p)) : kFail;
    case kAny:
      return static_cast<int>(Width(p));
    case kNegatedClass:
      return ListedAt(p, element.operands) ? kFail : static_cast<int>(Width(p));
    case kStart:
      return p == 1 ? 0 : kFail;
    default:  // the end anchor while a character is left, or a star in an element's place
      return kFail;
  }
}

// The first position from s on that holds the same character as patternChar, or length + 1.
template <bool Utf8>
std::size_t TMatcher<Utf8>::FindChar(char patternChar, std::size_t s) const {
  if (s > Length()) return Length() + 1;
  const unsigned char c = Byte(patternChar);
  if (!FFoldCase || kCasePartner[c] == c) {
    const void* found = std::memchr(FText.data() + s - 1, c, Length() - s + 1);
    return found == nullptr ? Length() + 1 : static_cast<const char*>(found) - FText.data() + 1;
  }
  // A letter and its partner differ only in bit 0x20, and no other byte shares their value
  // with that bit set.
  const unsigned char folded = c | 0x20;
  while (s <= Length() && (At(s) | 0x20) != folded)
    ++s;
  return s;
}

// The first position from s on where the run matches, or length + 1.
template <bool Utf8>
std::size_t TMatcher<Utf8>::FindRun(const TLiteralRun& run, std::size_t s) const {
  if (s > Length()) return Length() + 1;
  const std::size_t at = (FFoldCase ? run.Folded : run.Exact).Find(FText, s - 1);
  return at == TLiteralFinder::npos ? Length() + 1 : at + 1;
}

// Every run of literal elements outside a star must occur in the text from s on, in the
// pattern's order and without overlapping: a linear test that rules out most lines before
// the full computation. Only for patterns without invalid elements, which it would skip.
template <bool Utf8>
bool TMatcher<Utf8>::LiteralsInOrder(std::size_t s) const {
  for (const TLiteralRun& run : FPattern.Runs) {
    s = FindRun(run, s);
    if (s > Length()) return false;
    s += run.Count;
  }
  return true;
}

// The first start position from s on at which the first element can match: the next
// occurrence of a leading literal, or only position 1 behind a start anchor.
template <bool Utf8>
std::size_t TMatcher<Utf8>::NextCandidate(const TElement& first, std::size_t s) const {
  if (s > Length()) return s;
  if (first.code == kStart) return s == 1 ? 1 : Length() + 1;
  if (first.code != kLiteral || !first.IsValid()) return s;
  return FindChar(first.operands[0], s);
}

// The end of a match of a pattern without stars from p, or kNoMatch.
template <bool Utf8>
std::size_t TMatcher<Utf8>::MatchSequence(std::size_t p) const {
  for (std::size_t k = 0; k < FPattern.Size();) {
    const TElement element = ElementAt(k);
    const int step = Step(element, p);
    if (step == kFail) return kNoMatch;
    p += static_cast<std::size_t>(step);
    k += element.width;
  }
  return p;
}

template <bool Utf8>
std::optional<TMatch> TMatcher<Utf8>::FirstWithoutStars(std::size_t start) const {
  if (FPattern.FixedRun) {
    const TLiteralRun& run = FPattern.Runs[*FPattern.FixedRun];
    const std::size_t lead = FPattern.FixedRunLead;
    for (std::size_t at = FindRun(run, start + lead); at <= Length(); at = FindRun(run, at + 1)) {
      if (const std::size_t end = MatchSequence(at - lead); end != kNoMatch)
        return TMatch{at - lead, end};
    }
    return std::nullopt;
  }
  const TElement first = ElementAt(0);
  for (std::size_t s = NextCandidate(first, start); s <= Length();
       s = NextCandidate(first, After(s))) {
    if (const std::size_t end = MatchSequence(s); end != kNoMatch) return TMatch{s, end};
  }
  return std::nullopt;
}

// Where a match from p that has come through all elements ends. An invalid element raises
// while text is left; with no text left it fails, but a dangling star has no element left to
// fail and so ends the match.
template <bool Utf8>
std::size_t TMatcher<Utf8>::EndOfElements(TTail tail, std::size_t p) const {
  if (tail == TTail::Complete) return p;
  if (p <= Length()) return kRaises;
  return tail == TTail::DanglingStar ? p : kNoMatch;
}

// ends[p - low] holds, for every position p from low to length + 1, where a match of the
// elements after this one ends when started at p. A one-character or anchor element moves the
// table one element towards the front. Ascending order reads ends[p + 1] before overwriting it.
template <bool Utf8>
void TMatcher<Utf8>::ApplyElement(const TElement& element, std::size_t low,
                                  std::vector<std::size_t>& ends) const {
  for (std::size_t p = low; p <= Length() + 1; ++p) {
    const int step = Step(element, p);
    ends[p - low] = step == kFail ? kNoMatch : ends[p - low + static_cast<std::size_t>(step)];
  }
}

// A run of literals, as ApplyElement would apply them one by one from the last: a match goes on
// only where the whole run stands, so the run is looked for with a byte search instead of being
// tried at every position once per literal.
template <bool Utf8>
void TMatcher<Utf8>::ApplyLiterals(const TLiteralRun& run, std::size_t low,
                                   std::vector<std::size_t>& ends) const {
  std::size_t next = FindRun(run, low);
  for (std::size_t p = low; p <= Length() + 1; ++p) {
    if (p == next && p <= Length()) {
      ends[p - low] = ends[p - low + run.Count];
      next = FindRun(run, p + 1);
    } else {
      ends[p - low] = kNoMatch;
    }
  }
}

// A starred element tries the longest run of repetitions first and gives one character back at
// a time, so from p it ends where the rest matches from the latest position q in [p, run end].
// Walking p downwards, that answer carries over from p + 1 while the run goes on through p (in
// UTF-8 text from the next character's start, whose answer is already in place).
template <bool Utf8>
void TMatcher<Utf8>::ApplyStar(const TElement& repeated, std::size_t low,
                               std::vector<std::size_t>& ends) const {
  if constexpr (Utf8) {
    for (std::size_t p = Length(); p >= low; --p) {
      const int step = Step(repeated, p);
      if (step > 0 && ends[p - low + static_cast<std::size_t>(step)] != kNoMatch)
        ends[p - low] = ends[p - low + static_cast<std::size_t>(step)];
    }
    return;
  }
  std::size_t best = kNoMatch;
  for (std::size_t p = Length() + 1; p >= low; --p) {
    const bool runGoesOn = p <= Length() && Step(repeated, p) != kFail;
    if (!runGoesOn || best == kNoMatch) best = ends[p - low];
    ends[p - low] = best;
  }
}

// Stars would make a backtracking search exponential; instead the end of the first match from
// every position is computed element by element from the last, which gives the same first
// match in (elements x text length) steps. Each element reads its operands once per position.
template <bool Utf8>
std::optional<TMatch> TMatcher<Utf8>::FirstWithStars(std::size_t start) const {
  const std::size_t low = NextCandidate(ElementAt(0), start);
  if (low > Length()) return std::nullopt;

  const std::vector<std::size_t>& order = FPattern.Order;
  const TTail tail = FPattern.Tail;
  thread_local std::vector<std::size_t> ends;
  if (tail == TTail::Complete && !LiteralsInOrder(low)) return std::nullopt;

  ends.resize(Length() + 2 - low);
  for (std::size_t p = low; p <= Length() + 1; ++p)
    ends[p - low] = EndOfElements(tail, p);
  for (std::size_t i = order.size(); i > 0;) {
    const std::size_t k = order[--i];
    const TElement element = ElementAt(k);
    if (element.code == kStar) {
      ApplyStar(ElementAt(k + 1), low, ends);
    } else if (element.code == kLiteral) {
      // The run of literals that ends here, applied at once.
      const TLiteralRun& run = FPattern.Runs[FPattern.RunOf[i]];
      ApplyLiterals(run, low, ends);
      i = run.FirstEntry;
    } else {
      ApplyElement(element, low, ends);
    }
  }
  for (std::size_t s = low; s <= Length(); s = After(s)) {
    if (ends[s - low] == kRaises) throw std::runtime_error(kInvalidPattern);
    if (ends[s - low] != kNoMatch) return TMatch{s, ends[s - low]};
  }
  return std::nullopt;
}

template <bool Utf8>
std::optional<TMatch> TMatcher<Utf8>::FindFirst(std::size_t start) const {
  return FPattern.HasStars ? FirstWithStars(start) : FirstWithoutStars(start);
}

template <bool Utf8>
std::string RequiredLiteralOf(std::string_view compiled) {
  std::string longest;
  std::string run;
  for (std::size_t k = 0; k < compiled.size();) {
    const TElement element = ElementAt<Utf8>(compiled, k);
    if (!element.IsValid()) return {};
    if (element.code == kLiteral) {
      run += element.operands[0];
      k += element.width;
      continue;
    }
    if (run.size() > longest.size()) longest = run;
    run.clear();
    if (element.code == kStar) {
      // The repeated element may match nothing, so it belongs to no run.
      const TElement repeated = ElementAt<Utf8>(compiled, k + 1);
      if (!repeated.IsValid()) return {};
      k += 1 + repeated.width;
    } else {
      k += element.width;
    }
  }
  return run.size() > longest.size() ? run : longest;
}

}  // namespace

std::string CompilePattern(std::string_view term) {
  return Compile(term, TByteForm());
}

std::string CompileCharacterPattern(std::string_view utf8Term, TTextEncoding encoding,
                                    TCaseMode caseMode) {
  const std::u32string characters = CodePointsOf(utf8Term);
  return Compile(std::u32string_view(characters), TCharacterForm(encoding, caseMode));
}

std::string RequiredLiteral(std::string_view compiled, TTextEncoding encoding) {
  return encoding == TTextEncoding::Utf8 ? RequiredLiteralOf<true>(compiled)
                                         : RequiredLiteralOf<false>(compiled);
}

bool MatchesCharacterWidths(std::string_view compiled) {
  for (std::size_t k = 0; k < compiled.size();) {
    const TElement element = ElementAt<false>(compiled, k);
    if (element.code == kAny || element.code == kNegatedClass) return true;
    if (element.code == kStar) {
      // A starred element takes a run of them; a run ends where characters do, before an
      // ASCII element or at the line's end, whatever the widths.
      k += 1 + ElementAt<false>(compiled, k + 1).width;
    } else {
      k += std::max<std::size_t>(element.width, 1);
    }
  }
  return false;
}

TPattern::TPattern(std::string compiled, TTextEncoding encoding) {
  auto elements = std::make_shared<TPatternElements>();
  elements->Compiled = std::move(compiled);
  elements->Utf8 = encoding == TTextEncoding::Utf8;
  if (elements->Utf8) {
    ReadElements<true>(*elements);
  } else {
    ReadElements<false>(*elements);
  }
  FElements = std::move(elements);
}

const std::string& TPattern::Compiled() const {
  return FElements->Compiled;
}

TTextEncoding TPattern::Encoding() const {
  return FElements->Utf8 ? TTextEncoding::Utf8 : TTextEncoding::Ansi;
}

int FindPattern(std::string_view text, const TPattern& pattern, int& position) {
  if (position == 0) return 0;
  const bool foldCase = position < 0;
  // -INT_MIN does not fit an int; that start lies beyond any text either way.
  position = position == INT_MIN ? INT_MAX : std::abs(position);
  const auto start = static_cast<std::size_t>(position);
  const TPatternElements& elements = *pattern.FElements;
  const std::optional<TMatch> match =
      elements.Utf8 ? TMatcher<true>(text, elements, foldCase).FindFirst(start)
                    : TMatcher<false>(text, elements, foldCase).FindFirst(start);
  if (!match) {
    position = static_cast<int>(std::max(start, text.size() + 1));
    return 0;
  }
  position = static_cast<int>(match->start);
  return static_cast<int>(match->end - match->start);
}

int FindPattern(std::string_view text, std::string_view compiled, int& position,
                TTextEncoding encoding) {
  if (position == 0) return 0;
  return FindPattern(text, TPattern(std::string(compiled), encoding), position);
}

}  // namespace zolt
