// zoltscript check, outline, definition and uses, run as a user would on the fixture catalogue in
// tests/data/structure.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/CliRunner.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

class CliStructure : public testing::Test {
 protected:
  const std::string FMainIni = test::DataFile("structure/zolt.ini");
  // Drops the trailing "zolt.ini" (8 bytes) but keeps the slash before it, so FFolder +
  // "popups.ini" spells a path exactly as the tool prints it.
  const std::string FFolder = FMainIni.substr(0, FMainIni.size() - std::string("zolt.ini").size());
};

TEST_F(CliStructure, CheckListsEachProblemInTreeOrder) {
  const auto result = test::RunZoltscript({"check", FMainIni});
  // Exit code 1 marks at least one error. Each problem prints as FILE:LINE:COLUMN: severity:
  // message, and tools.txt comes before popups.ini because the output follows the catalogue tree,
  // not the alphabetical order of paths.
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, FFolder + "scripts/tools.txt:6:4: error: unclosed { (opened on line 3)\n" +
                            FFolder + "popups.ini:3:4: error: unmatched }\n");
}

// LINE and COLUMN point into the file as it lies on disk: for an INI-layout script into its
// key's line, past "nN=" and the blanks the reading drops, whatever the line ends are.
TEST_F(CliStructure, CheckPlacesProblemsInTheFileOnDisk) {
  test::ScratchDir dir;
  const std::string ini =
      dir.Write("r.ini",
                "; first\r\n[other]\rn0=}\n[script]\r\n\r\nn1=alias b echo 1)\r\n"
                "n0=alias a {\r\n  n2 =   }\n n3=\t}\r\n");
  // The lines are "alias a {", then a tab plus "echo (" whose ( falls at column 7, then a "}"
  // ended by a lone \r that closes the block, and a last "}" with nothing left to close, at 4:1.
  const std::string plain = dir.Write("p.txt", "alias a {\r\n\techo (\r}\n}\n");
  const struct {
    std::vector<std::string> args;
    int exitCode;
    std::string out;
  } cases[] = {
      {{"check", ini, "script"},
       1,
       ini + ":6:18: warning: unmatched )\n" + ini + ":9:6: error: unmatched }\n"},
      {{"check", plain},
       1,
       plain + ":2:7: warning: unclosed (\n" + plain + ":4:1: error: unmatched }\n"},
      {{"check", ini, "other"}, 1, ini + ":3:4: error: unmatched }\n"},
  };
  for (const auto& c : cases) {
    const auto result = test::RunZoltscript(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.args[1];
    EXPECT_EQ(result.out, c.out) << c.args[1];
  }
}

// Warnings alone leave the exit status 0; a file that names no scripts is one script itself.
TEST_F(CliStructure, CheckExitsOneOnlyForAnError) {
  test::ScratchDir dir;
  const std::string warned = dir.Write("w.txt", "alias a echo (\nalias a echo\n");
  const auto result = test::RunZoltscript({"check", warned});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, warned + ":1:14: warning: unclosed (\n" + warned +
                            ":2:7: warning: alias a is defined again (first on line 1)\n");
  // A file that cannot be opened gives exit code 2 and a message on the error stream, not a
  // problem line on out.
  const auto missing = test::RunZoltscript({"check", dir.Path("none.ini"), "script"});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.LastErrorLine(),
            "Cannot open file " + dir.Path("none.ini") + ": No such file or directory");
}

TEST_F(CliStructure, CheckExitsZeroWhenAllBalanceAndTwoWithoutTheMainIni) {
  test::ScratchDir dir;
  const std::string mainIni = dir.Write("zolt.ini", "[rfiles]\nn0=u.ini\nn1=v.ini\nn2=r.ini\n");
  // n1's "; }" is a comment line, so its } does not count and n2's } closes n0's {. The { in the
  // variables file is data and is not checked, so nothing prints.
  dir.Write("r.ini", "[script]\nn0=alias a {\nn1=; }\nn2=}\n");
  dir.Write("v.ini", "[variables]\nn0=%brace {\n");
  dir.Write("u.ini", "[users]\n");
  const auto balanced = test::RunZoltscript({"check", mainIni});
  EXPECT_EQ(balanced.exitCode, 0);
  EXPECT_EQ(balanced.out, "");
  EXPECT_EQ(balanced.err, "");
  const auto missing = test::RunZoltscript({"check", dir.Path("none.ini")});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.LastErrorLine(),
            "Cannot open file " + dir.Path("none.ini") + ": No such file or directory");
}

// Each tool that reads the whole catalogue names the scripts it cannot read, one line each;
// finding nothing is no answer when scripts went unread.
TEST_F(CliStructure, ScriptsThatCannotBeReadAreNamed) {
  test::ScratchDir dir;
  const std::string mainIni = dir.Write("zolt.ini", "[rfiles]\nn0=u.ini\nn1=v.ini\nn2=r.ini\n");
  dir.Write("r.ini", "[script]\nalias a {\n");
  ::mkdir(dir.Path("u.ini").c_str(), 0700);
  const std::string warnings = "Cannot open file " + dir.Path("u.ini") + ": Is a directory\n" +
                               "Cannot open file " + dir.Path("v.ini") +
                               ": No such file or directory\n";
  const struct {
    std::vector<std::string> args;
    int exitCode;
    std::string lastLine;
  } cases[] = {
      {{"check", mainIni}, 2, "2 scripts could not be read\n"},
      {{"definition", "nowhere", mainIni}, 2, "2 scripts could not be read\n"},
      {{"uses", "nowhere", mainIni}, 2, "2 scripts could not be read\n"},
      {{"complete", "--main", mainIni, "/zz"}, 0, ""},
  };
  for (const auto& c : cases) {
    const auto result = test::RunZoltscript(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.args[0];
    // err is compared whole, so a warning that is missing, repeated or out of order fails the row.
    EXPECT_EQ(result.err, warnings + c.lastLine) << c.args[0];
  }
}

TEST_F(CliStructure, OutlineOfAnIniSectionAndOfAPlainFile) {
  const auto remote = test::RunZoltscript({"outline", FFolder + "scripts/greet.ini", "script"});
  EXPECT_EQ(remote.exitCode, 0);
  // Outline lines are LINE:KIND:TEXT. For a remote script TEXT is the head as written, for an
  // aliases section it is the bare name, and for a popup it is the item's label.
  EXPECT_EQ(remote.out, "1:on:JOIN #lounge\n5:alias:alias hello\n8:alias:alias Shout\n");
  EXPECT_EQ(test::RunZoltscript({"outline", FFolder + "aliases.ini", "aliases"}).out,
            "1:alias:sum\n4:alias:hello\n");
  EXPECT_EQ(test::RunZoltscript({"outline", FFolder + "popups.ini", "mpopup"}).out,
            "1:item:Hello\n");
  // A plain file's kind is read from its lines.
  EXPECT_EQ(test::RunZoltscript({"outline", FFolder + "scripts/tools.txt"}).out,
            "2:alias:alias HELLO\n3:alias:alias broken\n");
  EXPECT_EQ(test::RunZoltscript({"outline", FFolder + "more.txt"}).out, "1:alias:away\n");
}

TEST_F(CliStructure, OutlineKeepsTheScriptsBytes) {
  test::ScratchDir dir;
  const std::string file = dir.Write("a.txt", "/caf\xE9 {\r\n  echo\r\n}\r\n");
  // The non-ASCII byte of the name comes out unchanged, and the CR LF line ends leave no \r in the
  // printed name.
  EXPECT_EQ(test::RunZoltscript({"outline", file}).out, "1:alias:caf\xE9\n");
  const auto missing = test::RunZoltscript({"outline", dir.Path("none.txt")});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.LastErrorLine(),
            "Cannot open file " + dir.Path("none.txt") + ": No such file or directory");
}

TEST_F(CliStructure, DefinitionListsWhereAnAliasIsDefined) {
  // A leading / or $ and the letter case of the sought name are ignored. "/HELLO" finds "hello"
  // and "HELLO" in three scripts, each printed as FILE:SECTION:LINE:TEXT in tree order.
  const auto found = test::RunZoltscript({"definition", "/HELLO", FMainIni});
  EXPECT_EQ(found.exitCode, 0);
  EXPECT_EQ(found.out, FFolder + "scripts/greet.ini:script:5:alias hello {\n" + FFolder +
                           "scripts/tools.txt:script:2:alias HELLO /notice $1 Hi\n" + FFolder +
                           "aliases.ini:aliases:4:hello echo -a local hello\n");
  EXPECT_EQ(test::RunZoltscript({"definition", "$away", FMainIni}).out,
            FFolder + "more.txt:aliases:1:/away {\n");
  const auto none = test::RunZoltscript({"definition", "nowhere", FMainIni});
  // Exit 1 means the search ran and found nothing. Exit 2 is kept for a main ini that cannot be
  // read.
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(test::RunZoltscript({"definition", "x", "/nonexistent/zolt.ini"}).exitCode, 2);
}

TEST_F(CliStructure, UsesListsEveryCallInTreeOrderWithItsColumn) {
  const auto found = test::RunZoltscript({"uses", "$HELLO", FMainIni});
  EXPECT_EQ(found.exitCode, 0);
  // Each use prints as FILE:SECTION:LINE:COLUMN:TEXT. In the popup line "Hello:/hello $me" the
  // label is skipped, and column 8 is the h just past the slash.
  EXPECT_EQ(found.out, FFolder + "scripts/greet.ini:script:3:1:hello $nick\n" + FFolder +
                           "popups.ini:mpopup:1:8:Hello:/hello $me\n");
  // A definition is no call.
  const auto none = test::RunZoltscript({"uses", "sum", FMainIni});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(test::RunZoltscript({"uses", "x", "/nonexistent/zolt.ini"}).exitCode, 2);
}

// LINE counts the script's lines as grep does; TEXT and COLUMN are the line as stored, bytes
// kept, several calls on one line a line each.
TEST_F(CliStructure, UsesPlacesEachCallInTheLineAsStored) {
  test::ScratchDir dir;
  const std::string mainIni =
      dir.Write("zolt.ini", "[rfiles]\nn0=u.ini\nn1=v.ini\nn2=r.ini\n[afiles]\nn0=a.txt\n");
  dir.Write("u.ini", "[users]\r\nn0=1:caf\xE9!*@*\r\n");  // data, not calls
  dir.Write("v.ini", "[variables]\r\nn0=%x caf\xE9\r\n");
  dir.Write("r.ini", "[script]\r\nn1=  caf\xE9 | $CAF\xC9(1)\r\nn0=; caf\xE9\r\n");
  dir.Write("a.txt", "/caf\xE9 {\r\n  %caf\xE9 $caf\xE9x\r\n  caf\xE9\r\n}\r\n");
  const auto found = test::RunZoltscript({"uses", "caf\xE9", mainIni});
  EXPECT_EQ(found.exitCode, 0);
  // Columns count bytes of the stored value, not of the disk line. Since "n1=" and the two blanks
  // are gone, the upper-case identifier's name starts at column 9, after "caf", its last byte, " |
  // " and "$". a.txt's plain lines keep their indent, which gives 3:3.
  EXPECT_EQ(found.out, dir.Path("r.ini") + ":script:2:1:caf\xE9 | $CAF\xC9(1)\n" +
                           dir.Path("r.ini") + ":script:2:9:caf\xE9 | $CAF\xC9(1)\n" +
                           dir.Path("a.txt") + ":aliases:3:3:  caf\xE9\n");
}

TEST_F(CliStructure, EachCommandExplainsItself) {
  for (const char* command : {"check", "outline", "definition", "uses"}) {
    const auto help = test::RunZoltscript({command, "--help"});
    EXPECT_EQ(help.exitCode, 0);
    // rfind from position 0 only tests for a prefix, so the help text must begin with "Usage:
    // zoltscript" and the command name. Run with no further arguments, each command exits 2.
    EXPECT_EQ(help.out.rfind(std::string("Usage: zoltscript ") + command, 0), 0u) << help.out;
    EXPECT_EQ(test::RunZoltscript({command}).exitCode, 2);
  }
}

}  // namespace
}  // namespace zolt
