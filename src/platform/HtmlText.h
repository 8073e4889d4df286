// Text placed in an HTML page: the help viewer's topics and the exported script.
#pragma once

#include <string>
#include <string_view>

namespace zolt {

// Appends text with "&", "<", ">" and '"' written as entities.
void AppendHtmlEscaped(std::string& out, std::string_view text);

inline std::string HtmlEscaped(std::string_view text) {
  std::string escaped;
  AppendHtmlEscaped(escaped, text);
  return escaped;
}

}  // namespace zolt
