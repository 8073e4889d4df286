// The command line on UTF-8 scripts, on the fixture folder tests/data/utf8 (its main INI file
// and one script start with the byte order mark): output stays the file's own bytes, columns
// count characters in UTF-8 files and bytes in Windows-1252 ones, exactly as before.
#include <gtest/gtest.h>

#include "highlighter/SynIrc.h"
#include "platform/TextEncoding.h"
#include "support/CliRunner.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

using test::DataFile;
using test::ReadBytes;
using test::RunZoltscript;

// Paths into the shared fixture folder; the one test that writes through put first copies a file
// into a ScratchDir and writes only to that copy.
class CliUtf8 : public testing::Test {
 protected:
  const std::string FMainIni = DataFile("utf8/zolt.ini");
  const std::string FWelcome = DataFile("utf8/welcome.ini");
  const std::string FAliases = DataFile("utf8/aliases.txt");
};

TEST_F(CliUtf8, AMainIniFileWithTheMarkIsRead) {
  // Each row is tab-separated and ends with the file's full path, so the users, variables, welcome
  // and alias rows show up only if the main INI was parsed past its mark.
  const auto list = RunZoltscript({"list", FMainIni});
  EXPECT_EQ(list.exitCode, 0);
  EXPECT_EQ(list.out, "Remote\tusers\tusers\tini\t" + DataFile("utf8/users.ini") +
                          "\nRemote\tvariables\tvariables\tini\t" + DataFile("utf8/vars.ini") +
                          "\nRemote\twelcome.ini\tscript\tini\t" + FWelcome +
                          "\nAlias\taliases.txt\taliases\tplain\t" + FAliases + "\n");
  const auto check = RunZoltscript({"check", FMainIni});
  EXPECT_EQ(check.exitCode, 0);
  EXPECT_EQ(check.out, "");
  const auto definition = RunZoltscript({"definition", "r\xC3\xA9sum\xC3\xA9", FMainIni});
  EXPECT_EQ(definition.out, FAliases + ":aliases:3:/r\xC3\xA9sum\xC3\xA9 {\n");
}

TEST_F(CliUtf8, CatPrintsTheLinesAsStoredWithoutTheMark) {
  // Lines come out with plain \n endings and the accented bytes unchanged.
  const auto ini = RunZoltscript({"cat", FWelcome, "mpopup"});
  EXPECT_EQ(ini.out,
            "Caf\xC3\xA9\n.Entrer:/join #caf\xC3\xA9\n"
            ".Quitter \xE2\x86\x92 soon:/part #caf\xC3\xA9 \xC3\x80 bient\xC3\xB4t\n");
  const auto first = RunZoltscript({"cat", FWelcome, "script"});
  EXPECT_TRUE(first.out.starts_with("; \xE2\x94\x8C\xE2\x94\x80")) << first.out;
  // cat ends every line with \n alone, so the expected text is the raw file with each \r dropped.
  std::string plain = ReadBytes(FAliases);
  std::erase(plain, '\r');
  EXPECT_EQ(RunZoltscript({"cat", FAliases}).out, plain);
}

// What cat prints, put writes back: the mark stays, and so does every other section.
TEST_F(CliUtf8, CatThenPutGivesTheSameFile) {
  test::ScratchDir dir;
  const std::string ini = dir.Write("w.ini", ReadBytes(FWelcome));
  // A plain script that starts with the mark and uses CRLF endings, so the round trip must keep
  // both.
  const std::string plain = dir.Write("p.txt",
                                      "\xEF\xBB\xBF"
                                      "echo \xC3\xA9\r\n");
  // Two sections of one INI copy and one plain file; for each, cat's output is fed to put, and the
  // file must come back byte for byte, including the section that was not touched.
  for (const std::vector<std::string>& script :
       {std::vector<std::string>{ini, "script"}, {ini, "mpopup"}, {plain}}) {
    const std::string before = ReadBytes(script[0]);
    std::vector<std::string> cat = {"cat"};
    cat.insert(cat.end(), script.begin(), script.end());
    std::vector<std::string> put = {"put"};
    put.insert(put.end(), script.begin(), script.end());
    // The second argument of RunZoltscript is what the command reads on stdin; ASSERT stops the
    // case at once if put fails.
    ASSERT_EQ(RunZoltscript(put, RunZoltscript(cat).out).exitCode, 0);
    // The streamed name is the section or, for the plain file, its path, so a failure says which
    // round trip broke.
    EXPECT_EQ(ReadBytes(script[0]), before) << script.back();
  }
}

struct CheckCase {
  const char* name;
  std::string_view bytes;
  // Only its first character is tested: '\0' selects a .txt file and no section argument;
  // otherwise an .ini file is checked in that section.
  const char* section;        // empty: the plain layout
  std::string_view problems;  // after the file's path
};

class CliUtf8Check : public testing::TestWithParam<CheckCase> {};

// ═ is three bytes, 😀 four, é two in UTF-8 and one in Windows-1252.
TEST_P(CliUtf8Check, CountsColumnsInCharactersOfTheFile) {
  const CheckCase& c = GetParam();
  test::ScratchDir dir;
  // The file's extension picks the layout the check reads it in.
  const std::string path = dir.Write(*c.section ? "s.ini" : "s.txt", c.bytes);
  std::vector<std::string> args = {"check", path};
  if (*c.section) args.emplace_back(c.section);
  const std::string out = RunZoltscript(args).out;
  std::string expected;
  // Every line of problems must end with '\n'; each line gets the scratch path put in front, so
  // ":1:9: ...\n:2:1: ...\n" becomes two lines that each start with the path.
  for (std::size_t start = 0; start < c.problems.size();) {
    const std::size_t end = c.problems.find('\n', start) + 1;
    expected.append(path).append(c.problems.substr(start, end - start));
    start = end;
  }
  EXPECT_EQ(out, expected);
}

// Columns are 1-based and counted in the file's characters: in "echo ══ (" the two ═ take columns
// 6 and 7, so "(" is column 9, the same as with one-byte é. With a lone \xE9 the file is read as
// bytes, so \xC3\xA9 counts 2 and "(" is at 11. In INI cases the line number counts the header,
// and "n0=" takes columns 1–3, so in "n0=echo é }" the brace is at 11.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliUtf8Check,
    testing::Values(CheckCase{"Utf8", "echo \xE2\x95\x90\xE2\x95\x90 (\r\n}\r\n", "",
                              ":1:9: warning: unclosed (\n:2:1: error: unmatched }\n"},
                    CheckCase{"Ansi", "echo \xE9\xE9 (\r\n}\r\n", "",
                              ":1:9: warning: unclosed (\n:2:1: error: unmatched }\n"},
                    CheckCase{"AnsiWithUtf8LookingBytes", "echo \xC3\xA9 \xE9 (\r\n", "",
                              ":1:11: warning: unclosed (\n"},
                    CheckCase{"MarkIsNoColumn",
                              "\xEF\xBB\xBF"
                              "echo \xC3\xA9 )\r\n",
                              "", ":1:8: warning: unmatched )\n"},
                    CheckCase{"Utf8Ini", "[script]\r\nn0=  \xF0\x9F\x98\x80 }\r\n", "script",
                              ":2:8: error: unmatched }\n"},
                    CheckCase{"Utf8IniWithMark", "\xEF\xBB\xBF[script]\r\nn0=echo \xC3\xA9 }\r\n",
                              "script", ":2:11: error: unmatched }\n"},
                    CheckCase{"AnsiIni", "[script]\r\nn0=echo \xE9 }\r\n", "script",
                              ":2:11: error: unmatched }\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct UsesCase {
  const char* name;
  const char* file;  // s.ini, a remote script, or s.txt, an alias file
  std::string_view bytes;
  std::string_view calls;  // after the file's path
};

class CliUtf8Uses : public testing::TestWithParam<UsesCase> {};

// TEXT stays the file's bytes.
TEST_P(CliUtf8Uses, CountsColumnsInCharactersOfTheFile) {
  const UsesCase& c = GetParam();
  test::ScratchDir dir;
  const std::string path = dir.Write(c.file, c.bytes);
  // Only the file the case writes lands in the scratch folder; the main INI lists it as an alias
  // file for .txt, or as the third remote file for .ini.
  const std::string mainIni =
      dir.Write("zolt.ini", std::string_view(c.file).ends_with(".txt")
                                ? "[afiles]\nn0=s.txt\n"
                                : "[rfiles]\nn0=u.ini\nn1=v.ini\nn2=s.ini\n");
  // Each reported call is path, section, line, column of the name, then the line's text.
  const auto uses = RunZoltscript({"uses", "greet", mainIni});
  EXPECT_EQ(uses.exitCode, 0) << uses.err;
  EXPECT_EQ(uses.out, path + std::string(c.calls));
}

// é and ж are two bytes each in UTF-8, 😀 four.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliUtf8Uses,
    testing::Values(
        UsesCase{"Utf8", "s.txt", "/a echo \xC3\xA9 \xD0\xB6 \xF0\x9F\x98\x80 | greet\r\n",
                 ":aliases:1:17:/a echo \xC3\xA9 \xD0\xB6 \xF0\x9F\x98\x80 | greet\n"},
        UsesCase{"Utf8IniWithMark", "s.ini",
                 "\xEF\xBB\xBF[script]\r\nn0=on 1:TEXT:*:#:{ echo \xC3\xA9 | $greet(1) }\r\n",
                 ":script:1:27:on 1:TEXT:*:#:{ echo \xC3\xA9 | $greet(1) }\n"},
        UsesCase{"AnsiWithUtf8LookingBytes", "s.txt", "/a echo \xC3\xA9 \xE9 | greet\r\n",
                 ":aliases:1:16:/a echo \xC3\xA9 \xE9 | greet\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct TokensCase {
  const char* name;
  std::string_view input;
  std::string_view tokens;
};

class CliUtf8Tokens : public testing::TestWithParam<TokensCase> {};

// Each token prints as kind:start:length, starting at 0 on every line, with one output line per
// input line.
TEST_P(CliUtf8Tokens, CountCharactersWhenAllOfStdinIsUtf8) {
  EXPECT_EQ(RunZoltscript({"tokens"}, std::string(GetParam().input)).out, GetParam().tokens);
}

// é and © take one position each whether stdin is UTF-8 or single-byte, so both first cases give
// the same tokens. A single invalid byte anywhere, as \x80 on the second line, makes every line
// count bytes, which splits the first line's é into two tokens of one byte each.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliUtf8Tokens,
    testing::Values(
        TokensCase{"Utf8", "echo \xC3\xA9 \xC2\xA9 (x)\n",
                   "skIdentifier:0:4 skSpace:4:1 skOtherChar:5:1 skSpace:6:1 skOtherChar:7:1 "
                   "skSpace:8:1 skSymbol:9:1 skIdentifier:10:1 skOtherChar:11:1 skLineEnd:12:0\n"},
        TokensCase{"AnsiAsBefore", "echo \xE9 \xA9 (x)\n",
                   "skIdentifier:0:4 skSpace:4:1 skOtherChar:5:1 skSpace:6:1 skOtherChar:7:1 "
                   "skSpace:8:1 skSymbol:9:1 skIdentifier:10:1 skOtherChar:11:1 skLineEnd:12:0\n"},
        TokensCase{"EmojiIsOneCharacter", "echo \xF0\x9F\x98\x80 $me\n%x \xC3\xA9\n",
                   "skIdentifier:0:4 skSpace:4:1 skOtherChar:5:1 skSpace:6:1 skDollarIdent:7:3 "
                   "skLineEnd:10:0\nskVariable:0:2 skSpace:2:1 skOtherChar:3:1 skLineEnd:4:0\n"},
        TokensCase{"MarkIsNoCharacter",
                   "\xEF\xBB\xBF"
                   "a \xE2\x94\x80\n",
                   "skIdentifier:0:1 skSpace:1:1 skOtherChar:2:1 skLineEnd:3:0\n"},
        TokensCase{"CharactersInStringsAndComments", "\"\xC3\xA9\" ; \xE2\x94\x80\xE2\x94\x80\n",
                   "skString:0:3 skSpace:3:1 skComment:4:4 skLineEnd:8:0\n"},
        TokensCase{"OneStrayByteKeepsAllOfStdinBytes", "echo \xC3\xA9\nx \x80\n",
                   "skIdentifier:0:4 skSpace:4:1 skOtherChar:5:1 skOtherChar:6:1 skLineEnd:7:0\n"
                   "skIdentifier:0:1 skSpace:1:1 skOtherChar:2:1 skLineEnd:3:0\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each entry is line:kind:name, with the name's bytes as stored in the file.
TEST_F(CliUtf8, OutlineNamesDefinitionsAsStored) {
  EXPECT_EQ(RunZoltscript({"outline", FWelcome, "script"}).out,
            "4:on:JOIN #caf\xC3\xA9\n8:on:TEXT *na\xC3\xAFve*\n");
  EXPECT_EQ(RunZoltscript({"outline", FAliases}).out,
            "2:alias:caf\xC3\xA9\n3:alias:r\xC3\xA9sum\xC3\xA9\n");
}

TEST_F(CliUtf8, CompleteOffersAliasesWithAccentedNames) {
  // Each offer is the word, a tab, then its kind; only a line holding the accented alias is looked
  // for, so other offers do not matter.
  const auto result = RunZoltscript({"complete", "--main", FMainIni, "/caf"});
  EXPECT_NE(result.out.find("/caf\xC3\xA9\talias\n"), std::string::npos) << result.out;
}

// With every token kind coloured, a character of several bytes is never split between spans.
TEST_F(CliUtf8, ExportDeclaresUtf8AndCutsNoCharacter) {
  test::ScratchDir dir;
  TSynIrc syn;
  ApplyMainWindowSettings(syn);
  syn.SymbolAttri()->SetForeground(clRed);
  const std::string scheme = dir.Path("s.sch");
  syn.SaveSchemeToFile(scheme);
  // The four-byte character must sit whole inside one skOtherChar span, and the whole page must
  // still be valid UTF-8.
  const auto utf8 = RunZoltscript({"export", "--html", "--scheme", scheme, FWelcome, "script"});
  EXPECT_NE(utf8.out.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_TRUE(IsValidUtf8(utf8.out));
  EXPECT_NE(utf8.out.find("<span class=\"skOtherChar\">\xF0\x9F\x91\x8B</span>"), std::string::npos)
      << utf8.out;
  // A lone \xE9 makes this script single-byte, so the page declares windows-1252 and the byte goes
  // out unchanged in its own span.
  const std::string ansiScript = dir.Write("a.txt", "echo caf\xE9\r\n");
  const auto ansi = RunZoltscript({"export", "--html", "--scheme", scheme, ansiScript});
  EXPECT_NE(ansi.out.find("<meta charset=\"windows-1252\">"), std::string::npos);
  EXPECT_NE(ansi.out.find("caf<span class=\"skOtherChar\">\xE9</span>"), std::string::npos)
      << ansi.out;
}

}  // namespace
}  // namespace zolt
