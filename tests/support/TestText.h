// Small scripts written in tests as one string.
#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

namespace zolt::test {

// The script's lines, split at LF.
inline std::vector<std::string_view> LinesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace zolt::test
