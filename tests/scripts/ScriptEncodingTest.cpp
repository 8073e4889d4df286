// The encoding of a script's file, decided from its whole bytes when the script is loaded and
// kept with it; every kind of file round-trips through load and save byte for byte, the byte
// order mark included; re-encoding a file from Windows-1252 to UTF-8.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/DdeClientConv.h"
#include "platform/FileIO.h"
#include "scripts/ScriptDiskState.h"
#include "scripts/ScriptDocument.h"
#include "scripts/Utf8Conversion.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

using test::ReadBytes;
using testing::ElementsAre;

// A value-initialized encoding, which the rows use for Windows-1252 files without a mark.
constexpr TFileEncoding kAnsi{};
constexpr TFileEncoding kUtf8{TTextEncoding::Utf8, false};
constexpr TFileEncoding kUtf8WithMark{TTextEncoding::Utf8, true};

struct FileCase {
  const char* name;
  bool plain;
  const char* section;     // the INI-layout script loaded
  std::string_view bytes;  // the whole file
  TFileEncoding encoding;
  std::vector<std::string> shown;
};

class ScriptFileEncodings : public testing::TestWithParam<FileCase> {};

// The encoding is decided from the whole file. ASCII alone counts as ANSI. A lone continuation
// byte, an overlong form, or a sequence cut off at the end makes the file ANSI even when valid
// UTF-8 appears elsewhere in it; in CutSequenceAtTheEnd the bad byte is in [other], not in the
// loaded section. A mark alone gives UTF-8 with mark and no lines. Saving the lines unchanged must
// reproduce the original bytes, and the document's own save is not reported as a change.
TEST_P(ScriptFileEncodings, AreDecidedOnLoadAndEveryByteSurvivesASave) {
  const FileCase& c = GetParam();
  test::ScratchDir dir;
  const std::string path = dir.Write(c.plain ? "a.txt" : "a.ini", c.bytes);
  TDdeClientConv conversation;
  TScriptDocument document({path, c.plain, c.section});
  // Until Load, a document reports ANSI.
  EXPECT_EQ(document.Encoding(), TTextEncoding::Ansi) << "before the load";
  EXPECT_EQ(document.Load(), c.shown);
  EXPECT_EQ(document.FileEncoding(), c.encoding);
  EXPECT_EQ(document.Encoding(), c.encoding.Encoding);
  ASSERT_TRUE(document.Save(c.shown, false, conversation, "nobody-listens"));
  EXPECT_EQ(ReadBytes(path), c.bytes);
  EXPECT_EQ(document.CheckDisk(), TDiskChange::None);
}

// é is E9 in Windows-1252 and C3 A9 in UTF-8; ─ (E2 94 80) draws a box; the mark is EF BB BF.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptFileEncodings,
    testing::Values(
        FileCase{"AsciiOnly",
                 true,
                 "",
                 "alias hi {\r\necho hi\r\n}\r\n",
                 kAnsi,
                 {"alias hi {", "echo hi", "}"}},
        FileCase{"AnsiAbove127",
                 true,
                 "",
                 "echo caf\xE9 \xA9 2024\r\n\x80uro\r\n",
                 kAnsi,
                 {"echo caf\xE9 \xA9 2024", "\x80uro"}},
        FileCase{"Utf8",
                 true,
                 "",
                 "echo caf\xC3\xA9 \xC2\xA9\r\n; \xE2\x94\x80\r\n",
                 kUtf8,
                 {"echo caf\xC3\xA9 \xC2\xA9", "; \xE2\x94\x80"}},
        FileCase{"Utf8WithMark",
                 true,
                 "",
                 "\xEF\xBB\xBF"
                 "echo caf\xC3\xA9\r\nx\r\n",
                 kUtf8WithMark,
                 {"echo caf\xC3\xA9", "x"}},
        FileCase{"MarkOnly", true, "", "\xEF\xBB\xBF", kUtf8WithMark, {}},
        FileCase{"LoneContinuationByte",
                 true,
                 "",
                 "echo caf\xC3\xA9 a\x80z\r\n",
                 kAnsi,
                 {"echo caf\xC3\xA9 a\x80z"}},
        FileCase{"OverlongForm",
                 true,
                 "",
                 "echo \xC3\xA9 \xC0\xAF\r\n",
                 kAnsi,
                 {"echo \xC3\xA9 \xC0\xAF"}},
        FileCase{"CutSequenceAtTheEnd",
                 false,
                 "aliases",
                 "[aliases]\r\nn0=/caf\xC3\xA9 echo 1\r\n[other]\r\nk=caf\xC3",
                 kAnsi,
                 {"/caf\xC3\xA9 echo 1"}},
        FileCase{"AnsiIni",
                 false,
                 "script",
                 "[script]\r\nn0=on *:TEXT:caf\xE9:#:{ halt }\r\n",
                 kAnsi,
                 {"on *:TEXT:caf\xE9:#:{ halt }"}},
        FileCase{"Utf8IniSections",
                 false,
                 "aliases",
                 "[script]\r\nn0=on *:TEXT:*\xC3\xA9*:#:{ echo \xE2\x94\x80 }\r\n\r\n"
                 "[aliases]\r\nn0=/\xC3\xA9t\xC3\xA9 { echo \xC2\xA9 }\r\nn1=/b\r\n\r\n"
                 "[mpopup]\r\nn0=\xC3\x89tat:/\xC3\xA9t\xC3\xA9\r\n",
                 kUtf8,
                 {"/\xC3\xA9t\xC3\xA9 { echo \xC2\xA9 }", "/b"}},
        FileCase{"Utf8IniWithMarkFirstSection",
                 false,
                 "script",
                 "\xEF\xBB\xBF[script]\r\nn0=echo \xF0\x9F\x98\x80\r\n\r\n[aliases]\r\nn0=/a\r\n",
                 kUtf8WithMark,
                 {"echo \xF0\x9F\x98\x80"}},
        FileCase{"MarkBeforeAsciiIni",
                 false,
                 "aliases",
                 "\xEF\xBB\xBF[script]\r\nn0=x\r\n[aliases]\r\nn0=/a echo b\r\n",
                 kUtf8WithMark,
                 {"/a echo b"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Saving changed lines: the script's own lines as given, the mark kept exactly when the file had
// it, every other byte as it was.
TEST(ScriptEncoding, AnEditedUtf8ScriptIsStoredAsGivenAndKeepsTheMark) {
  // Both files start with a byte order mark; in the INI file, the other section also holds UTF-8
  // bytes that must survive.
  test::ScratchDir dir;
  const std::string plain = dir.Write("a.txt",
                                      "\xEF\xBB\xBF"
                                      "echo \xC3\xA9\r\n");
  const std::string ini = dir.Write(
      "a.ini", "\xEF\xBB\xBF[other]\r\nk=\xC2\xA9\r\n\r\n[script]\r\nn0=echo \xC3\xA9\r\n");
  TDdeClientConv conversation;
  const std::string typed = "echo \xD0\xB6 \xE2\x94\x8C\xE2\x94\x80";  // ж ┌─
  TScriptDocument plainDocument({plain, true, ""});
  plainDocument.Load();
  // The typed line is already UTF-8 and is written as given after the file's mark, with no
  // re-encoding.
  plainDocument.Save({typed}, false, conversation, "nobody-listens");
  EXPECT_EQ(ReadBytes(plain), "\xEF\xBB\xBF" + typed + "\r\n");
  TScriptDocument iniDocument({ini, false, "script"});
  iniDocument.Load();
  iniDocument.Save({typed}, false, conversation, "nobody-listens");
  // The mark, [other] with its bytes and the blank line are unchanged; only the script's key is
  // rewritten.
  EXPECT_EQ(ReadBytes(ini),
            "\xEF\xBB\xBF[other]\r\nk=\xC2\xA9\r\n\r\n[script]\r\nn0=" + typed + "\r\n");
}

// zoltscript put saves without loading: the mark on disk decides.
TEST(ScriptEncoding, ASaveWithoutALoadKeepsTheMarkTheFileHas) {
  test::ScratchDir dir;
  const std::string marked = dir.Write("m.txt",
                                       "\xEF\xBB\xBF"
                                       "old\r\n");
  const std::string unmarked = dir.Write("u.txt", "old\r\n");
  // Both saves pass true, the flag that allows writing over the disk, and neither calls Load
  // first.
  TScriptDiskState({marked, true, ""}).Save({"new \xC3\xA9"}, true);
  TScriptDiskState({unmarked, true, ""}).Save({"new \xC3\xA9"}, true);
  EXPECT_EQ(ReadBytes(marked), "\xEF\xBB\xBFnew \xC3\xA9\r\n");
  EXPECT_EQ(ReadBytes(unmarked), "new \xC3\xA9\r\n");
}

// Someone else's change: the disk version shows without the mark, and writing over it keeps
// the mark in both layouts.
TEST(ScriptEncoding, OverwritingSomeoneElsesChangeKeepsTheMark) {
  // The three-byte UTF-8 mark, EF BB BF.
  const std::string mark(kUtf8ByteOrderMark);
  test::ScratchDir dir;
  const std::string plain = dir.Write("a.txt", mark + "a\r\n");
  const std::string ini = dir.Write("a.ini", mark + "[script]\r\nn0=a\r\n");
  TDdeClientConv conversation;
  TScriptDocument plainDocument({plain, true, ""});
  TScriptDocument iniDocument({ini, false, "script"});
  plainDocument.Load();
  iniDocument.Load();
  // Past the file system's clock tick, so that the rewrites show in the files' times.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(WriteFileAtomically(plain, mark + "b\r\n"));
  ASSERT_TRUE(WriteFileAtomically(ini, mark + "[script]\r\nn0=b\r\n"));
  for (TScriptDocument* document : {&plainDocument, &iniDocument}) {
    EXPECT_EQ(document->CheckDisk(), TDiskChange::Changed);
    // The other version's lines come back without the file's mark.
    EXPECT_THAT(document->DiskLines(), ElementsAre("b"));
    // An unforced save gives nullopt and writes nothing; the forced one gives a value and writes.
    EXPECT_EQ(document->Save({"mine \xC3\xA9"}, false, conversation, "nobody-listens"),
              std::nullopt);
    EXPECT_TRUE(document->Save({"mine \xC3\xA9"}, true, conversation, "nobody-listens"));
  }
  // Both forced saves put the mark back in front.
  EXPECT_EQ(ReadBytes(plain), mark + "mine \xC3\xA9\r\n");
  EXPECT_EQ(ReadBytes(ini), mark + "[script]\r\nn0=mine \xC3\xA9\r\n");
}

// A first line that starts with the mark reads back as written only after the file's own mark.
TEST(ScriptEncoding, AFirstLineStartingWithTheMarkIsSavedOnlyAfterTheFilesMark) {
  const std::string mark(kUtf8ByteOrderMark);
  test::ScratchDir dir;
  const std::string marked = dir.Write("m.txt", mark + "a\r\n");
  const std::string unmarked = dir.Write("u.txt", "a \xC3\xA9\r\n");
  // A single line whose text starts with the mark bytes, followed by "b".
  const TScriptLines lines = {mark + "b"};
  TScriptDiskState withMark({marked, true, ""});
  withMark.Load();
  EXPECT_TRUE(withMark.Save(lines, false));
  // In a file that has its own mark, a new document loads the line back with its leading mark,
  // because the file's mark comes first.
  EXPECT_EQ(TScriptDiskState({marked, true, ""}).Load(), lines);
  TScriptDiskState withoutMark({unmarked, true, ""});
  withoutMark.Load();
  EXPECT_THAT([&] { withoutMark.Save(lines, false); },
              testing::ThrowsMessage<std::runtime_error>(
                  "Cannot save " + unmarked +
                  ": line 1 holds a byte order mark at its start, which would not read back"));
  // The refused save leaves the file's bytes untouched.
  EXPECT_EQ(ReadBytes(unmarked), "a \xC3\xA9\r\n");
}

// ---- re-encoding a file ----------------------------------------------------------------------

struct ConversionCase {
  const char* name;
  std::string_view before;
  std::optional<std::string_view> after;  // nullopt: left alone
};

class FileConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(FileConversion, ReencodesEveryByteAbove127OrLeavesTheFileAlone) {
  const ConversionCase& c = GetParam();
  test::ScratchDir dir;
  const std::string path = dir.Write("a.ini", c.before);
  // The stamp is taken first, so that the files left alone can be shown not to have been
  // rewritten.
  const TFileStamp stamp = FileStampOf(path);
  const std::optional<TFileConversion> converted = ConvertFileToUtf8(path);
  // ConvertFileToUtf8 returns a value exactly when it rewrote the file.
  ASSERT_EQ(converted.has_value(), c.after.has_value());
  if (!c.after) {
    EXPECT_EQ(FileStampOf(path), stamp) << "not written";
    return;
  }
  EXPECT_EQ(ReadBytes(path), *c.after);
  // Before and After hold the whole file's bytes, not just one section.
  EXPECT_EQ(converted->Before, c.before);
  EXPECT_EQ(converted->After, *c.after);
}

// Every byte above 127 is read as Windows-1252: E9 becomes C3 A9, 80 becomes E2 82 AC, 9C becomes
// C5 93 and FF becomes C3 BF, while 81 and 8D, unassigned there, become C2 81 and C2 8D. Bytes
// outside sections, every section, and LF or lone CR line ends are converted or kept as they are.
// Files that are ASCII only, already UTF-8, marked, or empty are left alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileConversion,
    testing::Values(
        ConversionCase{"Plain", "echo caf\xE9 \xA9 5\x80\r\n\x81\x8D\xFF",
                       "echo caf\xC3\xA9 \xC2\xA9 5\xE2\x82\xAC\r\n\xC2\x81\xC2\x8D\xC3\xBF"},
        ConversionCase{
            "IniEverySection",
            "; caf\xE9\n[script]\r\nn0=echo \xE9\r\n\r\n[aliases]\r\nn0=/\xE0 x\r"
            "[other]\r\nk=\x9C",
            "; caf\xC3\xA9\n[script]\r\nn0=echo \xC3\xA9\r\n\r\n[aliases]\r\nn0=/\xC3\xA0"
            " x\r[other]\r\nk=\xC5\x93"},
        ConversionCase{"AsciiOnly", "[script]\r\nn0=echo hi\r\n", std::nullopt},
        ConversionCase{"Utf8Already", "[script]\r\nn0=echo \xC3\xA9\r\n", std::nullopt},
        ConversionCase{"Utf8WithMark", "\xEF\xBB\xBF[script]\r\nn0=x\r\n", std::nullopt},
        ConversionCase{"Empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileConversion, AMissingFileIsNoneToConvert) {
  test::ScratchDir dir;
  // A missing file gives nullopt and is not created.
  EXPECT_EQ(ConvertFileToUtf8(dir.Path("none.ini")), std::nullopt);
  EXPECT_FALSE(FileStampOf(dir.Path("none.ini")).Exists);
}

TEST(ScriptEncoding, AConvertedScriptIsUtf8AndItsFileIsNoChangeOfSomeoneElse) {
  test::ScratchDir dir;
  const std::string path =
      dir.Write("a.ini", "[other]\r\nk=\xA9\r\n[script]\r\nn0=echo caf\xE9\r\n");
  TDdeClientConv conversation;
  TScriptDocument document({path, false, "script"});
  // The line loads as Windows-1252 before the conversion.
  EXPECT_THAT(document.Load(), ElementsAre("echo caf\xE9"));
  document.ConvertToUtf8();
  // After the conversion the document is UTF-8 without a mark.
  EXPECT_EQ(document.FileEncoding(), kUtf8);
  // The rewrite is the document's own, so Check sees no change.
  EXPECT_EQ(document.CheckDisk(), TDiskChange::None);
  ASSERT_TRUE(document.Save({"echo caf\xC3\xA9 \xD0\xB6"}, false, conversation, "nobody-listens"));
  // The conversion also re-encoded the other section's A9 to C2 A9, and the saved line is stored
  // as given.
  EXPECT_EQ(ReadBytes(path),
            "[other]\r\nk=\xC2\xA9\r\n[script]\r\nn0=echo caf\xC3\xA9 \xD0\xB6\r\n");
  TScriptDocument again({path, false, "script"});
  EXPECT_THAT(again.Load(), ElementsAre("echo caf\xC3\xA9 \xD0\xB6"));
  // A fresh document loads the rewritten file as UTF-8.
  EXPECT_EQ(again.FileEncoding(), kUtf8);
}

// An ASCII-only file has nothing to re-encode; its script is UTF-8 from then on all the same.
TEST(ScriptEncoding, AConvertedAsciiScriptIsUtf8WithItsFileUntouched) {
  test::ScratchDir dir;
  const std::string path = dir.Write("a.txt", "echo hi\r\n");
  TScriptDocument document({path, true, ""});
  document.Load();
  document.ConvertToUtf8();
  EXPECT_EQ(document.Encoding(), TTextEncoding::Utf8);
  // The file keeps its bytes, yet Encoding reports UTF-8.
  EXPECT_EQ(ReadBytes(path), "echo hi\r\n");
}

TEST(ScriptEncoding, SomeoneElsesChangeStaysAChangeThroughAConversion) {
  test::ScratchDir dir;
  const std::string path = dir.Write("a.txt", "mine \xE9\r\n");
  TScriptDocument document({path, true, ""});
  document.Load();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Someone else writes a new version before the conversion.
  ASSERT_TRUE(WriteFileAtomically(path, "theirs \xE9\r\n"));
  document.ConvertToUtf8();
  // The conversion re-encodes their bytes: E9 becomes C3 A9.
  EXPECT_EQ(ReadBytes(path), "theirs \xC3\xA9\r\n");
  // Their change is still reported afterwards, so the conversion does not hide it.
  EXPECT_EQ(document.CheckDisk(), TDiskChange::Changed);
}

}  // namespace
}  // namespace zolt
