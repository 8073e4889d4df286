// Whole-file reads and all-or-nothing writes. A save either replaces the file completely or
// leaves it exactly as it was: the bytes go to a temporary file in the same folder, which is
// flushed to disk and then renamed over the original. The temporary file has no name until it
// is complete and about to be renamed (where the file system allows unnamed files), so a save
// killed half-way leaves nothing behind.
#pragma once

#include <cstdint>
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

// What stat tells about a file, enough to notice cheaply that it was written or replaced.
struct TFileStamp {
  bool Exists = false;
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::int64_t Size = 0;
  std::int64_t ModifiedNs = 0;
  std::int64_t ChangedNs = 0;
  bool operator==(const TFileStamp&) const = default;
};

// The stamp of the file a path names (symbolic links followed); Exists false when none.
TFileStamp FileStampOf(const std::string& path);

// Creates the folder with mode 0700 where it is missing, and checks that it is a folder owned
// by this user and closed to others. Throws "Cannot create folder %s" or "Folder %s must be
// owned by this user and closed to others".
void EnsurePrivateFolder(const std::string& path);
bool IsPrivateFolder(const std::string& path);

// The path made absolute against the working folder, "." and ".." resolved by name; its bytes
// are kept as given, whatever their encoding.
std::string AbsolutePath(const std::string& path);

// The folder of the running program, from the kernel's link to it (the path it was started by
// may be a link in another folder); "." when the kernel does not say.
std::string ProgramDir();

}  // namespace zolt
