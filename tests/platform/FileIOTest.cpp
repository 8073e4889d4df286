#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "platform/FileIO.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::ScratchDir;

std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileIO, AbsolutePathKeepsEveryByteAndResolvesDotsByName) {
  char cwd[PATH_MAX];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  const std::string here(cwd);
  struct Case {
    std::string given;
    std::string expected;
  };
  const Case cases[] = {
      {"zolt\xE9.ini", here + "/zolt\xE9.ini"},  // Windows-1252 bytes are not UTF-8
      {"/scripts/../client/./zolt.ini", "/client/zolt.ini"},
      {"/client/zolt.ini", "/client/zolt.ini"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AbsolutePath(c.given), c.expected) << c.given;
}

TEST(FileIO, AtomicWriteReplacesTheFileKeepsItsModeAndLeavesNothingBeside) {
  ScratchDir dir;
  const std::string path = dir.Path("script.txt");
  ASSERT_TRUE(WriteFileAtomically(path, "new file\r\n"));
  EXPECT_EQ(ReadBytes(path), "new file\r\n");
  ::chmod(path.c_str(), 0640);
  ASSERT_TRUE(WriteFileAtomically(path, std::string("every byte \0\xFF", 13)));
  EXPECT_EQ(ReadBytes(path), std::string("every byte \0\xFF", 13));
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_THAT(Listing(dir.Path("")), testing::ElementsAre("script.txt"));

  EXPECT_FALSE(WriteFileAtomically(dir.Path(""), "a folder is not replaced"));
  EXPECT_FALSE(WriteFileAtomically(dir.Path("missing/script.txt"), "no folder"));
  EXPECT_THAT(Listing(dir.Path("")), testing::ElementsAre("script.txt"));
}

// A link is saved through, even when its target does not exist yet; it is never replaced.
TEST(FileIO, ASaveThroughALinkWritesItsTargetAndKeepsTheLink) {
  ScratchDir dir;
  ::mkdir(dir.Path("real").c_str(), 0700);
  ::symlink("real/script.ini", dir.Path("dangling").c_str());
  ::symlink("dangling", dir.Path("chain").c_str());
  ::symlink("gone/script.ini", dir.Path("no-folder").c_str());
  ::symlink("loop-b", dir.Path("loop-a").c_str());
  ::symlink("loop-a", dir.Path("loop-b").c_str());

  ASSERT_TRUE(WriteFileAtomically(dir.Path("chain"), "through two links"));
  EXPECT_EQ(ReadBytes(dir.Path("real/script.ini")), "through two links");
  EXPECT_EQ(WriteFileAtomically(dir.Path("no-folder"), "x").Error, ENOENT);
  EXPECT_EQ(WriteFileAtomically(dir.Path("loop-a"), "x").Error, ELOOP);
  for (const char* link : {"dangling", "chain", "no-folder", "loop-a", "loop-b"}) {
    struct stat info {};
    EXPECT_TRUE(::lstat(dir.Path(link).c_str(), &info) == 0 && S_ISLNK(info.st_mode)) << link;
  }
  EXPECT_THAT(Listing(dir.Path("real")), testing::ElementsAre("script.ini"));
}

// Root may keep another user's owner and group; a user keeps what the system lets him.
TEST(FileIO, ASaveKeepsTheOwnerWhereThisUserMay) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  ScratchDir dir;
  const std::string path = dir.Write("theirs.ini", "old");
  ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
  ::chmod(path.c_str(), 0640);
  ASSERT_TRUE(WriteFileAtomically(path, "new"));
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(info.st_gid, 65534u);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

pid_t AProcessThatHasEnded() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// A save killed between naming its temporary file and renaming it leaves a whole copy; the
// next save removes such copies of writers that have ended, and nothing else.
TEST(FileIO, ASaveRemovesTheStrayCopiesOfEndedWritersOnly) {
  ScratchDir dir;
  const std::string path = dir.Write("script.ini", "old");
  const std::string ended = std::to_string(AProcessThatHasEnded());
  const std::string alive = std::to_string(::getpid());
  dir.Write(".script.ini.tmp-" + ended + "-123", "stray");
  const std::string kept[] = {
      ".script.ini.tmp-" + alive + "-123",  // a save under way
      ".script.ini.tmp-" + ended + "-12x",  // not a name we give
      ".script.ini.tmp123",                 // nor this
      ".other.ini.tmp-" + ended + "-123",   // another file's
  };
  for (const std::string& name : kept)
    dir.Write(name, "keep");
  if (::geteuid() == 0) {
    const std::string theirs = dir.Write(".script.ini.tmp-" + ended + "-7", "another user's");
    ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
  }
  ASSERT_TRUE(WriteFileAtomically(path, "new"));
  std::vector<std::string> expected(std::begin(kept), std::end(kept));
  expected.push_back("script.ini");
  if (::geteuid() == 0) expected.push_back(".script.ini.tmp-" + ended + "-7");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Listing(dir.Path("")), expected);
}

// One save at a time per file, also when the file was replaced or made while a save waited.
TEST(FileIO, TheWriteLockSerialisesSavesOfOneFile) {
  ScratchDir dir;
  const std::string path = dir.Path("script.ini");
  const std::string timedOut =
      "Unable to write to " + path + ": Another save of the file is still running";
  const auto lockFails = [&] {
    try {
      TFileWriteLock again(path, std::chrono::milliseconds(50));
      return std::string("the lock was taken twice");
    } catch (const std::runtime_error& error) {
      return error.what() == timedOut ? std::string() : std::string(error.what());
    }
  };
  // The file does not exist yet: the first save makes it while the second waits.
  auto first = std::make_unique<TFileWriteLock>(path);
  EXPECT_EQ(lockFails(), "");
  std::unique_ptr<TFileWriteLock> second;
  std::thread waiter([&] { second = std::make_unique<TFileWriteLock>(path); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(WriteFileAtomically(path, "made by the first"));
  first.reset();
  waiter.join();
  EXPECT_EQ(lockFails(), "") << "the second save must hold the file the first one made";

  // Replaced while a save waited: the waiter moves on to the new file.
  std::unique_ptr<TFileWriteLock> third;
  std::thread replaced([&] { third = std::make_unique<TFileWriteLock>(path); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(WriteFileAtomically(path, "replaced by the second"));
  second.reset();
  replaced.join();
  EXPECT_EQ(lockFails(), "") << "the third save must hold the replacing file";
}

TEST(FileIO, AFileStampMovesWithEveryWayAFileChanges) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> change;
    bool moves;
  };
  const Case cases[] = {
      {"untouched", [](const std::string&) {}, false},
      {"read", [](const std::string& path) { ReadBytes(path); }, false},
      {"rewritten in place, same size",
       [](const std::string& path) { test::WriteBytes(path, "other"); }, true},
      {"replaced by a rename", [](const std::string& path) { WriteFileAtomically(path, "bytes"); },
       true},
      {"deleted", [](const std::string& path) { fs::remove(path); }, true},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    const std::string path = dir.Write("a.ini", "bytes");
    const TFileStamp before = FileStampOf(path);
    EXPECT_TRUE(before.Exists);
    // Past the file system's clock tick, so that a write shows in the times.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    c.change(path);
    EXPECT_EQ(FileStampOf(path) != before, c.moves) << c.name;
  }
}

TEST(FileIO, APrivateFolderIsMadeClosedAndAnOpenOneRefused) {
  ScratchDir dir;
  const std::string made = dir.Path("made");
  EnsurePrivateFolder(made);
  struct stat info {};
  ASSERT_EQ(::stat(made.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_NO_THROW(EnsurePrivateFolder(made));

  const std::string open = dir.Path("open");
  ASSERT_EQ(::mkdir(open.c_str(), 0755), 0);
  ::chmod(open.c_str(), 0755);
  try {
    EnsurePrivateFolder(open);
    ADD_FAILURE() << "an open folder was taken";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(error.what(), "Folder " + open + " must be owned by this user and closed to others");
  }
}

}  // namespace
}  // namespace zolt
