/*
 * Tests for saving and reading recovery copies of scripts. EncodeRecoveryCopy and
 * DecodeRecoveryCopy turn a TRecoveryCopy into bytes and back. TRecoveryEncoder does the same
 * encoding in timed slices through Begin, repeated Continue calls and Take. DefaultRecoveryFolder
 * picks the folder from XDG_STATE_HOME or HOME. TRecoveryStore keeps one file per script under
 * that folder, and TRecoveryWriter runs queued Write and Remove jobs against a store, reporting
 * failures through a callback.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "scripts/RecoveryStore.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::ScratchDir;

// Builds a 256-byte string holding each value from 0 to 255 once, NUL and line feed included, so
// the round trip covers bytes that a line-based format treats specially.
std::string EveryByte() {
  std::string bytes;
  for (int c = 0; c < 256; ++c)
    bytes += static_cast<char>(c);
  return bytes;
}

// The lines include an empty one, one holding every byte and one with an embedded newline, so the
// encoding cannot use any byte as a line separator.
TRecoveryCopy SampleCopy(const std::string& file = "/client/popups.ini") {
  return {file, "cpopup", 1700000000, {"first", "", EveryByte(), "12\n3", "last"}};
}

TEST(RecoveryStore, ACopyRoundTripsByteForByteAndADamagedOneIsRefused) {
  // The second copy tries edge values: a non-UTF-8 byte and a newline in the file name, an empty
  // second field, a negative time and no lines at all.
  for (const TRecoveryCopy& copy : {SampleCopy(), TRecoveryCopy{"\xE9/\n", "", -1, {}}}) {
    const std::string bytes = EncodeRecoveryCopy(copy);
    EXPECT_EQ(DecodeRecoveryCopy(bytes), copy);
    // Every proper prefix must be refused, including the empty string at cut 0, so a copy cut
    // short at any byte is never taken as whole.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
      EXPECT_EQ(DecodeRecoveryCopy(bytes.substr(0, cut)), std::nullopt) << "cut at " << cut;
    // One trailing byte too many is refused as well, so the decoder insists on the exact end.
    EXPECT_EQ(DecodeRecoveryCopy(bytes + "x"), std::nullopt);
  }
  // A count of lines that the bytes cannot hold reserves nothing.
  EXPECT_EQ(DecodeRecoveryCopy("zoltscript recovery copy 1\n1\na\n1\nb\n1\n0\n9\n999999999\n"),
            std::nullopt);
}

// A copy encoded a slice at a time is the copy encoded at once, also when it had to begin again
// because the lines changed, and after a few restarts it is finished in one go.
TEST(RecoveryEncoder, EncodesInSlicesAndBeginsAgainWhenTheLinesChange) {
  const TScriptNodeInfo script{"/client/popups.ini", false, "cpopup"};
  TRecoveryCopy copy = SampleCopy();
  // Adding 20000 lines makes the copy too large to finish in one slice with a zero time budget.
  for (int i = 0; i < 20000; ++i)
    copy.Lines.push_back("line " + std::to_string(i));
  TRecoveryEncoder encoder;
  // The fourth argument's contents never reach the output, since Take still equals a fresh
  // EncodeRecoveryCopy of the same copy.
  encoder.Begin(script, copy.SavedAt, copy.Lines, std::string(100, 'x'));
  int slices = 1;
  // Continue returns true once the copy is complete; even a zero budget lets each call make
  // progress, otherwise this loop would never end.
  while (!encoder.Continue(copy.Lines, std::chrono::steady_clock::duration::zero()))
    ++slices;
  EXPECT_GT(slices, 1);
  EXPECT_EQ(encoder.Take(), EncodeRecoveryCopy(copy));

  encoder.Begin(script, copy.SavedAt, copy.Lines, {});
  for (int restart = 0; restart < 3; ++restart) {
    // Each restart leaves the encoder unfinished, and then a line is added and Begin is called
    // with the longer lines.
    EXPECT_FALSE(encoder.Continue(copy.Lines, std::chrono::steady_clock::duration::zero()));
    copy.Lines.push_back("typed meanwhile");
    encoder.Begin(script, copy.SavedAt, copy.Lines, {});
  }
  EXPECT_TRUE(encoder.Continue(copy.Lines, std::chrono::steady_clock::duration::zero()));
  // The decoded result holds all three "typed meanwhile" lines, because copy.Lines grew along with
  // each Begin.
  EXPECT_EQ(DecodeRecoveryCopy(encoder.Take()), copy);
}

TEST(RecoveryStore, TheFolderFollowsXdgStateHome) {
  struct Case {
    const char* name;
    const char* stateHome;  // nullptr: unset
    std::string folder;
  };
  // If HOME is unset, the expected folders start from the empty string instead of failing.
  const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  // By the XDG base directory rules a relative value is ignored, just like an unset or empty one.
  const Case cases[] = {
      {"set", "/state", "/state/zoltscript/recovery"},
      {"unset", nullptr, home + "/.local/state/zoltscript/recovery"},
      {"empty", "", home + "/.local/state/zoltscript/recovery"},
      {"relative, which the rules ignore", "state", home + "/.local/state/zoltscript/recovery"},
  };
  // The variable's earlier value is saved and put back afterwards, because setenv and unsetenv
  // change it for the whole test process.
  const char* saved = std::getenv("XDG_STATE_HOME");
  const std::optional<std::string> previous =
      saved ? std::optional<std::string>(saved) : std::nullopt;
  for (const Case& c : cases) {
    if (c.stateHome != nullptr) {
      ::setenv("XDG_STATE_HOME", c.stateHome, 1);
    } else {
      ::unsetenv("XDG_STATE_HOME");
    }
    EXPECT_EQ(DefaultRecoveryFolder(), c.folder) << c.name;
  }
  if (previous) {
    ::setenv("XDG_STATE_HOME", previous->c_str(), 1);
  } else {
    ::unsetenv("XDG_STATE_HOME");
  }
}

TEST(RecoveryStore, WritesReadsAndRemovesOneCopyPerScriptInPrivateFolders) {
  ScratchDir dir;
  // None of the three nested folders exists yet, so the first Write has to create each of them
  // with mode 0700.
  const TRecoveryStore store(dir.Path("state/zoltscript/recovery"));
  const TScriptNodeInfo channel{"/client/popups.ini", false, "cpopup"};
  const TScriptNodeInfo query{"/client/popups.ini", false, "qpopup"};
  // Reading before anything is written gives nullopt and does not throw.
  EXPECT_EQ(store.Read(channel), std::nullopt);
  store.Write(channel, EncodeRecoveryCopy(SampleCopy()));
  for (const char* folder : {"state", "state/zoltscript", "state/zoltscript/recovery"}) {
    struct stat info {};
    ASSERT_EQ(::stat(dir.Path(folder).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
  }
  // The name is the script file's name with its dot turned into an underscore, then the section,
  // then 16 lowercase hex digits, then ".recovery".
  EXPECT_THAT(fs::path(store.PathFor(channel)).filename().string(),
              testing::MatchesRegex("popups_ini\\.cpopup\\.[0-9a-f]{16}\\.recovery"));
  // Two sections of the same file get different paths, so their copies never overwrite each other.
  EXPECT_NE(store.PathFor(channel), store.PathFor(query));
  EXPECT_EQ(store.Read(channel), SampleCopy());
  EXPECT_EQ(store.Read(query), std::nullopt);
  store.Remove(channel);
  EXPECT_EQ(store.Read(channel), std::nullopt);
  // Removing a copy that is already gone does not throw.
  EXPECT_NO_THROW(store.Remove(channel));
  // After the removal the folder is empty, so Write leaves no extra file behind.
  EXPECT_THAT(fs::is_empty(dir.Path("state/zoltscript/recovery")), true);
}

TEST(RecoveryStore, ACopyThatCannotBeReadIsReportedAndKept) {
  ScratchDir dir;
  const TRecoveryStore store(dir.Path("zoltscript/recovery"));
  const TScriptNodeInfo script{"/client/popups.ini", false, "cpopup"};
  store.Write(script, EncodeRecoveryCopy(SampleCopy()));
  const std::string path = store.PathFor(script);
  // The file is overwritten with bytes that fail to decode; Read must throw a runtime_error that
  // names the path, and it must not delete the file (checked below).
  test::WriteBytes(path, "damaged");
  try {
    store.Read(script);
    ADD_FAILURE() << "a damaged copy was read";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(error.what(), "Cannot read the recovery copy " + path);
  }
  EXPECT_EQ(ReadBytes(path), "damaged");
}

TEST(RecoveryWriter, DoesTheJobsInOrderAndReportsFailures) {
  ScratchDir dir;
  const TScriptNodeInfo script{"/client/popups.ini", false, "cpopup"};
  // Counts each call of the error callback; it must stay 0 through the working writer and reach 1
  // with the blocked one.
  std::atomic<int> errors = 0;
  {
    TRecoveryWriter writer(TRecoveryStore(dir.Path("zoltscript/recovery")),
                           [&errors](const std::string&) { ++errors; });
    // A hundred writes to the same script, each with one line "0" to "99"; after Flush only the
    // last one is on disk.
    for (int i = 0; i < 100; ++i) {
      TRecoveryCopy copy = SampleCopy();
      copy.Lines = {std::to_string(i)};
      writer.Write(script, EncodeRecoveryCopy(copy));
    }
    writer.Flush();
    EXPECT_EQ(writer.Store().Read(script)->Lines, std::vector<std::string>{"99"});
    // After a copy is written, its buffer is handed back for reuse instead of being dropped.
    EXPECT_FALSE(writer.TakeSpareBuffer().empty()) << "a written copy's buffer is kept for reuse";
    // A Write followed by a Remove leaves no copy, so jobs run in the order they were queued.
    writer.Write(script, EncodeRecoveryCopy(SampleCopy()));
    writer.Remove(script);
    writer.Flush();
    EXPECT_EQ(writer.Store().Read(script), std::nullopt);
    // These two jobs are not flushed; the copy at the end proves the writer's destructor runs them
    // in order before it returns.
    writer.Remove(script);
    writer.Write(script, EncodeRecoveryCopy(SampleCopy()));
  }  // the writer finishes its jobs before it goes
  EXPECT_EQ(TRecoveryStore(dir.Path("zoltscript/recovery")).Read(script), SampleCopy());
  EXPECT_EQ(errors, 0);

  // A regular file stands where the store needs a folder, so creating the folder fails and the
  // callback is called exactly once.
  const std::string blocked = dir.Write("blocked", "a file where the folder should be");
  TRecoveryWriter failing(TRecoveryStore(blocked + "/zoltscript/recovery"),
                          [&errors](const std::string&) { ++errors; });
  failing.Write(script, EncodeRecoveryCopy(SampleCopy()));
  failing.Flush();
  EXPECT_EQ(errors, 1);
}

}  // namespace
}  // namespace zolt
