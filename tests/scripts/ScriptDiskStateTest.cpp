/*
 * Tests for TScriptDiskState, which remembers a script's file as it was loaded. Check compares the
 * disk with that memory and reports None, Changed or Gone; in the INI layout only the script's own
 * section counts, while in the plain layout every byte counts. Save returns false without writing
 * when someone else changed the script, unless it is told to write anyway; it keeps other
 * sections, recreates a deleted file, and records its own write so that a later Check sees no
 * change.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/FileIO.h"
#include "scripts/ScriptDiskState.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::ScratchDir;
using testing::ElementsAre;

// Three sections separated by blank lines, all with CRLF endings; the state under test loads
// [script], whose lines are "a" and "b".
constexpr std::string_view kIni =
    "[other]\r\nk=1\r\n\r\n[script]\r\nn0=a\r\nn1=b\r\n\r\n[last]\r\nz=9\r\n";
constexpr std::string_view kPlain = "a\r\nb\r\n";

// A change someone else makes, and what the editor's state must make of it.
struct ChangeCase {
  const char* name;
  bool plain;
  std::string_view after;  // the file's bytes after the change; empty: deleted
  TDiskChange expected;
};

class ScriptDiskChange : public testing::TestWithParam<ChangeCase> {};

TEST_P(ScriptDiskChange, IsToldApartFromNoChange) {
  const ChangeCase& c = GetParam();
  ScratchDir dir;
  const std::string path = dir.Write(c.plain ? "s.txt" : "s.ini", c.plain ? kPlain : kIni);
  // The braces give the file path, whether the layout is plain, and the section name.
  TScriptDiskState state({path, c.plain, "script"});
  EXPECT_THAT(state.Load(), ElementsAre("a", "b"));
  EXPECT_EQ(state.Check(), TDiskChange::None);
  // Past the file system's clock tick, so that a rewrite shows in the file's times.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (c.after.empty()) {
    fs::remove(path);
  } else {
    // The file is replaced as a whole, so the file's times change even when the bytes stay the
    // same.
    ASSERT_TRUE(WriteFileAtomically(path, c.after));
  }
  EXPECT_EQ(state.Check(), c.expected);
  // Asking a second time gives the same answer, so Check does not clear what it found.
  EXPECT_EQ(state.Check(), c.expected) << "asked again";
}

// INI rows: the same bytes, edits only outside [script], and extra blank lines are all None; a
// changed line, an extra key or a removed section is Changed. A plain file whose lines are the
// same but end in LF instead of CRLF is Changed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptDiskChange,
    testing::Values(
        ChangeCase{"IniSameBytes", false, kIni, TDiskChange::None},
        ChangeCase{"IniOtherSection", false,
                   "[other]\r\nk=2\r\n[script]\r\nn0=a\r\nn1=b\r\n[last]\r\nz=9\r\nnew=1\r\n",
                   TDiskChange::None},
        ChangeCase{"IniBlankLinesAround", false,
                   "[other]\r\nk=1\r\n[script]\r\nn0=a\r\nn1=b\r\n\r\n\r\n[last]\r\nz=9\r\n",
                   TDiskChange::None},
        ChangeCase{"IniOwnLine", false, "[other]\r\nk=1\r\n[script]\r\nn0=a\r\nn1=c\r\n",
                   TDiskChange::Changed},
        ChangeCase{"IniOwnOtherKey", false, "[script]\r\nn0=a\r\nn1=b\r\nx=1\r\n",
                   TDiskChange::Changed},
        ChangeCase{"IniSectionRemoved", false, "[other]\r\nk=1\r\n", TDiskChange::Changed},
        ChangeCase{"IniDeleted", false, "", TDiskChange::Gone},
        ChangeCase{"PlainSameBytes", true, kPlain, TDiskChange::None},
        ChangeCase{"PlainOtherLineEnds", true, "a\nb\n", TDiskChange::Changed},
        ChangeCase{"PlainDeleted", true, "", TDiskChange::Gone}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptDiskState, ASaveNeverOverwritesAChangeUnasked) {
  for (const bool plain : {false, true}) {
    SCOPED_TRACE(plain ? "plain" : "INI layout");
    ScratchDir dir;
    const std::string path = dir.Write("s", plain ? kPlain : kIni);
    TScriptDiskState state({path, plain, "script"});
    state.Load();
    const std::string theirs = plain ? "theirs\r\n" : "[script]\r\nn0=theirs\r\n";
    // Someone else rewrites the file after the load, without any wait.
    test::WriteBytes(path, theirs);

    // Without permission the save writes nothing and returns false, and DiskLines now gives the
    // other version for showing to the user.
    EXPECT_FALSE(state.Save({"mine"}, false));
    EXPECT_EQ(ReadBytes(path), theirs);
    EXPECT_THAT(state.DiskLines(), ElementsAre("theirs"));
    // Passing true writes over their version.
    EXPECT_TRUE(state.Save({"mine"}, true));
    EXPECT_EQ(ReadBytes(path), plain ? "mine\r\n" : "[script]\r\nn0=mine\r\n");
    // Our own save is no change, and the next save asks nothing.
    EXPECT_EQ(state.Check(), TDiskChange::None);
    EXPECT_TRUE(state.Save({"again"}, false));
  }
}

// Another program's edit to [other] leaves [script] unchanged, so a normal save succeeds, and the
// result keeps "k=theirs" and the blank lines around the sections.
TEST(ScriptDiskState, AnIniSaveKeepsWhatOthersWroteToOtherSections) {
  ScratchDir dir;
  const std::string path = dir.Write("s.ini", kIni);
  TScriptDiskState state({path, false, "script"});
  state.Load();
  test::WriteBytes(path,
                   "[other]\r\nk=theirs\r\n\r\n[script]\r\nn0=a\r\nn1=b\r\n\r\n[last]\r\nz=9\r\n");
  EXPECT_TRUE(state.Save({"mine"}, false));
  EXPECT_EQ(ReadBytes(path),
            "[other]\r\nk=theirs\r\n\r\n[script]\r\nn0=mine\r\n\r\n[last]\r\nz=9\r\n");
}

// A normal save of a Gone file is allowed; in the INI layout the new file holds only the script's
// section.
TEST(ScriptDiskState, ASaveMakesADeletedFileAgain) {
  for (const bool plain : {false, true}) {
    ScratchDir dir;
    const std::string path = dir.Write("s", plain ? kPlain : kIni);
    TScriptDiskState state({path, plain, "script"});
    state.Load();
    fs::remove(path);
    EXPECT_EQ(state.Check(), TDiskChange::Gone);
    EXPECT_TRUE(state.Save({"a", "b"}, false));
    EXPECT_EQ(ReadBytes(path), plain ? "a\r\nb\r\n" : "[script]\r\nn0=a\r\nn1=b\r\n");
    // The file written by the save is remembered, so Check returns None afterwards.
    EXPECT_EQ(state.Check(), TDiskChange::None);
  }
}

}  // namespace
}  // namespace zolt
