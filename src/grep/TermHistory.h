// The terms of the searches across scripts, latest first, for one program run: the prompt
// offers them and opens on the latest when the caret stands on no word.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace zolt {

class TTermHistory {
 public:
  static constexpr std::size_t kLength = 10;

  const std::vector<std::string>& Terms() const { return FTerms; }
  std::string Latest() const { return FTerms.empty() ? std::string() : FTerms.front(); }

  // Puts term first. The search tells letter case apart, so only the same bytes count as the
  // same term; an empty term is not kept.
  void Remember(const std::string& term) {
    if (term.empty()) return;
    std::erase(FTerms, term);
    FTerms.insert(FTerms.begin(), term);
    if (FTerms.size() > kLength) FTerms.resize(kLength);
  }

 private:
  std::vector<std::string> FTerms;
};

}  // namespace zolt
