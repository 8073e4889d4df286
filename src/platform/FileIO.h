// Whole-file reads and all-or-nothing writes. A save either replaces the file completely or
// leaves it exactly as it was: the bytes go to a temporary file in the same folder, which is
// flushed to disk and then renamed over the original.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zolt {

// The file's bytes, or nullopt when it is missing, unreadable or not a regular file (a folder
// or a FIFO is refused without blocking).
std::optional<std::string> ReadWholeFile(const std::string& path);

// Replaces (or creates) the file atomically, keeping the mode of an existing file and writing
// through a symbolic link to its target. Returns false, leaving the old file untouched, when
// any step fails.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

// The path made absolute against the working folder, "." and ".." resolved by name; its bytes
// are kept as given, whatever their encoding.
std::string AbsolutePath(const std::string& path);

}  // namespace zolt
