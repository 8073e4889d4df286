// Fault injection on every write path (script INI layout, plain layout, scheme file): a save
// that fails half-way raises the program's error and leaves the previous file byte for byte,
// and a save killed at a random moment leaves the file wholly old or wholly new, and no
// half-written temporary file beside it.
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <random>
#include <set>
#include <stdexcept>
#include <thread>

#include "highlighter/SynIrc.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "scripts/ScriptCodec.h"
#include "support/ChildProcess.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

namespace fs = std::filesystem;
using test::kSkipped;

TScriptLines NumberedLines(std::size_t count, std::string_view text) {
  TScriptLines lines;
  lines.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    lines.push_back("echo " + std::string(text) + " line " + std::to_string(i));
  return lines;
}

std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

// ---- A save that fails half-way ----

// Each save writes far more than any injected fault lets through.
constexpr std::size_t kSavedLines = 5000;

struct TWritePath {
  std::string_view Name;
  std::string_view FileName;
  std::string_view Previous;
  std::string_view ErrorText;  // "%s" stands for the file's path
  void (*Save)(const std::string& path);
};

const TWritePath kWritePaths[] = {
    {"IniLayout", "script.ini", "[users]\r\nn0=kept\r\n[script]\r\nn0=old line\r\n",
     "Unable to write to %s",
     [](const std::string& path) {
       TIniFile ini(path);
       WriteIniScript(ini, "script", NumberedLines(kSavedLines, "new"));
     }},
    {"PlainLayout", "script.txt", "old line\r\n", "Cannot create file %s",
     [](const std::string& path) { WritePlainScript(path, NumberedLines(kSavedLines, "new")); }},
    {"SchemeFile", "ZOLTSCRIPT.SCH", "previous scheme file", "Cannot create file %s",
     [](const std::string& path) {
       TSynIrc syn;
       ApplyMainWindowSettings(syn);
       syn.KeyWords().Assign(NumberedLines(kSavedLines, "word"));
       syn.SaveSchemeToFile(path);
     }},
};

// A fault is made in two steps: Prepare before the previous file is written into the folder,
// Arm after. Each returns an empty text, or why the fault cannot be made.
struct TFault {
  std::string_view Name;
  std::string (*Prepare)(const fs::path& folder);
  std::string (*Arm)(const fs::path& folder);
  std::string_view Reason;  // what the error adds after the file's name
};

std::string Nothing(const fs::path&) {
  return {};
}

std::string LimitFileSize(const fs::path&) {
  ::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{4096, 4096};
  return ::setrlimit(RLIMIT_FSIZE, &limit) == 0 ? "" : "setrlimit failed";
}

// Root writes into any folder: the child gives up root first.
std::string MakeFolderReadOnly(const fs::path& folder) {
  if (::chmod(folder.c_str(), 0555) != 0) return "chmod failed";
  if (::geteuid() == 0 && !test::DropRootPrivileges())
    return std::string(kSkipped) + "root privileges cannot be dropped";
  return {};
}

// A small memory file system of the child's own, in a mount namespace that ends with it.
std::string MountSmallDisk(const fs::path& folder) {
  if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr))
    return std::string(kSkipped) + "no private mount namespace (needs root)";
  if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k,mode=0755") != 0)
    return std::string(kSkipped) + "tmpfs cannot be mounted";
  return {};
}

// Fills the disk but for 16 KiB, so that the save fails after its first blocks.
std::string FillDisk(const fs::path& folder) {
  struct statvfs disk {};
  if (::statvfs(folder.c_str(), &disk) != 0) return "statvfs failed";
  const std::size_t free = disk.f_bavail * disk.f_bsize;
  if (free <= 16384) return "the disk is full already";
  test::WriteBytes((folder / "filler").string(), std::string(free - 16384, 'f'));
  return {};
}

const TFault kFaults[] = {
    {"FileSizeLimit", &Nothing, &LimitFileSize, "File too large"},
    {"ReadOnlyFolder", &Nothing, &MakeFolderReadOnly, "Permission denied"},
    {"FullDisk", &MountSmallDisk, &FillDisk, "No space left on device"},
};

// Runs in the child: the previous file, the fault, the save, and what must hold after it.
std::string SaveUnderFault(const TWritePath& write, const TFault& fault, const fs::path& folder) {
  if (std::string report = fault.Prepare(folder); !report.empty()) return report;
  const std::string path = (folder / write.FileName).string();
  test::WriteBytes(path, write.Previous);
  if (std::string report = fault.Arm(folder); !report.empty()) return report;
  const std::set<std::string> before = Listing(folder);
  const std::string expected =
      FormatMessage(write.ErrorText, {path}) + ": " + std::string(fault.Reason);
  try {
    write.Save(path);
    return "the save did not fail";
  } catch (const std::runtime_error& error) {
    if (error.what() != expected) return "raised \"" + std::string(error.what()) + "\"";
  }
  if (test::ReadBytes(path) != write.Previous) return "the previous file changed";
  if (Listing(folder) != before) return "the failed save left a file behind";
  return {};
}

void PrintTo(const TWritePath& write, std::ostream* out) {
  *out << write.Name;
}
void PrintTo(const TFault& fault, std::ostream* out) {
  *out << fault.Name;
}

class FailedSave : public testing::TestWithParam<std::tuple<TWritePath, TFault>> {};

TEST_P(FailedSave, RaisesTheErrorAndKeepsThePreviousFile) {
  const auto& [write, fault] = GetParam();
  test::ScratchDir dir;
  // Open to the unprivileged user, who must reach the file through this folder.
  ::chmod(dir.Path("").c_str(), 0755);
  const fs::path folder = dir.Path("scripts");
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  const std::string report = test::RunInChild([&] { return SaveUnderFault(write, fault, folder); });
  if (report.starts_with(kSkipped)) GTEST_SKIP() << report;
  EXPECT_EQ(report, "") << "expected " << FormatMessage(write.ErrorText, {"<path>"}) << ": "
                        << std::get<1>(GetParam()).Reason;
}

INSTANTIATE_TEST_SUITE_P(EveryWritePath, FailedSave,
                         testing::Combine(testing::ValuesIn(kWritePaths),
                                          testing::ValuesIn(kFaults)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).Name) + "_" +
                                  std::string(std::get<1>(info.param).Name);
                         });

// ---- A save killed at a random moment ----

constexpr std::size_t kScriptLines = 100000;
constexpr int kKills = 50;

struct TLayout {
  std::string_view Name;
  std::string_view FileName;
  void (*Save)(const std::string& path, const TScriptLines& lines);
};

const TLayout kLayouts[] = {
    {"IniLayout", "script.ini",
     [](const std::string& path, const TScriptLines& lines) {
       TIniFile ini(path);
       WriteIniScript(ini, "script", lines);
     }},
    {"PlainLayout", "script.txt",
     [](const std::string& path, const TScriptLines& lines) { WritePlainScript(path, lines); }},
};

// What a killed save left beside the file, removed: the number of files, and of those the ones
// that are not a whole version (a half-written temporary file).
struct TLeftovers {
  int Files = 0;
  int Partial = 0;
};

TLeftovers RemoveLeftovers(const fs::path& folder, std::string_view fileName,
                           const std::set<std::string>& wholeImages) {
  TLeftovers leftovers;
  for (const std::string& name : Listing(folder)) {
    if (name == fileName) continue;
    ++leftovers.Files;
    if (!wholeImages.contains(test::ReadBytes((folder / name).string()))) ++leftovers.Partial;
    fs::remove(folder / name);
  }
  return leftovers;
}

// Whether the process holds a file in folder that has no name yet (O_TMPFILE): the moments when
// a save writes its file.
bool HoldsUnnamedFileIn(pid_t pid, const fs::path& folder) {
  const std::string unnamed = folder.string() + "/#";
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    const std::string target = fs::read_symlink(entry.path(), error).string();
    if (target.starts_with(unnamed) && target.ends_with(" (deleted)")) return true;
  }
  return false;
}

// Waits up to ten seconds until the process holds an unnamed file in folder.
bool WaitForUnnamedFile(pid_t pid, const fs::path& folder) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!HoldsUnnamedFileIn(pid, folder)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  return true;
}

// Reports files renamed into a folder (inotify), to tell when a save's rename happened.
class TFolderWatch {
 public:
  explicit TFolderWatch(const fs::path& folder) : FFd(::inotify_init1(IN_CLOEXEC)) {
    if (FFd >= 0) ::inotify_add_watch(FFd, folder.c_str(), IN_MOVED_TO);
  }
  ~TFolderWatch() {
    if (FFd >= 0) ::close(FFd);
  }
  TFolderWatch(const TFolderWatch&) = delete;
  TFolderWatch& operator=(const TFolderWatch&) = delete;

  // Waits up to ten seconds for the next event of that kind; false when none comes.
  bool WaitFor(std::uint32_t kind) {
    for (;;) {
      while (!FPending.empty()) {
        const std::uint32_t mask = FPending.front();
        FPending.pop_front();
        if (mask & kind) return true;
      }
      pollfd ready{FFd, POLLIN, 0};
      if (FFd < 0 || ::poll(&ready, 1, 10000) != 1) return false;
      alignas(inotify_event) char buffer[4096];
      const ssize_t got = ::read(FFd, buffer, sizeof buffer);
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        FPending.push_back(event->mask);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }

 private:
  int FFd;
  std::deque<std::uint32_t> FPending;
};

// A child that saves the two versions in turn, first one then the other, until it is killed;
// it reports the start of every save through a pipe.
class TSavingChild {
 public:
  TSavingChild(const TLayout& layout, const std::string& path, const TScriptLines& first,
               const TScriptLines& second) {
    int channel[2];
    if (::pipe(channel) != 0) return;
    FPid = ::fork();
    if (FPid == 0) {
      ::close(channel[0]);
      try {
        for (bool odd = true;; odd = !odd) {
          if (::write(channel[1], "s", 1) != 1) ::_exit(4);
          layout.Save(path, odd ? first : second);
        }
      } catch (...) {
        ::_exit(3);
      }
    }
    ::close(channel[1]);
    FStarts = channel[0];
  }
  ~TSavingChild() {
    Kill();
    if (FStarts >= 0) ::close(FStarts);
  }
  TSavingChild(const TSavingChild&) = delete;
  TSavingChild& operator=(const TSavingChild&) = delete;

  pid_t Pid() const { return FPid; }
  // Waits until the next save starts; false when the child is gone.
  bool WaitForSaveStart() {
    char mark = 0;
    return FStarts >= 0 && ::read(FStarts, &mark, 1) == 1;
  }
  // True when SIGKILL ended it (and not an error of its own).
  bool Kill() {
    if (FPid <= 0) return false;
    ::kill(FPid, SIGKILL);
    int status = 0;
    ::waitpid(std::exchange(FPid, -1), &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

 private:
  pid_t FPid = -1;
  int FStarts = -1;
};

void PrintTo(const TLayout& layout, std::ostream* out) {
  *out << layout.Name;
}

class KilledSave : public testing::TestWithParam<TLayout> {};

TEST_P(KilledSave, LeavesTheFileWhollyOldOrWhollyNewAndNoHalfWrittenFile) {
  const TLayout& layout = GetParam();
  test::ScratchDir dir;
  const fs::path folder = dir.Path("scripts");
  ASSERT_TRUE(fs::create_directory(folder));
  const std::string path = (folder / layout.FileName).string();
  const TScriptLines oldLines = NumberedLines(kScriptLines, "old");
  const TScriptLines newLines = NumberedLines(kScriptLines, "new");
  test::WriteBytes(path, "[users]\r\nn0=kept\r\n");
  layout.Save(path, newLines);
  const std::string newImage = test::ReadBytes(path);
  layout.Save(path, oldLines);
  const std::string oldImage = test::ReadBytes(path);

  // How long the first save of such a child takes (it is slower than later ones), and how
  // long it writes, from the moment it holds its unnamed file to the rename, set the ranges of
  // the kill moments.
  std::chrono::steady_clock::duration saveTime{};
  std::chrono::steady_clock::duration writeTime{};
  {
    TFolderWatch watch(folder);
    TSavingChild child(layout, path, newLines, oldLines);
    ASSERT_TRUE(child.WaitForSaveStart());
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitForUnnamedFile(child.Pid(), folder)) << "the save wrote no unnamed file";
    const auto writing = std::chrono::steady_clock::now();
    ASSERT_TRUE(watch.WaitFor(IN_MOVED_TO));
    writeTime = std::chrono::steady_clock::now() - writing;
    ASSERT_TRUE(child.WaitForSaveStart());
    saveTime = std::chrono::steady_clock::now() - started;
  }
  const std::set<std::string> wholeImages{oldImage, newImage};
  ASSERT_EQ(RemoveLeftovers(folder, layout.FileName, wholeImages).Files, 0);

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("random seed " + std::to_string(seed));
  std::mt19937 random(seed);
  const auto micros = [](auto duration) {
    return std::chrono::duration_cast<std::chrono::microseconds>(duration).count();
  };
  // Half of the kills at any moment of the first two saves, half while the first one writes.
  std::uniform_int_distribution<long> anywhere(0, 2 * micros(saveTime));
  std::uniform_int_distribution<long> whileWriting(0, micros(writeTime));
  int keptSeen = 0;
  int savedSeen = 0;
  int interrupted = 0;
  int namedLeftovers = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    // The child saves the other version first, so that the file changes with its first save.
    const bool fileIsOld = test::ReadBytes(path) == oldImage;
    TSavingChild child(layout, path, fileIsOld ? newLines : oldLines,
                       fileIsOld ? oldLines : newLines);
    ASSERT_TRUE(child.WaitForSaveStart()) << "the saving child did not start";
    if (kill % 2 == 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(anywhere(random)));
    } else {
      ASSERT_TRUE(WaitForUnnamedFile(child.Pid(), folder)) << "the save wrote no unnamed file";
      std::this_thread::sleep_for(std::chrono::microseconds(whileWriting(random)));
      if (HoldsUnnamedFileIn(child.Pid(), folder)) ++interrupted;
    }
    ASSERT_TRUE(child.Kill()) << "the saving child ended by itself";

    const std::string image = test::ReadBytes(path);
    ASSERT_TRUE(image == oldImage || image == newImage)
        << "kill " << kill << " left " << image.size() << " bytes that are neither version";
    ++((image == oldImage) == fileIsOld ? keptSeen : savedSeen);
    const TLeftovers leftovers = RemoveLeftovers(folder, layout.FileName, wholeImages);
    ASSERT_EQ(leftovers.Partial, 0) << "kill " << kill << " left a half-written file";
    // Only the instant between naming the whole file and renaming it can leave a file.
    namedLeftovers += leftovers.Files;
  }
  // Kills landed both before and after the renames, and some in the middle of writing.
  EXPECT_GT(keptSeen, 0);
  EXPECT_GT(savedSeen, 0);
  EXPECT_GT(interrupted, 0);
  RecordProperty("kept", keptSeen);
  RecordProperty("saved", savedSeen);
  RecordProperty("interrupted", interrupted);
  RecordProperty("named_leftovers", namedLeftovers);
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, KilledSave, testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace zolt
