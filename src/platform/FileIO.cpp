#include "FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "Messages.h"
#include "UniqueFd.h"

namespace zolt {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A symbolic link is saved through, not replaced by a plain file.
std::string ResolveTarget(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

std::string TemporaryNameBeside(const std::string& target) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  return folder + "." + name + ".tmp" + std::to_string(random() % 100000000);
}

// Gives a new file a free temporary name beside target: claim(name) makes the file under that
// name and returns false with errno set when it cannot. The name, or nullopt.
template <typename Claim>
std::optional<std::string> ClaimTemporaryName(const std::string& target, Claim claim) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string temporary = TemporaryNameBeside(target);
    if (claim(temporary)) return temporary;
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

bool WriteContents(int fd, std::string_view bytes, const std::optional<mode_t>& mode) {
  return WriteAll(fd, bytes) && (!mode || ::fchmod(fd, *mode) == 0) && ::fsync(fd) == 0;
}

bool ReplaceTarget(const std::string& temporary, const std::string& target) {
  if (::rename(temporary.c_str(), target.c_str()) == 0) return true;
  ::unlink(temporary.c_str());
  return false;
}

// The file is written without a name (O_TMPFILE) and named only once it is complete, right
// before the rename: a save killed at any moment but that instant leaves nothing behind.
// nullopt when the file system refuses unnamed files, or the file cannot be named (no /proc).
std::optional<bool> ReplaceThroughUnnamedFile(const std::string& target, std::string_view bytes,
                                              const std::optional<mode_t>& mode) {
#ifdef O_TMPFILE
  TUniqueFd fd(::open(FolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
#else
  TUniqueFd fd;  // a system without unnamed files
#endif
  if (!fd.valid()) return std::nullopt;
  if (!WriteContents(fd.get(), bytes, mode)) return false;
  const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
  const std::optional<std::string> temporary =
      ClaimTemporaryName(target, [&self](const std::string& name) {
        return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
      });
  if (!temporary) return std::nullopt;
  // Closed after the rename: fsync has already reported any error that closing could.
  return ReplaceTarget(*temporary, target);
}

// Where unnamed files are refused: a temporary file under its own name from the start.
bool ReplaceThroughNamedFile(const std::string& target, std::string_view bytes,
                             const std::optional<mode_t>& mode) {
  int rawFd = -1;
  const std::optional<std::string> temporary =
      ClaimTemporaryName(target, [&rawFd](const std::string& name) {
        rawFd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return rawFd >= 0;
      });
  if (!temporary) return false;
  TUniqueFd fd(rawFd);
  if (!WriteContents(fd.get(), bytes, mode) || !fd.Close()) {
    ::unlink(temporary->c_str());
    return false;
  }
  return ReplaceTarget(*temporary, target);
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path) {
  TUniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) return std::nullopt;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  std::string bytes;
  // One byte more than the file holds, so that reading to its end needs no reallocation.
  bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(bytes.size() + 65536);  // the file may grow
    const ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return bytes;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
  const std::string target = ResolveTarget(path);
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) return false;
  const std::optional<mode_t> mode =
      exists ? std::optional<mode_t>(existing.st_mode & 07777) : std::nullopt;

  const std::optional<bool> replaced = ReplaceThroughUnnamedFile(target, bytes, mode);
  if (!(replaced ? *replaced : ReplaceThroughNamedFile(target, bytes, mode))) return false;
  // Make the rename itself durable; a failure here no longer endangers either version.
  TUniqueFd folder(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.valid()) ::fsync(folder.get());
  return true;
}

TFileStamp FileStampOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  return {true,
          static_cast<std::uint64_t>(info.st_dev),
          static_cast<std::uint64_t>(info.st_ino),
          static_cast<std::int64_t>(info.st_size),
          static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
          static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec};
}

bool IsPrivateFolder(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
         (info.st_mode & 077) == 0;
}

void EnsurePrivateFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    RaiseError("Cannot create folder %s", {path});
  }
  if (!IsPrivateFolder(path)) {
    RaiseError("Folder %s must be owned by this user and closed to others", {path});
  }
}

std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

std::string ProgramDir() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return ".";
  const std::string program(path, static_cast<std::size_t>(length));
  return program.substr(0, program.rfind('/'));
}

}  // namespace zolt
