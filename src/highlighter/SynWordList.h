// The highlighter's word lists (reserved words, IRC commands): kept sorted by a case-ignoring
// collation of Windows-1252 text, without two words that collate equal, each word stored as it
// was given. The scanner asks whether a scanned word is in the list with ASCII-only case
// folding, which a hash set answers in constant time whatever the sort order.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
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
  struct AsciiCaselessHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const;
  };
  struct AsciiCaselessEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };

  std::vector<std::string> FWords;
  std::vector<std::u16string> FSortKeys;  // parallel to FWords
  std::unordered_set<std::string, AsciiCaselessHash, AsciiCaselessEqual> FMatchIndex;
};

}  // namespace zolt
