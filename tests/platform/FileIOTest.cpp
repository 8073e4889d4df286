#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <functional>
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
