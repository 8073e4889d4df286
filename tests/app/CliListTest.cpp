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
}

TEST(CliList, MissingMainIniIsAnError) {
  const auto result = test::RunZoltscript({"list", "/nonexistent/zolt.ini"});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.LastErrorLine(), "Cannot open file /nonexistent/zolt.ini");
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
