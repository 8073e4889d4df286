// zoltscript tokens, scheme and export against the golden files in tests/data/highlighter
// (refresh-goldens.sh rewrites them), and their errors.
#include <gtest/gtest.h>

#include <sstream>

#include "highlighter/NamedSchemes.h"
#include "highlighter/SynIrc.h"
#include "support/CliRunner.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

using test::DataFile;
using test::ReadBytes;
using test::RunZoltscript;

// The third record names a property the highlighter does not have.
std::string FailingScheme(const test::ScratchDir& dir) {
  return dir.Write("bad.sch", std::string("TPF0\x07TSynIrc\x03Syn", 16) +
                                  "\x12"
                                  "DetectPreprocessor\x09"
                                  "\x04Left\x02\x05" +
                                  "\x03"
                                  "Foo\x02\x01" +
                                  std::string(2, '\0'));
}

TEST(CliTokens, DumpsEveryLineWithTheStartUpSettings) {
  const auto result = RunZoltscript({"tokens"}, ReadBytes(DataFile("highlighter/tokens.txt")));
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, ReadBytes(DataFile("highlighter/tokens.expected")));
}

TEST(CliTokens, SchemeFileChangesListsAndFlag) {
  test::ScratchDir dir;
  TSynIrc syn;
  syn.SetName("Syn");
  syn.SetDetectPreprocessor(true);
  syn.KeyWords().Assign({"echo"});
  syn.SaveSchemeToFile(dir.Path("p.sch"));
  const auto result = RunZoltscript({"tokens", "--scheme", dir.Path("p.sch")}, "echo #x ping\n");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "skKey:0:4 skSpace:4:1 skPreprocessor:5:7 skLineEnd:12:0\n");

  const auto failed = RunZoltscript({"tokens", "--scheme", FailingScheme(dir)}, "x\n");
  EXPECT_EQ(failed.exitCode, 2);
  EXPECT_EQ(failed.LastErrorLine(), "Error reading Syn.Foo: Property does not exist");
}

TEST(CliScheme, DefaultsAndShow) {
  test::ScratchDir dir;
  const auto written = RunZoltscript({"scheme", "defaults", dir.Path("d.sch")});
  EXPECT_EQ(written.exitCode, 0);
  EXPECT_EQ(ReadBytes(dir.Path("d.sch")), ReadBytes(DataFile("highlighter/default.sch")));
  const auto shown = RunZoltscript({"scheme", "show", DataFile("highlighter/default.sch")});
  EXPECT_EQ(shown.exitCode, 0);
  EXPECT_EQ(shown.out, ReadBytes(DataFile("highlighter/default.show.expected")));
}

// --named writes a named scheme over the main window's settings: Classic is the default file;
// Light and Dark have their own colours and list the commands of the help file beside the
// program, as completion offers them.
TEST(CliScheme, DefaultsNamedWritesThatScheme) {
  test::ScratchDir dir;
  EXPECT_EQ(RunZoltscript({"scheme", "defaults", "--named", "Classic", dir.Path("c.sch")}).exitCode,
            0);
  EXPECT_EQ(ReadBytes(dir.Path("c.sch")), ReadBytes(DataFile("highlighter/default.sch")));

  std::vector<std::string> commands;
  std::istringstream completion(RunZoltscript({"complete", "/"}).out);
  for (std::string line; std::getline(completion, line);) {
    if (line.ends_with("\tcommand")) commands.push_back(line.substr(0, line.find('\t')));
  }
  ASSERT_GE(commands.size(), 20u);
  for (const char* scheme : {"Light", "Dark"}) {
    SCOPED_TRACE(scheme);
    const std::string path = dir.Path(std::string(scheme) + ".sch");
    const auto written = RunZoltscript({"scheme", "defaults", "--named", scheme, path});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    TSynIrc loaded;
    ApplyMainWindowSettings(loaded);
    loaded.LoadSchemeFromFile(path);
    TSynIrc expected;
    ApplyMainWindowSettings(expected);
    ApplyNamedScheme(expected, scheme, {});
    for (std::size_t i = 0; i < expected.Attributes().size(); ++i) {
      const TSynHighlighterAttributes& want = *expected.Attributes()[i];
      const TSynHighlighterAttributes& got = *loaded.Attributes()[i];
      SCOPED_TRACE(want.Name());
      EXPECT_EQ(got.Foreground(), want.Foreground());
      EXPECT_EQ(got.Background(), want.Background());
      EXPECT_EQ(got.Style(), want.Style());
    }
    for (const std::string& command : commands)
      EXPECT_TRUE(loaded.IRCCommands().Matches(command)) << command;
    for (const char* bare : {"msg", "join", "set", "echo"})
      EXPECT_TRUE(loaded.IRCCommands().Matches(bare)) << bare;
    for (const char* reserved : {"if", "else", "while", "on"})
      EXPECT_TRUE(loaded.KeyWords().Matches(reserved)) << reserved;
    EXPECT_FALSE(loaded.KeyWords().Matches("$chan"));
    EXPECT_EQ(loaded.Left(), 216);
  }

  const auto unknown = RunZoltscript({"scheme", "defaults", "--named", "Sepia", dir.Path("u.sch")});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_EQ(unknown.LastErrorLine(), "Unknown scheme Sepia (known: Classic, Light, Dark)");
  EXPECT_TRUE(ReadBytes(dir.Path("u.sch")).empty());
  EXPECT_EQ(
      RunZoltscript({"scheme", "show", "--named", "Dark", DataFile("highlighter/default.sch")})
          .exitCode,
      2);
}

TEST(CliScheme, ResaveWritesAfterAnErrorOnlyWhenPartial) {
  test::ScratchDir dir;
  const std::string bad = FailingScheme(dir);
  const auto refused = RunZoltscript({"scheme", "resave", bad, dir.Path("whole.sch")});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_EQ(refused.LastErrorLine(), "Error reading Syn.Foo: Property does not exist");
  EXPECT_TRUE(ReadBytes(dir.Path("whole.sch")).empty());

  const auto partial = RunZoltscript({"scheme", "resave", "--partial", bad, dir.Path("part.sch")});
  EXPECT_EQ(partial.exitCode, 2);
  EXPECT_EQ(partial.LastErrorLine(), "Error reading Syn.Foo: Property does not exist");
  const auto shown = RunZoltscript({"scheme", "show", dir.Path("part.sch")});
  EXPECT_NE(shown.out.find("DetectPreprocessor = True\n"), std::string::npos);
  EXPECT_NE(shown.out.find("Left = 5\n"), std::string::npos);

  EXPECT_EQ(
      RunZoltscript({"scheme", "resave", DataFile("highlighter/default.sch"), dir.Path("same.sch")})
          .exitCode,
      0);
  EXPECT_EQ(ReadBytes(dir.Path("same.sch")), ReadBytes(DataFile("highlighter/default.sch")));
}

// What the user returned to a default stays so through a resave, as the editor writes it.
TEST(CliScheme, ResaveKeepsASettingReturnedToItsDefault) {
  test::ScratchDir dir;
  TSynIrc syn;
  ApplyMainWindowSettings(syn);
  syn.IRCCommandsAttri()->SetStyle(0);
  syn.KeyWords().Clear();
  syn.SaveSchemeToFile(dir.Path("in.sch"));
  EXPECT_EQ(RunZoltscript({"scheme", "resave", dir.Path("in.sch"), dir.Path("out.sch")}).exitCode,
            0);
  EXPECT_EQ(ReadBytes(dir.Path("out.sch")), ReadBytes(dir.Path("in.sch")));
  const std::string shown = RunZoltscript({"scheme", "show", dir.Path("out.sch")}).out;
  EXPECT_NE(shown.find("IRCCommandsAttri.Style = []\n"), std::string::npos);
  EXPECT_NE(shown.find("KeyWords.Strings = ()\n"), std::string::npos);
}

TEST(CliExport, WritesAHighlightedPage) {
  const auto ini =
      RunZoltscript({"export", "--html", DataFile("highlighter/script.ini"), "script"});
  EXPECT_EQ(ini.exitCode, 0);
  EXPECT_EQ(ini.out, ReadBytes(DataFile("highlighter/script.expected.html")));

  test::ScratchDir dir;
  const auto plain = RunZoltscript({"export", "--html", dir.Write("a.txt", "echo <b>\r\n;x\r\n")});
  EXPECT_EQ(plain.exitCode, 0);
  EXPECT_NE(plain.out.find("<pre>\necho &lt;b&gt;\n<span class=\"skComment\">;x</span>\n</pre>"),
            std::string::npos);
}

TEST(CliHighlighterTools, Errors) {
  const auto missing = RunZoltscript({"export", "--html", "/nonexistent/a.txt"});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.LastErrorLine(),
            "Cannot open file /nonexistent/a.txt: No such file or directory");
  // A scheme file named on the command line must exist: the defaults would hide a typing error.
  for (const std::vector<std::string>& call :
       {std::vector<std::string>{"tokens", "--scheme", "/none.sch"},
        {"export", "--html", "--scheme", "/none.sch", DataFile("highlighter/script.ini"), "script"},
        {"scheme", "show", "/none.sch"},
        {"scheme", "resave", "/none.sch", "/nonexistent/out.sch"}}) {
    const auto result = RunZoltscript(call);
    EXPECT_EQ(result.exitCode, 2) << call[0];
    EXPECT_EQ(result.LastErrorLine(), "Cannot open file /none.sch: No such file or directory");
  }
  EXPECT_EQ(RunZoltscript({"export", DataFile("highlighter/script.ini")}).exitCode, 2);
  EXPECT_EQ(RunZoltscript({"scheme", "bogus", "x"}).exitCode, 2);
  EXPECT_EQ(RunZoltscript({"scheme", "show", "--partial", "x"}).exitCode, 2);
  const auto unwritable = RunZoltscript({"scheme", "defaults", "/nonexistent/d.sch"});
  EXPECT_EQ(unwritable.exitCode, 2);
  EXPECT_EQ(unwritable.LastErrorLine(),
            "Cannot create file /nonexistent/d.sch: No such file or directory");
}

}  // namespace
}  // namespace zolt
