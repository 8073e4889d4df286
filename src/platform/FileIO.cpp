#include "FileIO.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include "Deadline.h"
#include "Messages.h"
#include "UniqueFd.h"

namespace zolt {
namespace {

// errno as a failed call left it; never 0, so that a failure is never taken for success.
int LastError() {
  return errno != 0 ? errno : EIO;
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a path leads to. Links are followed one at a time, so that a dangling link leads to
// where its target would be; error is set to ELOOP after as many links as the system follows.
std::string FollowLinks(const std::string& path, int& error) {
  constexpr int kMaxLinks = 40;
  std::string current = path;
  for (int followed = 0; followed <= kMaxLinks; ++followed) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
    if (length <= 0) {
      error = LastError();
      return current;
    }
    target.resize(static_cast<std::size_t>(length));
    current = target.front() == '/' ? target : FolderOf(current) + "/" + target;
  }
  error = ELOOP;
  return current;
}

// Temporary files are named ".NAME.tmp-PID-NUMBER": the writer's process id tells a later save
// whether the file was left by a writer that no longer runs.
std::string TemporaryPrefix(const std::string& target) {
  return "." + BaseNameOf(target) + ".tmp-";
}

std::string TemporaryNameBeside(const std::string& target) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  return folder + TemporaryPrefix(target) + std::to_string(::getpid()) + "-" +
         std::to_string(random() % 100000000);
}

// The writer named by what follows the prefix ("PID-NUMBER"), or nullopt for any other name.
std::optional<pid_t> WriterOfTemporary(std::string_view rest) {
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
  if (error != std::errc() || pid <= 0 || end == rest.data() + rest.size() || *end != '-')
    return std::nullopt;
  const std::string_view number(end + 1, rest.data() + rest.size() - (end + 1));
  const bool digits = !number.empty() && std::all_of(number.begin(), number.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; });
  return digits ? std::optional<pid_t>(pid) : std::nullopt;
}

bool ProcessRuns(pid_t pid) {
  return ::kill(pid, 0) == 0 || errno != ESRCH;
}

// A save killed between naming its temporary file and renaming it leaves a whole copy beside
// the target; the next save removes those of writers gone, and only files this user owns.
void RemoveStrayTemporaries(const std::string& target) {
  const std::string folder = FolderOf(target);
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
  if (!listing) return;
  const std::string prefix = TemporaryPrefix(target);
  while (const dirent* entry = ::readdir(listing.get())) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix)) continue;
    const std::optional<pid_t> writer = WriterOfTemporary(name.substr(prefix.size()));
    if (!writer || ProcessRuns(*writer)) continue;
    const std::string path = folder + "/" + std::string(name);
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
      ::unlink(path.c_str());
  }
}

// Gives a new file a free temporary name beside target: claim(name) makes the file under that
// name and returns false with errno set when it cannot. The name, or nullopt with error set.
template <typename Claim>
std::optional<std::string> ClaimTemporaryName(const std::string& target, Claim claim, int& error) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string temporary = TemporaryNameBeside(target);
    if (claim(temporary)) return temporary;
    error = LastError();
    if (error != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

// Root may keep any owner, other users a group they belong to; what cannot be kept stays as
// for any new file of this user.
void KeepOwner(int fd, const struct stat& existing) {
  if (::fchown(fd, existing.st_uid, existing.st_gid) == 0) return;
  [[maybe_unused]] const int groupKept = ::fchown(fd, static_cast<uid_t>(-1), existing.st_gid);
}

// The owner is set before the mode: changing the owner may clear the set-id bits.
int WriteContents(int fd, std::string_view bytes, const std::optional<struct stat>& existing) {
  if (const int error = WriteAll(fd, bytes)) return error;
  if (existing) {
    KeepOwner(fd, *existing);
    if (::fchmod(fd, existing->st_mode & 07777) != 0) return LastError();
  }
  return ::fsync(fd) == 0 ? 0 : LastError();
}

int ReplaceTarget(const std::string& temporary, const std::string& target) {
  if (::rename(temporary.c_str(), target.c_str()) == 0) return 0;
  const int error = LastError();
  ::unlink(temporary.c_str());
  return error;
}

// The file is written without a name (O_TMPFILE) and named only once it is complete, right
// before the rename. nullopt when the file system refuses unnamed files, or the file cannot be
// named (no /proc); else 0 or the reason of the failure.
std::optional<int> ReplaceThroughUnnamedFile(const std::string& target, std::string_view bytes,
                                             const std::optional<struct stat>& existing) {
#ifdef O_TMPFILE
  TUniqueFd fd(::open(FolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
#else
  TUniqueFd fd;  // a system without unnamed files
#endif
  if (!fd.valid()) return std::nullopt;
  if (const int error = WriteContents(fd.get(), bytes, existing)) return error;
  const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
  int error = 0;
  const std::optional<std::string> temporary = ClaimTemporaryName(
      target,
      [&self](const std::string& name) {
        return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
      },
      error);
  if (!temporary) return std::nullopt;
  // Closed after the rename: fsync has already reported any error that closing could.
  return ReplaceTarget(*temporary, target);
}

// Where unnamed files are refused: a temporary file under its own name from the start.
int ReplaceThroughNamedFile(const std::string& target, std::string_view bytes,
                            const std::optional<struct stat>& existing) {
  int rawFd = -1;
  int error = 0;
  const std::optional<std::string> temporary = ClaimTemporaryName(
      target,
      [&rawFd](const std::string& name) {
        rawFd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return rawFd >= 0;
      },
      error);
  if (!temporary) return error;
  TUniqueFd fd(rawFd);
  error = WriteContents(fd.get(), bytes, existing);
  if (error == 0 && !fd.Close()) error = LastError();
  if (error != 0) {
    ::unlink(temporary->c_str());
    return error;
  }
  return ReplaceTarget(*temporary, target);
}

// What a save of path locks: the file it leads to, or that file's folder while there is none
// (or it cannot be opened). -1 when neither can be opened.
int OpenLockObject(const std::string& path) {
  int error = 0;
  const std::string target = FollowLinks(path, error);
  const int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) return fd;
  return ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Whether the locked object is still what a save of path locks: a save that held the lock
// before may have renamed a new file over the one locked, or made the file that was missing.
bool StillTheLockObject(int locked, const std::string& path) {
  const TUniqueFd now(OpenLockObject(path));
  struct stat lockedInfo {};
  struct stat nowInfo {};
  return now.valid() && ::fstat(locked, &lockedInfo) == 0 && ::fstat(now.get(), &nowInfo) == 0 &&
         lockedInfo.st_dev == nowInfo.st_dev && lockedInfo.st_ino == nowInfo.st_ino;
}

// False when the deadline passed first. A file system without locks is taken as unlocked.
bool LockBefore(int fd, const TDeadline& deadline) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return true;
    if (deadline.Passed()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

std::string FileErrorText(int error) {
  switch (error) {
    case kNotRegularFile:
      return "Not a regular file";
    case kLockTimedOut:
      return "Another save of the file is still running";
    case kEmptyPath:
      return "The path is empty";
    default:
      return std::strerror(error);
  }
}

std::string FileErrorMessage(std::string_view pattern, const std::string& path, int error) {
  const std::string_view named = path.empty() ? std::string_view("\"\"") : path;
  return FormatMessage(pattern, {named}) + ": " + FileErrorText(error);
}

void RaiseFileError(std::string_view pattern, const std::string& path, int error) {
  throw std::runtime_error(FileErrorMessage(pattern, path, error));
}

int OpenRegularFile(const std::string& path, TUniqueFd& fd, struct stat& info) {
  if (path.empty()) return kEmptyPath;
  fd.Reset(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid() || ::fstat(fd.get(), &info) != 0) return LastError();
  if (!S_ISREG(info.st_mode)) return S_ISDIR(info.st_mode) ? EISDIR : kNotRegularFile;
  return 0;
}

int ReadableFileError(const std::string& path) {
  TUniqueFd fd;
  struct stat info {};
  return OpenRegularFile(path, fd, info);
}

std::optional<std::string> ReadWholeFile(const std::string& path, int* error) {
  int ignored = 0;
  int& reason = error != nullptr ? *error : ignored;
  TUniqueFd fd;
  struct stat info {};
  reason = OpenRegularFile(path, fd, info);
  if (reason != 0) return std::nullopt;
  try {
    std::string bytes;
    // One byte more than the file holds, so that reading to its end needs no reallocation.
    bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
      if (filled == bytes.size()) bytes.resize(bytes.size() + 65536);  // the file may grow
      const ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
      if (got < 0) {
        if (errno == EINTR) continue;
        reason = LastError();
        return std::nullopt;
      }
      if (got == 0) break;
      filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
  } catch (const std::bad_alloc&) {
    reason = ENOMEM;
    return std::nullopt;
  }
}

std::string ReadWholeFileOrThrow(const std::string& path) {
  int error = 0;
  std::optional<std::string> bytes = ReadWholeFile(path, &error);
  if (!bytes) RaiseFileError("Cannot open file %s", path, error);
  return std::move(*bytes);
}

TFileResult WriteFileAtomically(const std::string& path, std::string_view bytes) {
  if (path.empty()) return {kEmptyPath};
  int error = 0;
  const std::string target = FollowLinks(path, error);
  if (error != 0) return {error};
  std::optional<struct stat> existing;
  if (struct stat info{}; ::stat(target.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) return {S_ISDIR(info.st_mode) ? EISDIR : kNotRegularFile};
    existing = info;
  }
  RemoveStrayTemporaries(target);

  const std::optional<int> unnamed = ReplaceThroughUnnamedFile(target, bytes, existing);
  error = unnamed ? *unnamed : ReplaceThroughNamedFile(target, bytes, existing);
  if (error != 0) return {error};
  // Make the rename itself durable; a failure here no longer endangers either version.
  TUniqueFd folder(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.valid()) ::fsync(folder.get());
  return {};
}

TFileWriteLock::TFileWriteLock(const std::string& path, std::chrono::milliseconds wait) {
  const TDeadline deadline(wait);
  for (;;) {
    TUniqueFd locked(OpenLockObject(path));
    if (!locked.valid()) return;  // nothing to lock: the write fails with its own reason
    if (!LockBefore(locked.get(), deadline))
      RaiseFileError("Unable to write to %s", path, kLockTimedOut);
    if (StillTheLockObject(locked.get(), path)) {
      FFd = locked.Release();
      return;
    }
  }
}

TFileWriteLock::~TFileWriteLock() {
  if (FFd >= 0) ::close(FFd);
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
