/*
 * Escapes the four characters that have special meaning in HTML text and attribute values. Every
 * other byte, including UTF-8 sequences, is copied unchanged.
 */
#include "HtmlText.h"

namespace zolt {

void AppendHtmlEscaped(std::string& out, std::string_view text) {
  out.reserve(out.size() + text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
}

}  // namespace zolt
