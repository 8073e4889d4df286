#include "SynWordList.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "platform/AnsiBytes.h"

namespace zolt {
namespace {

// The collation works in two levels, like the desktop's: first the base characters (letter
// case and accents ignored), then, between words with the same base characters, the accents.
// Words equal on both levels are equal: they differ at most in letter case.
enum Accent : std::uint8_t {
  kPlain,
  kAcute,
  kGrave,
  kCircumflex,
  kCaron,
  kRing,
  kDiaeresis,
  kTilde,
  kCedilla,
  kStroke,
  kOrdinal,
  kEth,
  kLigature,
};

struct Collation {
  char base[2] = {0, 0};  // lower-case base letters; a ligature has two
  Accent accent = kPlain;
};

// Windows-1252 letters above 127 that have a capital, or none of either case, by code.
struct AccentedLetter {
  std::uint8_t code;
  const char* base;
  Accent accent;
};

// Thorn takes "{", the byte after "z", so that it sorts after every other letter.
constexpr std::array<AccentedLetter, 37> kAccentedLetters = {{
    {0x8A, "s", kCaron},     {0x8C, "oe", kLigature},  {0x8E, "z", kCaron},
    {0x9F, "y", kDiaeresis}, {0xAA, "a", kOrdinal},    {0xBA, "o", kOrdinal},
    {0xC0, "a", kGrave},     {0xC1, "a", kAcute},      {0xC2, "a", kCircumflex},
    {0xC3, "a", kTilde},     {0xC4, "a", kDiaeresis},  {0xC5, "a", kRing},
    {0xC6, "ae", kLigature}, {0xC7, "c", kCedilla},    {0xC8, "e", kGrave},
    {0xC9, "e", kAcute},     {0xCA, "e", kCircumflex}, {0xCB, "e", kDiaeresis},
    {0xCC, "i", kGrave},     {0xCD, "i", kAcute},      {0xCE, "i", kCircumflex},
    {0xCF, "i", kDiaeresis}, {0xD0, "d", kEth},        {0xD1, "n", kTilde},
    {0xD2, "o", kGrave},     {0xD3, "o", kAcute},      {0xD4, "o", kCircumflex},
    {0xD5, "o", kTilde},     {0xD6, "o", kDiaeresis},  {0xD8, "o", kStroke},
    {0xD9, "u", kGrave},     {0xDA, "u", kAcute},      {0xDB, "u", kCircumflex},
    {0xDC, "u", kDiaeresis}, {0xDD, "y", kAcute},      {0xDE, "{", kPlain},
    {0xDF, "ss", kLigature},
}};

// The lower-case partner of a capital above 127, or 0 for a letter without one.
constexpr std::uint8_t LowerCaseCode(std::uint8_t code) {
  if (code == 0x9F) return 0xFF;
  if (code == 0xAA || code == 0xBA || code == 0xDF) return 0;
  return static_cast<std::uint8_t>(code < 0xA0 ? code + 0x10 : code + 0x20);
}

constexpr char16_t kSymbolWeight = 0x0100;  // + the byte
constexpr char16_t kDigitWeight = 0x0200;   // + the digit
constexpr char16_t kLetterWeight = 0x0300;  // + the base letter's distance from "a"

std::array<Collation, 256> BuildCollationTable() {
  std::array<Collation, 256> table{};
  for (int c = 'a'; c <= 'z'; ++c) {
    table[static_cast<std::size_t>(c)].base[0] = static_cast<char>(c);
    table[static_cast<std::size_t>(c - ('a' - 'A'))].base[0] = static_cast<char>(c);
  }
  for (const AccentedLetter& letter : kAccentedLetters) {
    const Collation entry{{letter.base[0], letter.base[1]}, letter.accent};
    table[letter.code] = entry;
    if (const std::uint8_t lower = LowerCaseCode(letter.code)) table[lower] = entry;
  }
  return table;
}

const std::array<Collation, 256>& CollationTable() {
  static const std::array<Collation, 256> table = BuildCollationTable();
  return table;
}

char16_t PrimaryWeight(unsigned char byte, char base) {
  if (base != 0) return static_cast<char16_t>(kLetterWeight + (base - 'a'));
  if (byte >= '0' && byte <= '9') return static_cast<char16_t>(kDigitWeight + (byte - '0'));
  return static_cast<char16_t>(kSymbolWeight + byte);
}

// The primary weights, a 0 (below every weight, so a prefix sorts first), then one accent
// weight per primary weight.
std::u16string SortKey(std::string_view word) {
  std::u16string primary;
  std::u16string accents;
  for (const char c : word) {
    const auto byte = static_cast<unsigned char>(c);
    const Collation& entry = CollationTable()[byte];
    primary += PrimaryWeight(byte, entry.base[0]);
    accents += static_cast<char16_t>(entry.accent);
    if (entry.base[1] != 0) {
      primary += PrimaryWeight(byte, entry.base[1]);
      accents += static_cast<char16_t>(entry.accent);
    }
  }
  return primary + u'\0' + accents;
}

std::uint64_t LengthBit(std::size_t length) {
  return std::uint64_t{1} << std::min<std::size_t>(length, 63);
}

std::size_t FirstByteIndex(std::string_view word) {
  return static_cast<unsigned char>(AsciiUpper(word.front()));
}

// FNV-1a over the upper-cased bytes.
std::size_t CaselessHash(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(AsciiUpper(c));
    hash *= 1099511628211ull;
  }
  return static_cast<std::size_t>(hash);
}

}  // namespace

int CompareWords(std::string_view a, std::string_view b) {
  return SortKey(a).compare(SortKey(b));
}

void TSynWordList::Clear() {
  FWords.clear();
  FSortKeys.clear();
  FMatchEntries.clear();
  FMatchSlots.clear();
  FEntryLengths = 0;
  FEntryFirstBytes.reset();
}

void TSynWordList::Add(std::string word) {
  std::u16string key = SortKey(word);
  const auto place = std::lower_bound(FSortKeys.begin(), FSortKeys.end(), key);
  if (place != FSortKeys.end() && *place == key) return;
  const auto index = place - FSortKeys.begin();
  FSortKeys.insert(place, std::move(key));
  FEntryLengths |= LengthBit(word.size());
  if (!word.empty()) FEntryFirstBytes.set(FirstByteIndex(word));
  FMatchEntries.push_back(word);
  FWords.insert(FWords.begin() + index, std::move(word));
  if (2 * FMatchEntries.size() <= FMatchSlots.size()) {
    IndexForMatching(FMatchEntries.size() - 1);
  } else {
    FMatchSlots.assign(std::bit_ceil(std::max<std::size_t>(16, 4 * FMatchEntries.size())), 0);
    for (std::size_t entry = 0; entry < FMatchEntries.size(); ++entry)
      IndexForMatching(entry);
  }
}

void TSynWordList::IndexForMatching(std::size_t entry) {
  const std::size_t mask = FMatchSlots.size() - 1;
  std::size_t slot = CaselessHash(FMatchEntries[entry]) & mask;
  while (FMatchSlots[slot] != 0)
    slot = (slot + 1) & mask;
  FMatchSlots[slot] = static_cast<std::uint32_t>(entry + 1);
}

void TSynWordList::Assign(const std::vector<std::string>& words) {
  Clear();
  for (const std::string& word : words)
    Add(word);
}

bool TSynWordList::Matches(std::string_view word) const {
  if (!(FEntryLengths & LengthBit(word.size()))) return false;
  if (!word.empty() && !FEntryFirstBytes.test(FirstByteIndex(word))) return false;
  const std::size_t mask = FMatchSlots.size() - 1;
  for (std::size_t slot = CaselessHash(word) & mask; FMatchSlots[slot] != 0;
       slot = (slot + 1) & mask) {
    if (EqualIgnoringAsciiCase(FMatchEntries[FMatchSlots[slot] - 1], word)) return true;
  }
  return false;
}

}  // namespace zolt
