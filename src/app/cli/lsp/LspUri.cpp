/*
 * Converts between file URIs and paths. PathOfUri checks the scheme and authority, strips any
 * query or fragment and decodes percent escapes; UriOfPath escapes every byte that is not
 * unreserved or a slash.
 */
#include "LspUri.h"

namespace zolt::lsp {
namespace {

constexpr std::string_view kScheme = "file://";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsUnreserved(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char c = text[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> PathOfUri(std::string_view uri) {
  if (!StartsWithIgnoringCase(uri, kScheme)) return std::nullopt;
  uri.remove_prefix(kScheme.size());
  const std::size_t slash = uri.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view authority = uri.substr(0, slash);
  if (!authority.empty() &&
      !(authority.size() == 9 && StartsWithIgnoringCase(authority, "localhost")))
    return std::nullopt;
  uri.remove_prefix(slash);
  // A query or fragment is no part of a file's path.
  uri = uri.substr(0, uri.find_first_of("?#"));
  std::string path;
  // "/a%20b" gives "/a b": high 2 and low 0 make byte 32; a '%' without two hex digits after it is
  // copied as is.
  for (std::size_t i = 0; i < uri.size(); ++i) {
    const int high = uri[i] == '%' && i + 2 < uri.size() ? HexValue(uri[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(uri[i + 2]) : -1;
    if (low >= 0) {
      path += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      path += uri[i];
    }
  }
  // A decoded NUL byte could not name a file on disk, so such a URI is refused.
  if (path.find('\0') != std::string::npos) return std::nullopt;
  return path;
}

std::string UriOfPath(std::string_view path) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string uri(kScheme);
  for (const char c : path) {
    if (IsUnreserved(c) || c == '/') {
      uri += c;
    } else {
      const auto byte = static_cast<unsigned char>(c);
      uri.append({'%', kHex[byte >> 4], kHex[byte & 15]});
    }
  }
  return uri;
}

}  // namespace zolt::lsp
