// The scheme file: the main window's file byte for byte, load after save, what is not
// written, each load error, hostile files, and the notifications that settings send.
#include <sys/resource.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <random>
#include <set>

#include "highlighter/SynIrc.h"
#include "highlighter/SynIrcScheme.h"
#include "platform/Messages.h"
#include "support/ChildProcess.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

using test::ReadBytes;
using test::ScratchDir;

// Stream pieces spelled out by hand, independent of the writer under test.
std::string Short(std::string_view text) {
  // One length byte and then the bytes, the form of names and short texts. Every piece built here
  // keeps under 256 bytes so the length fits.
  return static_cast<char>(text.size()) + std::string(text);
}
// Four bytes, lowest first, so Int32(3) is 03 00 00 00.
std::string Int32(std::uint32_t value) {
  std::string bytes;
  for (int i = 0; i < 4; ++i)
    bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}
// An identifier value such as a colour name or True, marked by byte 7.
std::string Ident(std::string_view name) {
  return "\x07" + Short(name);
}
// A set holding one member: byte 11, the member's name, then an empty name (the zero byte) that
// ends the set. An empty set is byte 11 followed by a zero.
std::string Set(std::string_view member) {
  return "\x0b" + Short(member) + '\0';
}
// A text value: byte 6, then the short text.
std::string Text(std::string_view text) {
  return "\x06" + Short(text);
}
// Signature, class name and component name. Errors inside records name the component, as in
// "Syn.Left".
const std::string kHeader = "TPF0" + Short("TSynIrc") + Short("Syn");
// Records are followed by two zero bytes: one ends the record list, the other the list of owned
// components. A file without the second fails, as NoEndOfOwnedComponents shows.
std::string SchemeFile(const std::string& records) {
  return kHeader + records + '\0' + '\0';
}

// Every byte from 0x21 to 0xFF, 223 characters, which is the set the main window writes as
// IdentifierChars.
std::string DefaultIdentifierChars() {
  std::string chars;
  for (int c = 0x21; c <= 0xFF; ++c)
    chars += static_cast<char>(c);
  return chars;
}

// Records appear in the order the main window's file holds them. Settings missing here, such as
// NumberAttri, keep the default the main window shares and so are left out. Worked offset: the
// header is 4 + 8 + 4 = 16 bytes and the first record 19 + 11 = 30, so DetectPreprocessor starts
// at 46.
const std::string kMainWindowFile = SchemeFile(
    Short("CommentAttri.Style") + Set("fsItalic") + Short("DetectPreprocessor") + "\x08" +
    Short("IdentifierChars") + Text(DefaultIdentifierChars()) + Short("KeyAttri.Background") +
    Ident("clGreen") + Short("KeyAttri.Style") + Set("fsBold") + Short("KeyWords.Strings") +
    "\x01" + Text("FINGER") + Text("PING") + '\0' + Short("IRCCommandsAttri.Background") +
    Ident("clRed") + Short("IRCCommandsAttri.Foreground") + Ident("clYellow") +
    Short("IRCCommandsAttri.Style") + Set("fsStrikeOut") + Short("IRCCommands.Strings") + "\x01" +
    Text("/CTCP") + Text("/MSG") + '\0' + Short("StringAttri.Background") + "\x04" +
    Int32(8421440) + Short("StringAttri.Foreground") + "\x04" + Int32(4227200) +
    Short("StringAttri.Style") + Set("fsItalic") + Short("DollarIdentAttri.Background") +
    Ident("clAqua") + Short("VariableAttri.Background") + Ident("clRed") + Short("Left") +
    std::string("\x03\xd8\x00", 3) + Short("Top") + "\x02\x58");

class SchemeTest : public testing::Test {
 protected:
  // Every test starts from the main window's settings, the state the program loads a scheme file
  // over.
  SchemeTest() { ApplyMainWindowSettings(FSyn); }

  // The error text of loading the bytes into FSyn, or "" when the load succeeds.
  std::string LoadError(const std::string& bytes) {
    try {
      FSyn.LoadSchemeFromFile(FDir.Write("s.sch", bytes));
    } catch (const std::runtime_error& error) {
      return error.what();
    }
    return {};
  }

  // Writes the scheme to one fixed file in the scratch folder and returns its bytes; each call
  // overwrites that file.
  std::string Saved(const TSynIrc& syn) {
    const std::string path = FDir.Path("saved.sch");
    syn.SaveSchemeToFile(path);
    return ReadBytes(path);
  }

  // A file the program wrote, loaded over the main window's settings and saved again.
  std::string LoadAndSaveAgain(const std::string& saved) {
    TSynIrc syn;
    ApplyMainWindowSettings(syn);
    syn.LoadSchemeFromFile(FDir.Write("resaved.sch", saved));
    return Saved(syn);
  }

  // Listing of an untouched main-window scheme, used to show that a load, or a change later
  // undone, left nothing else different.
  static std::string MainWindowListing() {
    TSynIrc syn;
    ApplyMainWindowSettings(syn);
    return DescribeScheme(syn);
  }

  ScratchDir FDir;
  TSynIrc FSyn;
};

// The hand-built file is checked on its own first: its size and the offsets of chosen records pin
// down the encoding, so a slip in the helpers fails here rather than in the comparison with the
// writer. Both the saved file and the shipped default.sch must then match it byte for byte.
TEST_F(SchemeTest, MainWindowSettingsWriteTheDescribed707Bytes) {
  ASSERT_EQ(kMainWindowFile.size(), 707u);
  const std::vector<std::pair<std::string, std::size_t>> offsets = {{"CommentAttri.Style", 16},
                                                                    {"DetectPreprocessor", 46},
                                                                    {"IdentifierChars", 66},
                                                                    {"KeyAttri.Background", 307},
                                                                    {"KeyWords.Strings", 360},
                                                                    {"IRCCommands.Strings", 503},
                                                                    {"StringAttri.Background", 538},
                                                                    {"Left", 691},
                                                                    {"Top", 699}};
  for (const auto& [record, offset] : offsets)
    EXPECT_EQ(kMainWindowFile.find(Short(record)), offset) << record;

  FSyn.SaveSchemeToFile(FDir.Path("out.sch"));
  EXPECT_EQ(ReadBytes(FDir.Path("out.sch")), kMainWindowFile);
  EXPECT_EQ(ReadBytes(test::DataFile("highlighter/default.sch")), kMainWindowFile);
}

// The values are chosen to stress the writer: an RGB colour, a three-flag style, control and high
// bytes among the word characters, and a 300-byte, a non-ASCII and an empty word. Left is above
// 32767, Tag is negative and a filter text is set. Top set to -1 reads back as 65535.
TEST_F(SchemeTest, LoadAfterSaveGivesTheSameSettings) {
  FSyn.CommentAttri()->SetBackground(clMaroon);
  FSyn.CommentAttri()->SetForeground(clWindowText);
  FSyn.IdentifierAttri()->SetForeground(RGBColor(1, 2, 3));
  FSyn.NumberAttri()->SetStyle(fsBold | fsUnderline | fsStrikeOut);
  FSyn.SpaceAttri()->SetBackground(clBlack);
  FSyn.SetDetectPreprocessor(true);
  FSyn.SetIdentifierChars("ab'\x01\xff");
  FSyn.KeyWords().Assign({"zeta", std::string(300, 'w'), "\xe9t\xe9", ""});
  FSyn.IRCCommands().Assign({"/join"});
  FSyn.SetLeft(40000);
  FSyn.SetTop(-1);
  FSyn.SetTag(-70000);
  FSyn.SetDefaultFilter("Scripts (*.ini)|*.ini");
  const std::string path = FDir.Path("round.sch");
  FSyn.SaveSchemeToFile(path);

  TSynIrc loaded;
  ApplyMainWindowSettings(loaded);
  loaded.LoadSchemeFromFile(path);
  EXPECT_EQ(DescribeScheme(loaded), DescribeScheme(FSyn));
  EXPECT_EQ(loaded.Top(), 65535);
}

// A file is read over the main window's settings at the next start, so a setting that those
// give a value of their own is written also when the user returns it to its default; every
// other record of the main window's file stays as it was.
TEST_F(SchemeTest, ASettingReturnedToItsDefaultIsKeptOverTheMainWindowSettings) {
  // Record names the record, and Change returns that one setting to its default. Before and After
  // are the record's value bytes in the main window's file and in the saved one.
  struct Row {
    const char* Record;
    std::function<void(TSynIrc&)> Change;
    std::string Before;  // the value in the main window's file
    std::string After;
  };
  // noStyle is an empty set (byte 11 and its end zero); noWords is an empty list (byte 1 and its
  // end zero).
  const std::string noStyle("\x0b\x00", 2);
  const std::string noWords("\x01\x00", 2);
  const Row rows[] = {
      {"CommentAttri.Style", [](TSynIrc& syn) { syn.CommentAttri()->SetStyle(0); }, Set("fsItalic"),
       noStyle},
      {"IdentifierChars", [](TSynIrc& syn) { syn.SetIdentifierChars(""); },
       Text(DefaultIdentifierChars()), Text("")},
      {"KeyAttri.Background", [](TSynIrc& syn) { syn.KeyAttri()->SetBackground(clNone); },
       Ident("clGreen"), Ident("clNone")},
      {"KeyAttri.Style", [](TSynIrc& syn) { syn.KeyAttri()->SetStyle(0); }, Set("fsBold"), noStyle},
      {"KeyWords.Strings", [](TSynIrc& syn) { syn.KeyWords().Clear(); },
       "\x01" + Text("FINGER") + Text("PING") + '\0', noWords},
      {"IRCCommandsAttri.Foreground",
       [](TSynIrc& syn) { syn.IRCCommandsAttri()->SetForeground(clNone); }, Ident("clYellow"),
       Ident("clNone")},
      {"IRCCommandsAttri.Style", [](TSynIrc& syn) { syn.IRCCommandsAttri()->SetStyle(0); },
       Set("fsStrikeOut"), noStyle},
      {"IRCCommands.Strings", [](TSynIrc& syn) { syn.IRCCommands().Clear(); },
       "\x01" + Text("/CTCP") + Text("/MSG") + '\0', noWords},
      {"StringAttri.Background", [](TSynIrc& syn) { syn.StringAttri()->SetBackground(clNone); },
       "\x04" + Int32(8421440), Ident("clNone")},
      {"VariableAttri.Background", [](TSynIrc& syn) { syn.VariableAttri()->SetBackground(clNone); },
       Ident("clRed"), Ident("clNone")},
      {"Left", [](TSynIrc& syn) { syn.SetLeft(0); }, std::string("\x03\xd8\x00", 3),
       std::string("\x02\x00", 2)},
  };
  // Each row starts over from the main window's settings, so only its one change differs. The
  // expected file is the main window's with just that value swapped, e.g. Left 0 as 02 00 in place
  // of three bytes. Loading the result over the main window's settings must give the changed
  // scheme, which would not happen if the record were left out.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Record);
    TSynIrc syn;
    ApplyMainWindowSettings(syn);
    row.Change(syn);
    syn.SaveSchemeToFile(FDir.Path("returned.sch"));
    std::string expected = kMainWindowFile;
    const std::string before = Short(row.Record) + row.Before;
    ASSERT_NE(expected.find(before), std::string::npos);
    expected.replace(expected.find(before), before.size(), Short(row.Record) + row.After);
    EXPECT_EQ(ReadBytes(FDir.Path("returned.sch")), expected);

    TSynIrc atNextStart;
    ApplyMainWindowSettings(atNextStart);
    atNextStart.LoadSchemeFromFile(FDir.Path("returned.sch"));
    EXPECT_EQ(DescribeScheme(atNextStart), DescribeScheme(syn));
  }
}

// Settings the main window leaves at their defaults are still written only when they differ.
TEST_F(SchemeTest, ASettingBackAtADefaultTheMainWindowSharesIsLeftOut) {
  // NumberAttri and PreprocessorAttri are not in the main window's file. Changing and then undoing
  // them must still give that file, so what decides whether a record is written is its value, not
  // that a setter ran.
  FSyn.NumberAttri()->SetBackground(clRed);
  FSyn.NumberAttri()->SetBackground(clNone);
  FSyn.PreprocessorAttri()->SetStyle(fsBold);
  FSyn.PreprocessorAttri()->SetStyle(0);
  FSyn.SaveSchemeToFile(FDir.Path("back.sch"));
  EXPECT_EQ(ReadBytes(FDir.Path("back.sch")), kMainWindowFile);
}

// A colour name matches in any case: "CLBLUE" loads as clBlue. Putting the background back and
// comparing listings shows the record changed nothing else.
TEST_F(SchemeTest, HandMadeFileChangesOnlyWhatItHolds) {
  EXPECT_EQ(LoadError(SchemeFile(Short("KeyAttri.Background") + Ident("CLBLUE"))), "");
  EXPECT_EQ(FSyn.KeyAttri()->Background(), clBlue);
  FSyn.KeyAttri()->SetBackground(clGreen);
  EXPECT_EQ(DescribeScheme(FSyn), MainWindowListing());
}

// Worked values: Top 02 07 is 7, and a four-byte Left of 0x12345678 keeps 0x5678. The style
// ignores the unknown fsHuge, and a foreground may be a plain integer. IdentifierChars in the long
// form (byte 12, length 3) gives "zyx", read back sorted as "xyz". Tag 03 00 80 is -32768.
// Commands come out sorted, with "/a" dropped as "/A" ignoring case.
TEST_F(SchemeTest, RecordsInAnyOrderAndOtherValueForms) {
  const std::string records =
      Short("Top") + "\x02\x07" + Short("DetectPreprocessor") + Ident("True") +
      Short("IRCCommands.Strings") + "\x01" + Text("/b") + Text("/A") + Text("/a") + '\0' +
      Short("Left") + "\x04" + Int32(0x12345678) + Short("NumberAttri.Style") + "\x0b" +
      Short("fsUnderline") + Short("fsHuge") + Short("fsBold") + '\0' +
      Short("SymbolAttri.Foreground") + "\x02\x05" + Short("IdentifierChars") + "\x0c" + Int32(3) +
      "zyx" + Short("Tag") + std::string("\x03\x00\x80", 3);
  // A flag byte with a position before the class name is skipped.
  const std::string file =
      "TPF0\xf2\x02\x03" + Short("Other") + Short("Syn") + records + '\0' + '\0';
  EXPECT_EQ(LoadError(file), "");
  EXPECT_EQ(FSyn.Top(), 7);
  EXPECT_TRUE(FSyn.DetectPreprocessor());
  EXPECT_EQ(FSyn.IRCCommands().Words(), (std::vector<std::string>{"/A", "/b"}));
  EXPECT_EQ(FSyn.Left(), 0x5678);
  EXPECT_EQ(FSyn.NumberAttri()->Style(), fsBold | fsUnderline);
  EXPECT_EQ(FSyn.SymbolAttri()->Foreground(), 5);
  EXPECT_EQ(FSyn.IdentifierChars(), "xyz");
  EXPECT_EQ(FSyn.Tag(), -32768);
}

struct LoadErrorCase {
  const char* name;
  std::string file;
  std::string message;
};

class SchemeLoadError : public SchemeTest, public testing::WithParamInterface<LoadErrorCase> {};

// "%s" in a message stands for the file's path.
TEST_P(SchemeLoadError, ReportsTheProgramsText) {
  // FormatMessage puts the scratch file's path in place of "%s", so a case can name the file
  // without knowing the folder.
  EXPECT_EQ(LoadError(GetParam().file), FormatMessage(GetParam().message, {FDir.Path("s.sch")}));
}

// A Left record with the one-byte value 5.
const std::string kLeft = Short("Left") + "\x02\x05";

// Outside a record the reader's bare text is expected. Once a record name is begun, the text is
// wrapped as "Error reading Syn.<name>: ", with an empty name when the cut falls inside the name,
// while ending right after a whole record gives the bare text. "Name", an attribute alone, an
// unknown part after the dot, an unknown owner and a second dot each fail. Each value must come in
// its own form: True but not true or 1 for the flag.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchemeLoadError,
    testing::Values(
        LoadErrorCase{"EmptyFile", "", "Stream read error"},
        LoadErrorCase{"WrongSignature", "TPF1" + Short("TSynIrc"), "Invalid stream format: %s"},
        LoadErrorCase{"CutInTheHeader", "TPF0" + Short("TSyn"), "Stream read error"},
        LoadErrorCase{"CutBeforeARecordName", kHeader + kLeft, "Stream read error"},
        LoadErrorCase{"CutInsideARecordName", kHeader + "\x04Le",
                      "Error reading Syn.: Stream read error"},
        LoadErrorCase{"CutInsideAValue", kHeader + Short("Left") + "\x03\xd8",
                      "Error reading Syn.Left: Stream read error"},
        LoadErrorCase{"LengthBeyondTheFile",
                      kHeader + Short("IdentifierChars") + "\x0c" + Int32(0xFFFFFFF0) + "ab",
                      "Error reading Syn.IdentifierChars: Stream read error"},
        LoadErrorCase{"NoEndOfOwnedComponents", kHeader + kLeft + '\0', "Stream read error"},
        LoadErrorCase{"UnknownProperty", SchemeFile(kLeft + Short("Foo") + "\x02\x01"),
                      "Error reading Syn.Foo: Property does not exist"},
        LoadErrorCase{"NameIsNoRecord", SchemeFile(Short("Name") + Text("X")),
                      "Error reading Syn.Name: Property does not exist"},
        LoadErrorCase{"AttributeWithoutDot", SchemeFile(Short("KeyAttri") + "\x02\x01"),
                      "Error reading Syn.KeyAttri: Property does not exist"},
        LoadErrorCase{"UnknownAttributeProperty",
                      SchemeFile(Short("KeyAttri.Foo") + Ident("clRed")),
                      "Error reading Syn.KeyAttri.Foo: Property does not exist"},
        LoadErrorCase{"UnknownListProperty", SchemeFile(Short("KeyWords.Text") + Text("a")),
                      "Error reading Syn.KeyWords.Text: Property does not exist"},
        LoadErrorCase{"UnknownOwner", SchemeFile(Short("Foo.Background") + Ident("clRed")),
                      "Error reading Syn.Foo.Background: Invalid property path"},
        LoadErrorCase{"TwoDots", SchemeFile(Short("KeyAttri.Background.X") + Ident("clRed")),
                      "Error reading Syn.KeyAttri.Background.X: Invalid property path"},
        LoadErrorCase{"NoSuchColourName",
                      SchemeFile(Short("KeyAttri.Background") + Ident("clPink")),
                      "Error reading Syn.KeyAttri.Background: Invalid property value"},
        LoadErrorCase{"ColourAsText", SchemeFile(Short("KeyAttri.Foreground") + Text("clRed")),
                      "Error reading Syn.KeyAttri.Foreground: Invalid property value"},
        LoadErrorCase{"StyleNotASet", SchemeFile(Short("KeyAttri.Style") + Ident("fsBold")),
                      "Error reading Syn.KeyAttri.Style: Invalid property value"},
        LoadErrorCase{"FlagInLowerCase", SchemeFile(Short("DetectPreprocessor") + Ident("true")),
                      "Error reading Syn.DetectPreprocessor: Invalid property value"},
        LoadErrorCase{"FlagAsInteger", SchemeFile(Short("DetectPreprocessor") + "\x02\x01"),
                      "Error reading Syn.DetectPreprocessor: Invalid property value"},
        LoadErrorCase{"CharsAsIdentifier", SchemeFile(Short("IdentifierChars") + Ident("abc")),
                      "Error reading Syn.IdentifierChars: Invalid property value"},
        LoadErrorCase{"WordsNotAList", SchemeFile(Short("KeyWords.Strings") + Text("a")),
                      "Error reading Syn.KeyWords.Strings: Invalid property value"},
        LoadErrorCase{"PositionAsText", SchemeFile(Short("Top") + Text("1")),
                      "Error reading Syn.Top: Invalid property value"}),
    [](const auto& info) { return std::string(info.param.name); });

// A failed load is not undone: records before the error stay and those after it are never read.
// Here the flag (byte 9) and Left 5 are kept, and Top stays at the main window's 88 since it
// follows Foo. A list whose end zero is replaced by an integer fails, yet the words read before it
// remain, sorted.
TEST_F(SchemeTest, ErrorKeepsWhatWasReadBeforeAndReadsNoFurther) {
  const std::string records = Short("DetectPreprocessor") + "\x09" + kLeft + Short("Foo") +
                              "\x02\x01" + Short("Top") + "\x02\x09";
  EXPECT_EQ(LoadError(SchemeFile(records)), "Error reading Syn.Foo: Property does not exist");
  EXPECT_TRUE(FSyn.DetectPreprocessor());
  EXPECT_EQ(FSyn.Left(), 5);
  EXPECT_EQ(FSyn.Top(), 88);

  const std::string words = Short("KeyWords.Strings") + "\x01" + Text("b") + Text("a") + "\x02\x01";
  EXPECT_EQ(LoadError(SchemeFile(words)),
            "Error reading Syn.KeyWords.Strings: Invalid property value");
  EXPECT_EQ(FSyn.KeyWords().Words(), (std::vector<std::string>{"a", "b"}));
}

// Only the program's own scheme file may be missing; a file named by the user must exist.
TEST_F(SchemeTest, OnlyTheOptionalFileMayBeMissingAndAFolderCannotBeOpened) {
  // LoadSchemeFileIfPresent ignores a missing file and the main-window listing is unchanged, while
  // LoadSchemeFromFile reports it with the system's text. An empty existing file is a read error,
  // and a folder is an error for both loaders.
  const std::string missing = FDir.Path("none.sch");
  FSyn.LoadSchemeFileIfPresent(missing);
  EXPECT_EQ(DescribeScheme(FSyn), MainWindowListing());
  EXPECT_THAT([&] { FSyn.LoadSchemeFromFile(missing); },
              testing::ThrowsMessage<std::runtime_error>("Cannot open file " + missing +
                                                         ": No such file or directory"));
  EXPECT_EQ(LoadError(""), "Stream read error");
  const std::string folder = FDir.Path("");
  for (const auto load : {&TSynIrc::LoadSchemeFromFile, &TSynIrc::LoadSchemeFileIfPresent}) {
    EXPECT_THAT([&] { (FSyn.*load)(folder); },
                testing::ThrowsMessage<std::runtime_error>("Cannot open file " + folder +
                                                           ": Is a directory"));
  }
}

// Every prefix of the 707-byte file, the empty one included, must throw, wherever the cut falls,
// on a fresh scheme without main-window settings.
TEST_F(SchemeTest, EveryTruncationOfTheFileIsAnError) {
  for (std::size_t length = 0; length < kMainWindowFile.size(); ++length) {
    TSynIrc syn;
    EXPECT_THROW(syn.LoadSchemeFromFile(FDir.Write("cut.sch", kMainWindowFile.substr(0, length))),
                 std::runtime_error)
        << length;
  }
}

// Outside a record the reader's own texts; the wrapped form names the record as the file spells
// it, so only its start is certain.
bool IsSchemeError(std::string_view text) {
  return text.starts_with("Invalid stream format: ") || text == "Stream read error" ||
         text == "Invalid property value" || text.starts_with("Error reading ");
}

// A load either completes or fails with one of the reader's messages; whatever it left in force
// saves to a file that loads without an error, and saving what that gives reaches a fixed point.
TEST_F(SchemeTest, RandomBytesAfterTheSignatureLoadOrFailAndLeaveASchemeThatSaves) {
  // A fixed seed makes the 3000 rounds the same on every run, so a failing round number can be
  // replayed.
  std::mt19937 random(20240);
  std::set<std::string> checked;
  for (int round = 0; round < 3000; ++round) {
    // Half of the rounds start from a valid header so that records get parsed too.
    std::string bytes = round % 2 ? kHeader : std::string("TPF0");
    const std::size_t extra = random() % 64;
    for (std::size_t i = 0; i < extra; ++i)
      bytes += static_cast<char>(random() % (round % 4 < 2 ? 256 : 16));
    // A fresh scheme without main-window settings, so only what the load applied differs from the
    // defaults.
    TSynIrc syn;
    try {
      syn.LoadSchemeFromFile(FDir.Write("noise.sch", bytes));
    } catch (const std::runtime_error& error) {
      EXPECT_PRED1(IsSchemeError, error.what()) << "round " << round;
    }
    // Most rounds leave a scheme seen before; each is checked once.
    const std::string saved = Saved(syn);
    if (!checked.insert(saved).second) continue;
    // The saved file must load over the main window's settings, since an error thrown there fails
    // the test. A second load and save must then give the same bytes as the first.
    const std::string once = LoadAndSaveAgain(saved);
    ASSERT_EQ(LoadAndSaveAgain(once), once) << "round " << round;
  }
}

TEST_F(SchemeTest, RenamesWhenAWindowBearsTheName) {
  // The checker reports "Syn" and "Syn_1" as taken, so the load renames the scheme to Syn_2. The
  // error message already uses the new name, and the name stays after the failed load.
  FSyn.SetNameInUse([](std::string_view name) { return name == "Syn" || name == "Syn_1"; });
  EXPECT_EQ(LoadError(SchemeFile(Short("Foo") + "\x02\x01")),
            "Error reading Syn_2.Foo: Property does not exist");
  EXPECT_EQ(FSyn.Name(), "Syn_2");
}

TEST_F(SchemeTest, FailedSaveKeepsThePreviousFile) {
  // The file exists with other content before the save; the failed save in the child must leave
  // that content as it was.
  const std::string path = FDir.Write("keep.sch", "previous");
  // In a child with a small file-size limit the scheme cannot be written whole.
  const std::string report = test::RunInChild([&]() -> std::string {
    // Ignoring SIGXFSZ makes a write past the limit return an error instead of ending the child.
    // The 100-byte limit is well below the scheme's 707 bytes.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, 100};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "setrlimit failed";
    try {
      FSyn.SaveSchemeToFile(path);
      return "the save did not fail";
    } catch (const std::runtime_error& error) {
      // Any other error text becomes the report, so the parent shows what went wrong.
      return error.what() == "Cannot create file " + path + ": File too large" ? "" : error.what();
    }
  });
  EXPECT_EQ(report, "");
  EXPECT_EQ(ReadBytes(path), "previous");
}

// Counts HighlighterChanged calls; destruction notices are ignored.
class CountingClient : public TSynHighlighterClient {
 public:
  virtual ~CountingClient() = default;
  void HighlighterChanged(TSynCustomHighlighter*) override { ++FChanges; }
  void HighlighterDestroyed(TSynCustomHighlighter*) override {}
  int FChanges = 0;
};

// The first five calls send no notice. The background is already green and the flag already off,
// and setting word characters, a word list or Left directly sends none. Four real attribute and
// flag changes then give 4. The load raises the count to 5: its background is already blue and
// only the foreground changes.
TEST_F(SchemeTest, OnlyRealChangesOfAttributesAndTheFlagNotify) {
  CountingClient client;
  FSyn.HookClient(&client);
  FSyn.KeyAttri()->SetBackground(clGreen);
  FSyn.SetDetectPreprocessor(false);
  FSyn.SetIdentifierChars("abc");
  FSyn.KeyWords().Assign({"x"});
  FSyn.SetLeft(1);
  EXPECT_EQ(client.FChanges, 0);
  FSyn.KeyAttri()->SetBackground(clBlue);
  FSyn.KeyAttri()->SetForeground(clBlue);
  FSyn.KeyAttri()->SetStyle(fsItalic);
  FSyn.SetDetectPreprocessor(true);
  EXPECT_EQ(client.FChanges, 4);
  EXPECT_EQ(LoadError(SchemeFile(Short("KeyAttri.Background") + Ident("clBlue") +
                                 Short("KeyAttri.Foreground") + Ident("clRed"))),
            "");
  EXPECT_EQ(client.FChanges, 5);
  FSyn.UnhookClient(&client);
}

// Editors keep a copy of the word characters for their word boundaries (F1 takes its word by
// them): a load that changes the set tells them, also when it stops at an error later on.
TEST_F(SchemeTest, ALoadThatChangesTheWordCharactersTellsTheEditors) {
  // Records loaded over the main window's settings, and the notices each load must send.
  struct Row {
    const char* Name;
    std::string Records;
    int Notifications;
  };
  const Row rows[] = {
      {"the same set", Short("IdentifierChars") + Text(DefaultIdentifierChars()), 0},
      {"another set", Short("IdentifierChars") + Text("abc"), 1},
      {"another set, then an error",
       Short("IdentifierChars") + Text("xyz") + Short("Foo") + "\x02\x01", 1},
  };
  // Each row gets its own scheme and client. The third row's error is swallowed, since only the
  // count matters, so the test shows the notice for the changed set is sent although the load
  // stops at Foo.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    TSynIrc syn;
    ApplyMainWindowSettings(syn);
    CountingClient client;
    syn.HookClient(&client);
    try {
      syn.LoadSchemeFromFile(FDir.Write("chars.sch", SchemeFile(row.Records)));
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(client.FChanges, row.Notifications);
    syn.UnhookClient(&client);
  }
}

}  // namespace
}  // namespace zolt
