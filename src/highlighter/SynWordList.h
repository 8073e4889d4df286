// The highlighter's word lists (reserved words, IRC commands): kept sorted by a case-ignoring
// collation of Windows-1252 text, without two words that collate equal, each word stored as it
// was given. The scanner asks whether a scanned word is in the list with ASCII-only case
// folding, which a hash table answers in constant time whatever the sort order.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zolt {

// Orders Windows-1252 words as the lists show them: letter case ignored, symbols before digits
// before letters, an accented letter right after its base letter. Negative, zero or positive.
int CompareWords(std::string_view a, std::string_view b);

class TSynWordList {
 public:
  const std::vector<std::string>& Words() const { return FWords; }
  int Count() const { return static_cast<int>(FWords.size()); }

  void Clear();
  // Inserts at the word's sorted place; a word that collates equal to one present is dropped.
  void Add(std::string word);
  // Clear, then Add each word in turn.
  void Assign(const std::vector<std::string>& words);

  // True when an entry equals the word after both have "a".."z" upper-cased, byte for byte.
  bool Matches(std::string_view word) const;

 private:
  void IndexForMatching(std::size_t entry);

  std::vector<std::string> FWords;
  std::vector<std::u16string> FSortKeys;  // parallel to FWords
  // Open addressing over FMatchEntries (the words in the order added): slot value 0 is free,
  // n is entry n - 1. A power-of-two size at most half full keeps probes short.
  std::vector<std::string> FMatchEntries;
  std::vector<std::uint32_t> FMatchSlots;
  // Most scanned words fail these cheap tests and never reach the hash set.
  std::uint64_t FEntryLengths = 0;    // bit n: an entry of n bytes; bit 63: of 63 or more
  std::bitset<256> FEntryFirstBytes;  // the entries' first bytes, upper-cased
};

}  // namespace zolt
