#include "Utf8Conversion.h"

#include <algorithm>
#include <cerrno>

#include "platform/AnsiBytes.h"
#include "platform/FileIO.h"
#include "platform/TextEncoding.h"

namespace zolt {

std::optional<std::string> Utf8FormOfFile(std::string_view bytes) {
  const bool asciiOnly = std::all_of(bytes.begin(), bytes.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (asciiOnly || DetectEncoding(bytes).Encoding == TTextEncoding::Utf8) return std::nullopt;
  return AnsiToUtf8(bytes);
}

std::optional<TFileConversion> ConvertFileToUtf8(const std::string& path) {
  const TFileWriteLock lock(path);
  int error = 0;
  std::optional<std::string> bytes = ReadWholeFile(path, &error);
  if (!bytes) {
    if (error == ENOENT) return std::nullopt;
    RaiseFileError("Cannot open file %s", path, error);
  }
  std::optional<std::string> converted = Utf8FormOfFile(*bytes);
  if (!converted) return std::nullopt;
  if (const TFileResult written = WriteFileAtomically(path, *converted); !written)
    RaiseFileError("Cannot create file %s", path, written.Error);
  return TFileConversion{std::move(*bytes), std::move(*converted)};
}

}  // namespace zolt
