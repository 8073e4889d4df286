// File URIs as the protocol names documents ("file:///home/me/zolt/aliases.ini"), and the
// paths they stand for, as the bytes the file system uses.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zolt::lsp {

// The path of a "file:" URI (percent escapes decoded, an authority other than "localhost"
// refused), or nullopt for any other URI.
std::optional<std::string> PathOfUri(std::string_view uri);

// The "file://" URI of an absolute path: every byte but the unreserved characters and "/"
// written as a percent escape.
std::string UriOfPath(std::string_view path);

}  // namespace zolt::lsp
