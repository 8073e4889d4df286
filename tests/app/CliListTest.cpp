#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/FileIO.h"
#include "support/CliRunner.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

TEST(CliList, PrintsTheCatalogueInTreeOrder) {
  test::ScratchDir dir;
  const std::string ini =
      dir.Write("zolt.ini",
                "[afiles]\nn0=a.txt\n[pfiles]\nn0=p.ini\n[rfiles]\nn0=u.ini\nn1=v.ini\nn2=r.ini\n");
  const std::string folder = ini.substr(0, ini.size() - 8);
  const auto result = test::RunZoltscript({"list", ini});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "Remote\tusers\tusers\tini\t" + folder +
                            "u.ini\n"
                            "Remote\tvariables\tvariables\tini\t" +
                            folder +
                            "v.ini\n"
                            "Remote\tr.ini\tscript\tini\t" +
                            folder +
                            "r.ini\n"
                            "Popup\tStatus\tmpopup\tini\t" +
                            folder +
                            "p.ini\n"
                            "Alias\ta.txt\taliases\tplain\t" +
                            folder + "a.txt\n");
  // None of the scripts exists: each is named on stderr, and the listing stands.
  EXPECT_EQ(result.err, "Cannot open file " + folder + "u.ini: No such file or directory\n" +
                            "Cannot open file " + folder + "v.ini: No such file or directory\n" +
                            "Cannot open file " + folder + "r.ini: No such file or directory\n" +
                            "Cannot open file " + folder + "p.ini: No such file or directory\n" +
                            "Cannot open file " + folder + "a.txt: No such file or directory\n");
}

TEST(CliList, MissingMainIniIsAnError) {
  const auto result = test::RunZoltscript({"list", "/nonexistent/zolt.ini"});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.LastErrorLine(),
            "Cannot open file /nonexistent/zolt.ini: No such file or directory");
  const auto empty = test::RunZoltscript({"list", ""});
  EXPECT_EQ(empty.exitCode, 2);
  EXPECT_EQ(empty.LastErrorLine(), "Cannot open file \"\": The path is empty");
}

// A mistyped command must not start the window, which without a display aborts or runs on.
TEST(Cli, AnUnknownCommandListsTheCommands) {
  for (const std::string first : {"chek", "--bogus", "", "/nonexistent/zolt.ini"}) {
    const auto result = test::RunZoltscript({first, "x"});
    EXPECT_EQ(result.exitCode, 2) << first;
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("\nCommands:\n  list MAIN_INI"), std::string::npos);
    EXPECT_EQ(result.LastErrorLine(), "zoltscript: unknown command '" + first + "'");
  }
}

TEST(Cli, HelpAndVersion) {
  EXPECT_EQ(test::RunZoltscript({"--version"}).exitCode, 0);
  const auto help = test::RunZoltscript({"--help"});
  EXPECT_NE(help.out.find("list MAIN_INI"), std::string::npos);
  EXPECT_EQ(test::RunZoltscript({"list", "--help"}).exitCode, 0);
  EXPECT_EQ(test::RunZoltscript({"list", "--bogus", "x"}).exitCode, 2);
}

// Loading Qt at start would cost each call of the tools several times the work of a small
// search; the window is a program of its own.
TEST(Cli, StartsWithoutQt) {
  const std::optional<std::string> program = ReadWholeFile(std::getenv("ZOLT_EXE"));
  ASSERT_TRUE(program);
  EXPECT_EQ(program->find("libQt6"), std::string::npos);
}

}  // namespace
}  // namespace zolt
