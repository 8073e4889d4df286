// zoltscript complete, run as a user would: the built-in words from the help file beside the
// executable, and with --main the aliases and variables of the fixture catalogue in
// tests/data/structure.
#include <gtest/gtest.h>

#include "support/CliRunner.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

const std::string kFixture = test::DataFile("structure/zolt.ini");

TEST(CliComplete, BuiltInWordsComeFromTheHelpFileBesideTheExecutable) {
  const auto commands = test::RunZoltscript({"complete", "/ms"});
  EXPECT_EQ(commands.exitCode, 0);
  EXPECT_EQ(commands.out.rfind("/msg\tcommand\n", 0), 0u) << commands.out;
  EXPECT_NE(test::RunZoltscript({"complete", "$ch"}).out.find("$chan\tidentifier\n"),
            std::string::npos);
  // Without a catalogue there is no alias to offer.
  EXPECT_EQ(test::RunZoltscript({"complete", "/he"}).out.find("alias"), std::string::npos);
}

TEST(CliComplete, WithMainTheCataloguesAliasesAndVariables) {
  EXPECT_NE(
      test::RunZoltscript({"complete", "--main", kFixture, "/he"}).out.find("/hello\talias\n"),
      std::string::npos);
  // Every alias, "alias -l" ones included: the command line edits no script.
  EXPECT_NE(
      test::RunZoltscript({"complete", "--main", kFixture, "$SH"}).out.find("$Shout\talias\n"),
      std::string::npos);
  EXPECT_EQ(test::RunZoltscript({"complete", "--main", kFixture, "%"}).out,
            "%away.since\tvariable\n%greeted\tvariable\n%i\tvariable\n%last.nick\tvariable\n"
            "%total\tvariable\n");
  EXPECT_EQ(test::RunZoltscript({"complete", "--main", kFixture, "%.n"}).out,
            "%last.nick\tvariable\n");
}

TEST(CliComplete, KeepsTheScriptsBytes) {
  test::ScratchDir dir;
  const std::string mainIni = dir.Write("zolt.ini", "[afiles]\nn0=a.txt\n");
  dir.Write("a.txt", "/caf\xE9 {\r\n}\r\n");
  EXPECT_EQ(test::RunZoltscript({"complete", "--main", mainIni, "$CAF\xC9"}).out,
            "$caf\xE9\talias\n");
}

TEST(CliComplete, ErrorsAndHelp) {
  const auto missing = test::RunZoltscript({"complete", "--main", "/nonexistent/zolt.ini", "x"});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.LastErrorLine(),
            "Cannot open file /nonexistent/zolt.ini: No such file or directory");
  EXPECT_EQ(test::RunZoltscript({"complete"}).exitCode, 2);
  const auto help = test::RunZoltscript({"complete", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.rfind("Usage: zoltscript complete", 0), 0u) << help.out;
}

}  // namespace
}  // namespace zolt
