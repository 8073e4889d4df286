// zoltscript compile, match and grep, run as a user would.
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/CliRunner.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

// The compiled form prints as lower-case hex. "a**" compiles to nothing, so only the newline
// prints. "--" lets a term start with "-", and its byte 0xE9 passes through unchanged. With no
// term the exit code is 2.
TEST(CliCompile, PrintsTheCompiledPatternAsHex) {
  auto result = test::RunZoltscript({"compile", "a*[b-d]"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "2a40615b03626364\n");
  EXPECT_EQ(test::RunZoltscript({"compile", "a**"}).out, "\n");
  EXPECT_EQ(test::RunZoltscript({"compile", "--", "-\xE9"}).out, "402d40e9\n");
  EXPECT_EQ(test::RunZoltscript({"compile"}).exitCode, 2);
}

// Each stdin line prints the match length and the 1-based position, which is one past the line
// after a miss: "xxabcxx" gives "0 8". A "\r" stays in its line, so "abc\r" misses "abc$" with "0
// 5", yet "-i abc" finds it at 1.
TEST(CliMatch, PrintsResultAndPositionPerStdinLine) {
  const std::string input = "xxabcxx\nABC\n\nabc\r\nabc";
  auto result = test::RunZoltscript({"match", "abc$"}, input);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "0 8\n0 4\n0 1\n0 5\n3 1\n");
  EXPECT_EQ(test::RunZoltscript({"match", "-i", "abc"}, input).out, "3 3\n3 1\n0 1\n3 1\n3 1\n");
}

// The hex may be upper case. An invalid element reached with text left prints "Invalid pattern!"
// for that line, and matching goes on with the next line. Odd-length hex, a non-hex digit or an
// extra argument exit with 2.
TEST(CliMatch, TakesACompiledPatternInHex) {
  auto result = test::RunZoltscript({"match", "--compiled", "4061FF"}, "ab\nb\n");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "Invalid pattern!\n0 2\n");
  EXPECT_EQ(test::RunZoltscript({"match", "-i", "--compiled", "4061"}, "BA\n").out, "1 2\n");
  EXPECT_EQ(test::RunZoltscript({"match", "--compiled", "406"}, "a\n").exitCode, 2);
  EXPECT_EQ(test::RunZoltscript({"match", "--compiled", "40zz"}, "a\n").exitCode, 2);
  EXPECT_EQ(test::RunZoltscript({"match", "--compiled", "4061", "a"}, "a\n").exitCode, 2);
}

class CliGrep : public testing::Test {
 protected:
  void SetUp() override {
    FMainIni = FDir.Write("zolt.ini",
                          "[rfiles]\nn0=users.ini\nn1=vars.ini\nn2=r.ini\n"
                          "[afiles]\nn0=a.txt\n");
    // Cutting off "zolt.ini" leaves the directory with its trailing separator, so each expected
    // hit is FFolder plus a file name.
    FFolder = FMainIni.substr(0, FMainIni.size() - std::string("zolt.ini").size());
    FDir.Write("r.ini", "[script]\nn0=on 1:text:hi:#:{\nn1=  msg # Hi caf\xE9\nn2=}\n");
    FDir.Write("a.txt", "/hi {\r\n  echo Hi\r\n}\r\n");
    FDir.Write("users.ini", "[users]\n");
    FDir.Write("vars.ini", "[variables]\n");
  }

  test::ScratchDir FDir;
  std::string FMainIni;
  std::string FFolder;
};

// A hit prints as path:section:line:text, with lines counted from 1. The r.ini entry n1 loses its
// two spaces after "=", while the alias text keeps its indent and loses its "\r".
TEST_F(CliGrep, ListsEveryHitInTreeOrder) {
  auto result = test::RunZoltscript({"grep", "Hi", FMainIni});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, FFolder + "r.ini:script:2:msg # Hi caf\xE9\n" + FFolder +
                            "a.txt:aliases:2:  echo Hi\n");
}

// "^.hi" needs "hi" as the second and third characters. Only "/hi {" has that, since "  echo Hi"
// starts with spaces.
TEST_F(CliGrep, IgnoresCaseWithI) {
  auto result = test::RunZoltscript({"grep", "-i", "^.hi", FMainIni});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, FFolder + "a.txt:aliases:1:/hi {\n");
}

TEST_F(CliGrep, TermBytesAreThePatternsBytes) {
  EXPECT_EQ(test::RunZoltscript({"grep", "\xE9$", FMainIni}).out,
            FFolder + "r.ini:script:2:msg # Hi caf\xE9\n");
}

// Exit 1 with no output means nothing was found. A main ini that cannot be opened gives 2 and an
// error line with the system's text.
TEST_F(CliGrep, ExitsOneWithoutHitsAndTwoOnAnError) {
  auto none = test::RunZoltscript({"grep", "nowhere", FMainIni});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(none.out, "");
  auto missing = test::RunZoltscript({"grep", "x", "/nonexistent/zolt.ini"});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.LastErrorLine(),
            "Cannot open file /nonexistent/zolt.ini: No such file or directory");
}

// A script that cannot be read is named; "no hits" is no answer while scripts went unread.
TEST_F(CliGrep, NamesEachScriptItCannotReadAndNeverAnswersNoneForThem) {
  ::unlink((FFolder + "users.ini").c_str());
  auto hits = test::RunZoltscript({"grep", "Hi", FMainIni});
  EXPECT_EQ(hits.exitCode, 0);
  EXPECT_EQ(hits.err, "Cannot open file " + FFolder + "users.ini: No such file or directory\n");
  // With no hits and a script unread, the exit code is 2, not 1, and stderr adds a count of unread
  // scripts.
  auto none = test::RunZoltscript({"grep", "nowhere", FMainIni});
  EXPECT_EQ(none.exitCode, 2);
  EXPECT_EQ(none.err, "Cannot open file " + FFolder +
                          "users.ini: No such file or directory\n1 script could not be read\n");
}

// Scripts in both encodings: a term of characters finds them as each file holds them, and
// every hit is printed as the file's own bytes.
class CliGrepMixed : public testing::Test {
 protected:
  void SetUp() override {
    FMainIni = FDir.Write("zolt.ini",
                          "[rfiles]\nn0=users.ini\nn1=vars.ini\nn2=ansi.ini\nn3=utf8.ini\n"
                          "[afiles]\nn0=bom.txt\nn1=bom.ini\n");
    FFolder = FMainIni.substr(0, FMainIni.size() - std::string("zolt.ini").size());
    FDir.Write("users.ini", "[users]\n");
    FDir.Write("vars.ini", "[variables]\n");
    // "Ã©" in Windows-1252 is the bytes of a UTF-8 "é", which this file does not hold.
    FDir.Write("ansi.ini", "[script]\nn0=echo caf\xE9\nn1=echo CAF\xC9\nn2=echo \xC3\xA9t\xE9\n");
    FDir.Write("utf8.ini",
               "[script]\nn0=echo caf\xC3\xA9\nn1=echo CAF\xC3\x89\nn2=echo \xD0\xB6\n");
    FDir.Write("bom.txt", "\xEF\xBB\xBF/caf\xC3\xA9 {\n  echo \xD0\x96\n}\n");
    FDir.Write("bom.ini", "\xEF\xBB\xBF[aliases]\nn0=/caf\xC3\xA9 echo ok\n");
  }

  // Builds one expected line: the full path, then ":section:line:text" and a newline.
  std::string Hit(const std::string& file, const std::string& rest) const {
    return FFolder + file + rest + "\n";
  }

  test::ScratchDir FDir;
  std::string FMainIni;
  std::string FFolder;
};

TEST_F(CliGrepMixed, MatchesATermOfCharactersInEachFilesEncoding) {
  const std::string ansiCafe = Hit("ansi.ini", ":script:1:echo caf\xE9");
  const std::string ansiCafeUpper = Hit("ansi.ini", ":script:2:echo CAF\xC9");
  const std::string ansiLast = Hit("ansi.ini", ":script:3:echo \xC3\xA9t\xE9");
  const std::string utf8Cafe = Hit("utf8.ini", ":script:1:echo caf\xC3\xA9");
  const std::string utf8CafeUpper = Hit("utf8.ini", ":script:2:echo CAF\xC3\x89");
  const std::string utf8Zhe = Hit("utf8.ini", ":script:3:echo \xD0\xB6");
  const std::string bomCafe = Hit("bom.txt", ":aliases:1:/caf\xC3\xA9 {");
  const std::string bomZhe = Hit("bom.txt", ":aliases:2:  echo \xD0\x96");
  const std::string bomIni = Hit("bom.ini", ":aliases:1:/caf\xC3\xA9 echo ok");
  struct Case {
    std::vector<std::string> options;
    std::string term;
    std::string out;
  };
  const Case cases[] = {
      {{}, "\xC3\xA9", ansiCafe + ansiLast + utf8Cafe + bomCafe + bomIni},
      {{}, "f[\xC3\xA9]$", ansiCafe + utf8Cafe},
      {{"-i"},
       "caf\xC3\xA9",
       ansiCafe + ansiCafeUpper + utf8Cafe + utf8CafeUpper + bomCafe + bomIni},
      {{"-i"}, "\xD0\xB6", utf8Zhe + bomZhe},
      {{}, "\xD0\xB6", utf8Zhe},
      // ASCII: "." is one character of the file's encoding.
      {{}, "caf.$", ansiCafe + utf8Cafe},
      {{}, "f[^x] ", bomCafe + bomIni},
      {{}, "o .$", utf8Zhe + bomZhe},
      // Bytes that are no UTF-8 stay bytes, in every file.
      {{}, "\xE9$", ansiCafe + ansiLast},
      // A term of characters never finds its UTF-8 bytes in an ANSI file.
      {{}, "\xC3\xA9t", ""},
      // The byte order mark is no part of the first line.
      {{}, "^/caf", bomCafe + bomIni},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"grep"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), {"--", c.term, FMainIni});
    const auto result = test::RunZoltscript(args);
    EXPECT_EQ(result.out, c.out) << c.term;
    EXPECT_EQ(result.exitCode, c.out.empty() ? 1 : 0) << c.term;
  }
}

}  // namespace
}  // namespace zolt
