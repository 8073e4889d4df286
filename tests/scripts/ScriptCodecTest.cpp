/*
 * Tests for reading and writing a script's lines in its two layouts. In the INI layout the lines
 * are keys n0, n1 and so on of one section; they are read up to the first missing key, indented by
 * brace depth through IndentedByBraceDepth, and written back with WriteIniScript without touching
 * other sections. In the plain layout SplitPlainText splits text at any line end, WritePlainScript
 * writes CRLF after every line, and file errors name the file and the reason.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/IniFile.h"
#include "scripts/ScriptCodec.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

using testing::ElementsAre;

TScriptLines Load(const std::string& path, const std::string& section) {
  return ReadIndentedIniScript(TIniFile(path), section);
}

TEST(IniLayout, ScriptEndsAtTheFirstAbsentKey) {
  test::ScratchDir dir;
  // n1 comes before n0 in the file but the order follows the numbers; the empty n2 still counts,
  // and the missing n4 ends the script, so n5 is never read.
  const std::string path = dir.Write("s.ini", "[script]\nn1=b\nn0=a\nn2=\nn3=d\nn5=gap\n");
  EXPECT_THAT(Load(path, "SCRIPT"), ElementsAre("a", "b", "", "d"));
  // A missing section or a missing file gives an empty script without throwing.
  EXPECT_TRUE(Load(path, "missing").empty());
  EXPECT_TRUE(Load(dir.Path("none.ini"), "script").empty());
  // Key names ignore case, a repeated key counts once, "n01" is not "n1".
  const std::string odd = dir.Write("t.ini", "[s]\nN0=a\nn0=dup\nn01=x\nn1= b \nn2\nn99=z\n");
  // N0 is read and the later n0 is ignored; "n01" is not n1; the leading space of " b " is cut but
  // the trailing one is kept; a bare "n2" with no '=' counts as missing, so the script ends there.
  EXPECT_THAT(Load(odd, "s"), ElementsAre("a", "b "));
}

struct IndentCase {
  const char* name;
  TScriptLines in;
  TScriptLines out;
};

class BraceIndentation : public testing::TestWithParam<IndentCase> {};

// The depth changes after a line: a line holding any '{' adds one level and a line holding any '}'
// takes one away, but a line's own closing brace is still indented at the depth before it, as "
// }" shows.
TEST_P(BraceIndentation, IsDecidedByTheLinesBefore) {
  const std::vector<std::string_view> lines(GetParam().in.begin(), GetParam().in.end());
  EXPECT_EQ(IndentedByBraceDepth(lines), GetParam().out);
}

// In LeadingCloseGoesNegative the first "}" drops the depth to -1 and the "{" brings it back to 0,
// so "a" has no indent; only "b" after the second "{" is indented. A depth below zero gives no
// indent.
INSTANTIATE_TEST_SUITE_P(
    Cases, BraceIndentation,
    testing::Values(
        IndentCase{
            "Block", {"on 1:x {", "a", "b", "}", "c"}, {"on 1:x {", "  a", "  b", "  }", "c"}},
        IndentCase{"BothBracesOnOneLine", {"a { }", "b"}, {"a { }", "b"}},
        IndentCase{
            "EachBraceCountsOncePerLine", {"{{", "a", "}}", "b"}, {"{{", "  a", "  }}", "b"}},
        IndentCase{
            "Nested", {"{", "{", "a", "}", "}", "b"}, {"{", "  {", "    a", "    }", "  }", "b"}},
        IndentCase{
            "LeadingCloseGoesNegative", {"}", "{", "a", "{", "b"}, {"}", "{", "a", "{", "  b"}},
        IndentCase{"BracesInCommentsCount", {";{", "a"}, {";{", "  a"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniLayout, SaveThenLoadGivesTheSameLinesWithoutDoubledIndentation) {
  test::ScratchDir dir;
  // A 5000-character line checks that no fixed-size buffer cuts long values.
  const std::string longLine(5000, 'q');
  const std::string path = dir.Write(
      "s.ini", "[other]\nk=1\n[aliases]\nn0=/a {\nn1=echo \"x\"   \nn2='quoted'\nn3=}\nn4=" +
                   longLine + "\n");
  const TScriptLines loaded = Load(path, "aliases");
  // Inner lines get two spaces from the braces, while the trailing spaces and the quotes are kept
  // exactly.
  EXPECT_THAT(loaded, ElementsAre("/a {", "  echo \"x\"   ", "  'quoted'", "  }", longLine));
  {
    TIniFile ini(path);
    WriteIniScript(ini, "aliases", loaded);
  }
  // Writing the indented lines and loading them again gives the same lines, not a second level of
  // indent.
  EXPECT_EQ(Load(path, "aliases"), loaded);
  // The 21 bytes "[other]\nk=1\n[aliases]" show the other section is kept ahead of the rewritten
  // one.
  EXPECT_EQ(test::ReadBytes(path).substr(0, 21), "[other]\nk=1\n[aliases]");
}

TEST(IniLayout, SavingFewerLinesDropsTheOldKeysAndAnEmptyScriptErasesTheSection) {
  test::ScratchDir dir;
  const std::string path = dir.Write("s.ini", "[s]\nn0=a\nn1=b\nn2=c\nn4=e\nx=y\n[t]\nk=v\n");
  {
    TIniFile ini(path);
    WriteIniScript(ini, "s", {"a", "b"});
  }
  // Only n0 and n1 are left; the old n2, n4 and x=y are gone, the rewritten section ends lines in
  // CRLF, and [t] keeps its LF endings.
  EXPECT_EQ(test::ReadBytes(path), "[s]\r\nn0=a\r\nn1=b\r\n[t]\nk=v\n");
  {
    TIniFile ini(path);
    WriteIniScript(ini, "s", {});
  }
  // An empty script removes the whole section, header included.
  EXPECT_EQ(test::ReadBytes(path), "[t]\nk=v\n");
}

TEST(PlainLayout, SplitsAtEveryKindOfLineEnd) {
  // CRLF, a lone CR and LF each end a line, and a last line with no line end is still kept.
  EXPECT_THAT(SplitPlainText("a\r\nb\rc\nd"), ElementsAre("a", "b", "c", "d"));
  // A final line end adds no empty line, but "a\n\n" holds one empty line before its end.
  EXPECT_THAT(SplitPlainText("a\n"), ElementsAre("a"));
  EXPECT_THAT(SplitPlainText("a\n\n"), ElementsAre("a", ""));
  EXPECT_THAT(SplitPlainText("\r\n"), ElementsAre(""));
  // The 7-byte input has a NUL after "b"; everything from the NUL on is dropped, "c" and "d"
  // included.
  EXPECT_THAT(SplitPlainText(std::string("a\nb\0c\nd", 7)), ElementsAre("a", "b"));
  EXPECT_TRUE(SplitPlainText("").empty());
}

TEST(PlainLayout, WritesCrLfAfterEveryLine) {
  test::ScratchDir dir;
  const std::string path = dir.Write("a.txt", "one\ntwo\n");
  // A file with LF endings, read and written back, now ends every line in CRLF.
  WritePlainScript(path, ReadPlainScript(path));
  EXPECT_EQ(test::ReadBytes(path), "one\r\ntwo\r\n");
}

TEST(PlainLayout, ErrorsNameTheFile) {
  test::ScratchDir dir;
  const std::string missing = dir.Path("none.txt");
  // The message is "Cannot open file", then the path, then the system's reason text.
  EXPECT_THAT([&] { ReadPlainScript(missing); },
              testing::ThrowsMessage<std::runtime_error>("Cannot open file " + missing +
                                                         ": No such file or directory"));
  const std::string folder = dir.Path("sub");
  ::mkdir(folder.c_str(), 0755);
  EXPECT_THAT([&] { ReadPlainScript(folder); },
              testing::ThrowsMessage<std::runtime_error>("Cannot open file " + folder +
                                                         ": Is a directory"));
  EXPECT_THAT([&] { WritePlainScript(folder, {"x"}); },
              testing::ThrowsMessage<std::runtime_error>("Cannot create file " + folder +
                                                         ": Is a directory"));
  // A FIFO is refused as "Not a regular file" instead of being opened.
  const std::string fifo = dir.Path("fifo");
  ::mkfifo(fifo.c_str(), 0600);
  EXPECT_THAT([&] { ReadPlainScript(fifo); },
              testing::ThrowsMessage<std::runtime_error>("Cannot open file " + fifo +
                                                         ": Not a regular file"));
}

}  // namespace
}  // namespace zolt
