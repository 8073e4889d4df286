// Re-encoding a Windows-1252 script file as UTF-8, so that its scripts may hold any character:
// the whole file at once, so that an INI file's sections keep sharing one encoding.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zolt {

// The file's bytes with every byte above 127 as the UTF-8 form of its Windows-1252 character,
// or nullopt when there is nothing to re-encode: the bytes are UTF-8 already, or ASCII only.
std::optional<std::string> Utf8FormOfFile(std::string_view bytes);

struct TFileConversion {
  std::string Before;
  std::string After;
};

// Replaces the file, atomically, by its UTF-8 form, adding no byte order mark; our other saves
// of the file wait until it is done. nullopt, and nothing written, when the file does not exist
// or has nothing to re-encode. Throws "Cannot open file %s: REASON" and
// "Cannot create file %s: REASON".
std::optional<TFileConversion> ConvertFileToUtf8(const std::string& path);

}  // namespace zolt
