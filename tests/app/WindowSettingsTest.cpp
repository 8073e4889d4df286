// The settings the window keeps between runs, without a window: their file written and read
// back, files that cannot be read, and where a window goes on a screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "app/WindowSettings.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

using test::ScratchDir;
using testing::HasSubstr;

// Every byte value from 0 to 255 in order, including NUL and bytes that are not valid UTF-8.
std::string EveryByte() {
  std::string bytes;
  for (int byte = 0; byte < 256; ++byte)
    bytes.push_back(static_cast<char>(byte));
  return bytes;
}

// Every field is set away from its default, so equality after reading proves each one went through
// the file.
TWindowSettings EverythingSet() {
  TWindowSettings settings;
  settings.Geometry = QRect(40, 30, 1100, 750);
  settings.Maximised = true;
  settings.SplitterSizes = {220, 880};
  settings.ResultsGeometry = QRect(300, 600, 700, 150);
  // Strings hold characters the file format treats specially: percent signs, quotes, semicolons,
  // brackets, backslashes, CR LF and a byte above 127.
  settings.GrepTerms = {"%count", "^on [0-9]*:", EveryByte()};
  settings.SearchFor = "caf\xE9";
  settings.SearchForHistory = "caf\xE9\r\nmsg";
  settings.ReplaceWith = "=\"quoted\" ; not a comment";
  settings.ReplaceWithHistory = "a\r\n[b]\r\n\\c";
  TTabMemory plain;
  // substr(32) drops the bytes 0 to 31 and keeps 32 to 255 in the file name.
  plain.ScriptFile = "/home/me/zolt/" + EveryByte().substr(32) + ".txt";
  plain.SectionName = "aliases";
  plain.IsPlainText = true;
  plain.CaretChar = 7;
  plain.CaretLine = 4012;
  plain.TopLine = 3990;
  plain.LeftColumn = 12;
  plain.Bookmarks = {{0, 1, 5}, {9, 3, 4012}};
  plain.FoldedLines = {2, 40, 4013};
  TTabMemory ini;
  ini.ScriptFile = "/home/me/zolt/aliases.ini";
  ini.SectionName = "aliases";
  // The last value of each catalogue is its current tab: 1 selects the second tab, and -1 goes
  // with a catalogue that has no tabs.
  settings.Catalogues = {
      {"/home/me/zolt/zolt.ini", {"ZOLT SCRIPTS", "ZOLT SCRIPTS/Alias"}, {plain, ini}, 1},
      {"/srv/other/zolt.ini", {}, {}, -1}};
  return settings;
}

TEST(WindowSettingsTest, WhatIsWrittenIsReadBackByteForByte) {
  ScratchDir dir;
  const std::string path = dir.Path("config/zoltscript/zoltscript.ini");  // folders made too
  const TWindowSettings settings = EverythingSet();
  WriteWindowSettings(path, settings);
  const TSettingsRead read = ReadWindowSettings(path);
  EXPECT_EQ(read.Error, "");
  EXPECT_EQ(read.Settings, settings);
  // The main INI file of the first catalogue is the one last used.
  EXPECT_EQ(read.Settings.LastMainIniFile(), "/home/me/zolt/zolt.ini");
  // Nothing beside it.
  const auto entries = std::filesystem::directory_iterator(dir.Path("config/zoltscript"));
  // A single entry shows the write left no temporary or second file beside the settings file.
  EXPECT_EQ(std::distance(std::filesystem::begin(entries), std::filesystem::end(entries)), 1);

  // Written again over itself, with less in it: nothing of the old file stays.
  WriteWindowSettings(path, TWindowSettings());
  EXPECT_EQ(ReadWindowSettings(path).Settings, TWindowSettings());
}

TEST(WindowSettingsTest, AFirstStartHasDefaultsAndNoError) {
  ScratchDir dir;
  // A missing file is a first start, not damage, so Error stays empty.
  const TSettingsRead read = ReadWindowSettings(dir.Path("none/zoltscript.ini"));
  EXPECT_EQ(read.Error, "");
  EXPECT_EQ(read.Settings, TWindowSettings());
  EXPECT_EQ(read.Settings.LastMainIniFile(), "");
}

// Each is reported, read as the defaults, and gone once the defaults are written over it.
TEST(WindowSettingsTest, AFileThatCannotBeReadIsReportedAndReplaced) {
  const struct {
    const char* name;
    std::string bytes;
  } kCases[] = {
      {"binary garbage", std::string("\x00\xFF\x7F\x01[\x00=\xFE", 8) + EveryByte()},
      {"cut short before its version", "[Window]\nMaximised=true\n"},
      {"of another version", "[General]\nVersion=7\n[Window]\nMaximised=true\n"},
      {"empty", ""},
  };
  for (const auto& broken : kCases) {
    // Labels any failure inside the loop with the case name.
    SCOPED_TRACE(broken.name);
    // A fresh folder for each case, so one case's rewrite cannot hide another's damage.
    ScratchDir dir;
    const std::string path = dir.Write("zoltscript.ini", broken.bytes);
    const TSettingsRead read = ReadWindowSettings(path);
    EXPECT_EQ(read.Error, "Cannot read the settings file " + path +
                              ": it is damaged. The window starts with new settings.");
    EXPECT_EQ(read.Settings, TWindowSettings());
    // Writing the defaults over the damaged file makes the next read succeed with no error.
    WriteWindowSettings(path, read.Settings);
    EXPECT_EQ(ReadWindowSettings(path).Error, "");
  }
}

TEST(WindowSettingsTest, AFolderInThePlaceOfTheFileIsReportedWithTheReason) {
  ScratchDir dir;
  const std::string path = dir.Path("zoltscript.ini");
  std::filesystem::create_directory(path);
  const TSettingsRead read = ReadWindowSettings(path);
  // Only the fixed parts are checked; the reason after the colon comes from the failed read.
  EXPECT_THAT(read.Error, HasSubstr("Cannot read the settings file " + path + ": "));
  EXPECT_THAT(read.Error, HasSubstr("The window starts with new settings."));
  EXPECT_EQ(read.Settings, TWindowSettings());
}

TEST(WindowSettingsTest, AWriteThatCannotHappenThrowsTheReasonAndLeavesNothing) {
  ScratchDir dir;
  // A file named config stands where the folder must be made, so the write cannot create it.
  dir.Write("config", "a file where the folder should be");
  const std::string path = dir.Path("config/zoltscript/zoltscript.ini");
  try {
    WriteWindowSettings(path, EverythingSet());
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + path + ": Not a directory");
  }
  // The blocking file keeps its bytes: the failed write changed nothing.
  EXPECT_EQ(test::ReadBytes(dir.Path("config")), "a file where the folder should be");
}

TEST(WindowSettingsTest, ValuesOfTheWrongKindFallBackOneByOne) {
  ScratchDir dir;
  const std::string path = dir.Write("zoltscript.ini",
                                     "[General]\nVersion=1\n"
                                     "[Window]\nGeometry=nonsense\nSplitter=200, wide\n"
                                     "[History]\nGrepTerms\\size=1\nGrepTerms\\1\\Term=kept\n"
                                     "[Catalogues]\nsize=2\n"
                                     "1\\MainIni=/z/zolt.ini\n1\\CurrentTab=5\n"
                                     "1\\Tabs\\size=1\n1\\Tabs\\1\\File=/z/a.ini\n"
                                     "1\\Tabs\\1\\Section=aliases\n1\\Tabs\\1\\CaretLine=many\n"
                                     "1\\Tabs\\1\\CaretChar=3\n"
                                     "1\\Tabs\\1\\Bookmarks\\size=2\n"
                                     "1\\Tabs\\1\\Bookmarks\\1\\Number=12\n"
                                     "1\\Tabs\\1\\Bookmarks\\2\\Number=4\n"
                                     "1\\Tabs\\1\\Bookmarks\\2\\Line=9\n"
                                     "2\\CurrentTab=0\n");
  const TSettingsRead read = ReadWindowSettings(path);
  EXPECT_EQ(read.Error, "");
  // A geometry that does not parse reads as unset instead of failing the whole file.
  EXPECT_EQ(read.Settings.Geometry, std::nullopt);
  // The list keeps the number it can read, 200, and drops "wide".
  EXPECT_EQ(read.Settings.SplitterSizes, std::vector<int>{200});
  EXPECT_EQ(read.Settings.GrepTerms, std::vector<std::string>{"kept"});
  ASSERT_EQ(read.Settings.Catalogues.size(), 1u);  // the second names no main INI file
  const TCatalogueMemory& catalogue = read.Settings.Catalogues[0];
  EXPECT_EQ(catalogue.CurrentTab, 0);  // past the last tab: the last
  ASSERT_EQ(catalogue.Tabs.size(), 1u);
  // CaretLine "many" falls back to 1 while CaretChar 3 in the same tab is kept.
  EXPECT_EQ(catalogue.Tabs[0].CaretLine, 1);
  EXPECT_EQ(catalogue.Tabs[0].CaretChar, 3);
  EXPECT_EQ(catalogue.Tabs[0].Bookmarks, (std::vector<TBookmarkMemory>{{4, 1, 9}}));
}

TEST(WindowSettingsTest, RememberingACatalogueMovesItFirstAndKeepsTheLatestTen) {
  TWindowSettings settings;
  // Twelve catalogues go in; the limit keeps c2 to c11, with c11, the latest, first.
  for (int i = 0; i < 12; ++i)
    settings.Remember({"/c" + std::to_string(i) + "/zolt.ini", {}, {}, -1});
  ASSERT_EQ(settings.Catalogues.size(), TWindowSettings::kCatalogues);
  EXPECT_EQ(settings.LastMainIniFile(), "/c11/zolt.ini");
  EXPECT_EQ(settings.CatalogueOf("/c1/zolt.ini"), nullptr);

  // c5 is already remembered, so its entry is replaced and moved first rather than added twice,
  // and the count stays at the limit.
  settings.Remember({"/c5/zolt.ini", {"ZOLT SCRIPTS"}, {}, -1});
  EXPECT_EQ(settings.Catalogues.size(), TWindowSettings::kCatalogues);
  EXPECT_EQ(settings.LastMainIniFile(), "/c5/zolt.ini");
  ASSERT_NE(settings.CatalogueOf("/c5/zolt.ini"), nullptr);
  EXPECT_EQ(settings.CatalogueOf("/c5/zolt.ini")->OpenFolders,
            std::vector<QString>{"ZOLT SCRIPTS"});
}

TEST(WindowSettingsTest, TheFileIsInTheConfigFolder) {
  // Both variables are saved and set back at the end so other tests see the real environment.
  const QByteArray config = qgetenv("XDG_CONFIG_HOME");
  const QByteArray home = qgetenv("HOME");
  qputenv("HOME", "/home/me");
  qputenv("XDG_CONFIG_HOME", "/tmp/conf");
  EXPECT_EQ(DefaultSettingsFile(), "/tmp/conf/zoltscript/zoltscript.ini");
  qputenv("XDG_CONFIG_HOME", "relative/conf");  // not a base folder: ignored
  EXPECT_EQ(DefaultSettingsFile(), "/home/me/.config/zoltscript/zoltscript.ini");
  qunsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(DefaultSettingsFile(), "/home/me/.config/zoltscript/zoltscript.ini");
  qputenv("HOME", home);
  // isNull tells an unset variable from one set to an empty value, so an unset one is unset again.
  if (config.isNull()) {
    qunsetenv("XDG_CONFIG_HOME");
  } else {
    qputenv("XDG_CONFIG_HOME", config);
  }
}

TEST(WindowSettingsTest, AFirstStartFitsTheWorkArea) {
  const struct {
    QRect workArea;
    QRect expected;
  } kCases[] = {
      {{0, 0, 1920, 1040}, {192, 104, 1536, 832}},  // four fifths of a large screen
      {{0, 24, 1280, 776}, {128, 62, 1024, 700}},   // at least 700 high
      {{100, 0, 1024, 700}, {112, 0, 1000, 700}},   // as much as a small screen allows
      {{0, 0, 800, 570}, {0, 0, 800, 570}},         // the whole of a smaller one
      {{0, 0, 500, 300}, {-50, -50, 600, 400}},     // never below the smallest size
  };
  // The cases fit four fifths of the work area, raised to at least 1000 by 700, cut to the work
  // area, raised to at least 600 by 400, and centred: a 1280 by 776 area at y 24 gives 1024 by 700
  // at x (1280 - 1024) / 2 = 128, y 24 + (776 - 700) / 2 = 62.
  for (const auto& screen : kCases) {
    EXPECT_EQ(FirstStartGeometry(screen.workArea), screen.expected)
        << screen.workArea.width() << "x" << screen.workArea.height();
  }
}

TEST(WindowSettingsTest, ARememberedPlaceIsBroughtBackIntoTheWorkArea) {
  const QRect workArea(0, 0, 1280, 800);
  const struct {
    const char* name;
    QRect saved;
    QRect expected;
  } kCases[] = {
      {"inside", {100, 50, 900, 600}, {100, 50, 900, 600}},
      {"off to the right", {1900, 50, 900, 600}, {380, 50, 900, 600}},
      {"above and left", {-500, -300, 900, 600}, {0, 0, 900, 600}},
      {"larger than the screen", {10, 10, 2000, 1500}, {0, 0, 1280, 800}},
      {"below the smallest size", {10, 10, 300, 200}, {10, 10, 600, 400}},
  };
  // A window off the right edge moves left to 1280 - 900 = 380; one larger than the screen is cut
  // to it; one below 600 by 400 grows to that size, keeping its corner.
  for (const auto& place : kCases)
    EXPECT_EQ(FitToWorkArea(place.saved, workArea), place.expected) << place.name;
  // A third argument gives a different smallest size, here 200 by 60, which the 100 by 40 window
  // grows to.
  EXPECT_EQ(FitToWorkArea({10, 10, 100, 40}, workArea, {200, 60}), QRect(10, 10, 200, 60));
}

}  // namespace
}  // namespace zolt
