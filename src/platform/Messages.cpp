#include "Messages.h"

namespace zolt {

std::string FormatMessage(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string text;
  text.reserve(pattern.size() + 64);
  auto next = args.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const bool placeholder = pattern[i] == '%' && i + 1 < pattern.size() &&
                             (pattern[i + 1] == 's' || pattern[i + 1] == 'd');
    if (placeholder && next != args.end()) {
      text += *next++;
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

void RaiseError(std::string_view pattern, std::initializer_list<std::string_view> args) {
  throw std::runtime_error(FormatMessage(pattern, args));
}

}  // namespace zolt
