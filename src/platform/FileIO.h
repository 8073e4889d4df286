// Whole-file reads and all-or-nothing writes. A save either replaces the file completely or
// leaves it exactly as it was: the bytes go to a temporary file in the same folder, which is
// flushed to disk and then renamed over the original. The temporary file has no name until it
// is complete and about to be renamed (where the file system allows unnamed files), so a save
// killed half-way leaves nothing behind.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct stat;

namespace zolt {

class TUniqueFd;

// Why a file operation failed: an errno value, or one of the reasons below that the system has
// no number for.
inline constexpr int kNotRegularFile = -1;
inline constexpr int kLockTimedOut = -2;
inline constexpr int kEmptyPath = -3;

// The reason in the system's words ("Permission denied").
std::string FileErrorText(int error);
// The filled pattern ("Cannot open file %s") followed by ": " and the reason; an empty path
// shows as "".
std::string FileErrorMessage(std::string_view pattern, const std::string& path, int error);
// Throws that message.
[[noreturn]] void RaiseFileError(std::string_view pattern, const std::string& path, int error);

// The outcome of a write: true when it succeeded, else the reason.
struct TFileResult {
  int Error = 0;
  explicit operator bool() const { return Error == 0; }
};

// The file's bytes, or nullopt when it is missing, unreadable, too large for memory or not a
// regular file (a folder or a FIFO is refused without blocking); error then tells why.
std::optional<std::string> ReadWholeFile(const std::string& path, int* error = nullptr);
// The same, throwing "Cannot open file %s: REASON".
std::string ReadWholeFileOrThrow(const std::string& path);
// 0 when the path names a regular file that can be opened for reading, else why not.
int ReadableFileError(const std::string& path);
// Opens such a file into fd, without blocking on a FIFO, and stats it into info: 0, or why not.
int OpenRegularFile(const std::string& path, TUniqueFd& fd, struct stat& info);

// Replaces (or creates) the file atomically, keeping the mode, owner and group of an existing
// file where this user may, and writing through symbolic links to their final target (which
// may not exist yet; a link is never replaced). Leaves the old file untouched when any step
// fails. A file with several hard links gets one of its own. Temporary files left by writers
// killed before naming theirs are removed, never one that a live writer or another user owns.
TFileResult WriteFileAtomically(const std::string& path, std::string_view bytes);

// Serialises our own read-modify-write saves of one file between processes and threads: an
// advisory lock held from the read to the rename. It locks the file a path leads to (through
// symbolic links), or that file's folder while the file does not exist. Throws
// "Unable to write to %s: ..." when another save holds it longer than the time allowed.
class TFileWriteLock {
 public:
  explicit TFileWriteLock(const std::string& path,
                          std::chrono::milliseconds wait = std::chrono::seconds(5));
  ~TFileWriteLock();
  TFileWriteLock(const TFileWriteLock&) = delete;
  TFileWriteLock& operator=(const TFileWriteLock&) = delete;

 private:
  int FFd = -1;
};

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
