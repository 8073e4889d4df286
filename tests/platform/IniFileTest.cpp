#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>

#include "platform/IniFile.h"
#include "support/ChildProcess.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

using test::ReadBytes;
using test::ScratchDir;

struct ReadCase {
  const char* name;
  std::string file;
  std::string section;
  std::string key;
  std::optional<std::string> value;
};

class IniReading : public testing::TestWithParam<ReadCase> {};

TEST_P(IniReading, FollowsTheProfileRules) {
  ScratchDir dir;
  const TIniFile ini(dir.Write("a.ini", GetParam().file));
  EXPECT_EQ(ini.ReadString(GetParam().section, GetParam().key), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniReading,
    testing::Values(
        ReadCase{"HeaderAfterTheByteOrderMark", "\xEF\xBB\xBF[files]\r\nn0=a.ini\r\n", "files",
                 "n0", "a.ini"},
        ReadCase{"Plain", "[s]\r\nk=v\r\n", "s", "k", "v"},
        ReadCase{"BlanksTrimmed", "[s]\n  k \t=  v w \t\n", "s", "k", "v w"},
        ReadCase{"DoubleQuotesRemoved", "[s]\nk= \" v \" \n", "s", "k", " v "},
        ReadCase{"SingleQuotesRemoved", "[s]\nk='v'\n", "s", "k", "v"},
        ReadCase{"OnlyOnePairRemoved", "[s]\nk=\"\"v\"\"\n", "s", "k", "\"v\""},
        ReadCase{"MismatchedQuotesKept", "[s]\nk=\"v'\n", "s", "k", "\"v'"},
        ReadCase{"LongValueCut", "[s]\nk=" + std::string(3000, 'x') + "\n", "s", "k",
                 std::string(2047, 'x')},
        ReadCase{"NamesIgnoreCase", "[Sec]\nKey=v\n", "sEC", "kEY", "v"},
        ReadCase{"AccentedNamesIgnoreCase", "[S\xC9]\nk=v\n", "s\xE9", "k", "v"},
        ReadCase{"RepeatedKeyFirstValue", "[s]\nk=1\nK=2\n", "s", "k", "1"},
        ReadCase{"RepeatedSectionFirstOne", "[s]\na=1\n[s]\nk=2\n", "s", "k", std::nullopt},
        ReadCase{"CommentIgnored", "[s]\n;k=1\nk=2\n", "s", "k", "2"},
        ReadCase{"LineWithoutEqualsIgnored", "[s]\nk\nk=2\n", "s", "k", "2"},
        ReadCase{"CrOnlyLineEnds", "[a]\rk=1\r[s]\rk=2\r", "s", "k", "2"},
        ReadCase{"HeaderWithoutBracketIsNoHeader", "[s]\nk=1\n[t\nk=2\n", "s", "k", "1"},
        ReadCase{"EmptyValue", "[s]\nk=\n", "s", "k", ""},
        ReadCase{"MissingKey", "[s]\nk=v\n", "s", "x", std::nullopt},
        ReadCase{"MissingSection", "[s]\nk=v\n", "t", "k", std::nullopt},
        ReadCase{"KeyBeforeAnySection", "k=v\n[s]\n", "s", "k", std::nullopt},
        ReadCase{"BinaryGarbage", std::string("\0\xFF[\x01=\x02\n", 7), "s", "k", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniFile, ReadSectionKeepsFileOrderAndCountsARepeatedKeyOnce) {
  ScratchDir dir;
  const TIniFile ini(dir.Write("a.ini", "[s]\nb=2\n; note\na=1\nB=3\nc=\n[t]\nx=9\n"));
  const auto entries = ini.ReadSection("S");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].Key, "b");
  EXPECT_EQ(entries[0].Value, "2");
  EXPECT_EQ(entries[1].Key, "a");
  EXPECT_EQ(entries[2].Key, "c");
  EXPECT_EQ(entries[2].Value, "");
}

TEST(IniFile, ScriptLinesKeepEverythingButLeadingBlanks) {
  ScratchDir dir;
  const std::string longLine(5000, 'z');
  const TIniFile ini(dir.Write("a.ini", "[s]\nn0=  \t\"quoted\"  \nn1=" + longLine + "\n"));
  EXPECT_EQ(ini.ReadScriptLine("s", "n0"), "\"quoted\"  ");
  EXPECT_EQ(ini.ReadScriptLine("s", "n1"), longLine);
  EXPECT_EQ(ini.ReadScriptLine("s", "n2"), std::nullopt);
}

TEST(IniFile, MissingOrUnreadableFileReadsEmpty) {
  ScratchDir dir;
  EXPECT_TRUE(TIniFile(dir.Path("none.ini")).ReadSection("s").empty());
  EXPECT_TRUE(TIniFile(dir.Path("")).ReadSection("s").empty());  // a folder
}

struct WriteCase {
  const char* name;
  std::string before;
  std::string after;
};

class IniWriting : public testing::TestWithParam<WriteCase> {};

// Rewrites section "s" as the script lines x, y: every byte outside it must stay.
TEST_P(IniWriting, KeepsEveryByteOutsideTheRewrittenSection) {
  ScratchDir dir;
  const std::string path = dir.Write("a.ini", GetParam().before);
  TIniFile ini(path);
  ini.EraseSection("s");
  ini.WriteString("s", "n0", "x");
  ini.WriteString("s", "n1", "y");
  ini.UpdateFile();
  EXPECT_EQ(ReadBytes(path), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniWriting,
    testing::Values(
        WriteCase{"SectionKeepsItsPlace", "; top\n[a]\nk=1\n[S]\nn0=old\nn5=gap\n[b]\r\nq=2\r",
                  "; top\n[a]\nk=1\n[s]\r\nn0=x\r\nn1=y\r\n[b]\r\nq=2\r"},
        WriteCase{"NewSectionAppended", "[a]\nk=1\n", "[a]\nk=1\n[s]\r\nn0=x\r\nn1=y\r\n"},
        WriteCase{"LastLineWithoutLineEnd", "[a]\nk=1", "[a]\nk=1\r\n[s]\r\nn0=x\r\nn1=y\r\n"},
        WriteCase{"EmptyFile", "", "[s]\r\nn0=x\r\nn1=y\r\n"},
        WriteCase{"RepeatedSectionsAllErased", "[s]\nn0=1\n[a]\n[s]\nn1=2\n",
                  "[s]\r\nn0=x\r\nn1=y\r\n[a]\n"},
        WriteCase{"BlankLineBeforeTheNextSectionStays",
                  "[a]\r\nk=1\r\n\r\n[s]\r\nn0=old\r\n\r\n[b]\r\nq=2\r\n",
                  "[a]\r\nk=1\r\n\r\n[s]\r\nn0=x\r\nn1=y\r\n\r\n[b]\r\nq=2\r\n"},
        WriteCase{"BlankLinesAsTheyWere", "[s]\nn0=old\n\n \t\n[b]\n",
                  "[s]\r\nn0=x\r\nn1=y\r\n\n \t\n[b]\n"},
        WriteCase{"BlankLinesAtTheEndStay", "[b]\n[s]\nn0=old\n\n",
                  "[b]\n[s]\r\nn0=x\r\nn1=y\r\n\n"},
        WriteCase{"ByteOrderMarkBeforeTheSection", "\xEF\xBB\xBF[s]\r\nn0=\xC3\xA9\r\n[b]\r\n",
                  "\xEF\xBB\xBF[s]\r\nn0=x\r\nn1=y\r\n[b]\r\n"},
        WriteCase{"ByteOrderMarkBeforeAComment", "\xEF\xBB\xBF; \xC2\xA9\n[a]\nk=1\n",
                  "\xEF\xBB\xBF; \xC2\xA9\n[a]\nk=1\n[s]\r\nn0=x\r\nn1=y\r\n"},
        WriteCase{"ByteOrderMarkAlone", "\xEF\xBB\xBF", "\xEF\xBB\xBF[s]\r\nn0=x\r\nn1=y\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniFile, SectionTextIsTheSectionsOwnLines) {
  struct Case {
    const char* name;
    std::string file;
    std::string text;  // of section "s"
  };
  const Case cases[] = {
      {"LinesAsWritten", "[a]\nk=1\n[S]\r\nn0= x \r\n; note\r\nz=1\r\n[b]\n",
       "n0= x \n; note\nz=1\n"},
      {"WithoutTheBlankLinesAfter", "[s]\nn0=x\n\n  \n[b]\n", "n0=x\n"},
      {"BlankLinesInsideKept", "[s]\nn0=x\n\nn1=y\n", "n0=x\n\nn1=y\n"},
      {"EmptySection", "[s]\n[b]\nk=1\n", ""},
      {"NoSuchSection", "[b]\nk=1\n", ""},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    EXPECT_EQ(TIniFile(dir.Write("a.ini", c.file)).SectionText("s"), c.text) << c.name;
  }
}

// Writing it would keep only what this object holds: the file's other sections would be lost.
TEST(IniFile, AFileThatCannotBeReadIsNeverReplaced) {
  ScratchDir dir;
  ::chmod(dir.Path("").c_str(), 0777);  // the unprivileged user may replace files in it
  const std::string original = "[other]\nk=1\n[s]\nn0=old\n";
  const std::string path = dir.Write("a.ini", original);
  ::chmod(path.c_str(), 0200);
  const std::string report = test::RunInChild([&]() -> std::string {
    if (::geteuid() == 0 && !test::DropRootPrivileges()) {
      return std::string(test::kSkipped) + "root privileges cannot be dropped";
    }
    TIniFile ini(path);
    if (ini.Loaded()) return "the file could be read";
    ini.EraseSection("s");
    ini.WriteString("s", "n0", "new");
    try {
      ini.UpdateFile();
      return "the write did not fail";
    } catch (const std::runtime_error& error) {
      return error.what() == "Unable to write to " + path + ": Permission denied" ? ""
                                                                                  : error.what();
    }
  });
  if (report.starts_with(test::kSkipped)) GTEST_SKIP() << report;
  EXPECT_EQ(report, "");
  EXPECT_EQ(ReadBytes(path), original);
}

TEST(IniFile, WriteStringReplacesAKeyInPlace) {
  ScratchDir dir;
  const std::string path = dir.Write("a.ini", "[s]\nk=1\nz=2\n\n[t]\n");
  TIniFile ini(path);
  ini.WriteString("S", "K", "new");
  ini.WriteString("s", "added", "3");
  ini.UpdateFile();
  EXPECT_EQ(ReadBytes(path), "[s]\nK=new\nz=2\nadded=3\r\n\n[t]\n");
}

TEST(IniFile, FailedWriteRaisesAndLeavesTheFileAsItWas) {
  ScratchDir dir;
  const std::string original = "[keep]\nk=1\n[s]\nn0=old\n";
  const std::string path = dir.Write("a.ini", original);
  // In a child with a tiny file-size limit the temporary file cannot be written.
  const std::string report = test::RunInChild([&]() -> std::string {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{8, 8};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "setrlimit failed";
    TIniFile ini(path);
    ini.EraseSection("s");
    ini.WriteString("s", "n0", std::string(100, 'x'));
    try {
      ini.UpdateFile();
      return "the write did not fail";
    } catch (const std::runtime_error& error) {
      return error.what() == "Unable to write to " + path + ": File too large" ? "" : error.what();
    }
  });
  EXPECT_EQ(report, "");
  EXPECT_EQ(ReadBytes(path), original);
}

TEST(IniFile, SaveKeepsModeAndWritesThroughSymbolicLinks) {
  ScratchDir dir;
  const std::string target = dir.Write("real.ini", "[s]\n");
  ::chmod(target.c_str(), 0640);
  const std::string link = dir.Path("link.ini");
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  TIniFile ini(link);
  ini.WriteString("s", "n0", "x");
  ini.UpdateFile();
  struct stat info {};
  ASSERT_EQ(::lstat(link.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(ReadBytes(target), "[s]\nn0=x\r\n");
}

}  // namespace
}  // namespace zolt
