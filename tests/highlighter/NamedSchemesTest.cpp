// The named schemes: the contrast computation, every element of Light and Dark readable on its
// background, Classic as the main window's settings, the word lists taken from the help file's
// words, and what a scheme leaves alone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "highlighter/NamedSchemes.h"
#include "highlighter/SynIrc.h"
#include "highlighter/SynIrcScheme.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

TEST(ContrastRatioTest, FollowsTheRelativeLuminanceFormula) {
  struct Row {
    const char* Name;
    TColor First;
    TColor Second;
    double Ratio;
  };
  const Row rows[] = {
      {"black on white", clBlack, clWhite, 21.0},
      {"either order", clWhite, clBlack, 21.0},
      {"a colour on itself", RGBColor(12, 200, 99), RGBColor(12, 200, 99), 1.0},
      {"Classic strings: olive on teal", RGBColor(128, 128, 64), RGBColor(64, 128, 128), 1.1001},
      {"Classic IRC commands: yellow on red", clYellow, clRed, 3.7235},
      {"mid grey on white", clGray, clWhite, 3.9494},
      {"the linear part of the curve", RGBColor(10, 10, 10), clBlack, 1.0607},
      {"green weighs most", clLime, clBlack, 15.304},
      {"blue weighs least", clBlue, clBlack, 2.4440},
      {"a system colour in the classic palette", clWindow, clBlack, 21.0},
  };
  for (const Row& row : rows)
    EXPECT_NEAR(ContrastRatio(row.First, row.Second), row.Ratio, 0.0005) << row.Name;
  EXPECT_THROW(ContrastRatio(clNone, clWhite), std::runtime_error);
}

class NamedSchemeTest : public testing::Test {
 protected:
  NamedSchemeTest() { ApplyMainWindowSettings(FSyn); }

  static std::string MainWindowListing() {
    TSynIrc syn;
    ApplyMainWindowSettings(syn);
    return DescribeScheme(syn);
  }

  TSynIrc FSyn;
};

TEST_F(NamedSchemeTest, TheDropDownOffersClassicLightAndDark) {
  EXPECT_THAT(NamedSchemeNames(), ElementsAre("Classic", "Light", "Dark"));
}

// Every attribute has colours of its own, so the desktop's palette cannot spoil them, and each
// reads at 4.5 to 1 at least; the preprocessor, which the dialog does not offer, included.
TEST_F(NamedSchemeTest, EveryElementOfLightAndDarkReadsAtFourAndAHalfToOne) {
  for (const char* scheme : {"Light", "Dark"}) {
    SCOPED_TRACE(scheme);
    ApplyNamedScheme(FSyn, scheme, {});
    ASSERT_EQ(FSyn.Attributes().size(), 11u);
    for (const TSynHighlighterAttributes* attribute : FSyn.Attributes()) {
      SCOPED_TRACE(attribute->Name());
      ASSERT_NE(attribute->Foreground(), clNone);
      ASSERT_NE(attribute->Background(), clNone);
      EXPECT_GE(ContrastRatio(attribute->Foreground(), attribute->Background()), 4.5);
    }
    // One page colour: text between the tokens and past the line's end matches them.
    for (const TSynHighlighterAttributes* attribute : FSyn.Attributes())
      EXPECT_EQ(attribute->Background(), FSyn.SpaceAttri()->Background()) << attribute->Name();
  }
  // Which the Classic scheme does not claim to do.
  EXPECT_LT(ContrastRatio(RGBColor(128, 128, 64), RGBColor(64, 128, 128)), 4.5);
}

TEST_F(NamedSchemeTest, LightIsLightAndDarkIsDark) {
  ApplyNamedScheme(FSyn, "Light", {});
  EXPECT_GT(ContrastRatio(FSyn.SpaceAttri()->Background(), clBlack), 15.0);
  ApplyNamedScheme(FSyn, "Dark", {});
  EXPECT_GT(ContrastRatio(FSyn.SpaceAttri()->Background(), clWhite), 15.0);
}

// Classic brings back every colour, style and word of the main window's settings, over any
// scheme; saved, it is the main window's file byte for byte.
TEST_F(NamedSchemeTest, ClassicIsTheMainWindowSettings) {
  const test::ScratchDir dir;
  for (const char* before : {"Light", "Dark", "Classic"}) {
    SCOPED_TRACE(before);
    ApplyNamedScheme(FSyn, before, std::vector<std::string>{"/join", "if"});
    ApplyNamedScheme(FSyn, "Classic", std::vector<std::string>{"/join", "if"});
    EXPECT_EQ(DescribeScheme(FSyn), MainWindowListing());
    FSyn.SaveSchemeToFile(dir.Path("classic.sch"));
    EXPECT_EQ(test::ReadBytes(dir.Path("classic.sch")),
              test::ReadBytes(test::DataFile("highlighter/default.sch")));
  }
}

// The help words as completion offers them: commands with "/" and the bare words the help
// shows as syntax, identifiers and variables.
TEST_F(NamedSchemeTest, LightAndDarkListTheHelpFilesCommands) {
  const std::vector<std::string> helpWords = {
      "/msg", "msg",   "/join", "/Set",  "set",    "unset",           "if",
      "else", "while", "$chan", "$calc", "%count", "/nickserv_setup", "on"};
  for (const char* scheme : {"Light", "Dark"}) {
    SCOPED_TRACE(scheme);
    ApplyNamedScheme(FSyn, scheme, helpWords);
    // "set" is a command as "/Set" shows, letter case aside; "unset" has no "/" form here.
    EXPECT_THAT(FSyn.IRCCommands().Words(),
                ElementsAre("/join", "/msg", "/nickserv_setup", "/Set", "msg", "set"));
    EXPECT_THAT(FSyn.KeyWords().Words(), ElementsAre("else", "if", "on", "unset", "while"));
  }
  ApplyNamedScheme(FSyn, "Light", {});
  EXPECT_TRUE(FSyn.IRCCommands().Words().empty());
  EXPECT_TRUE(FSyn.KeyWords().Words().empty());
}

// The words a scheme lists are the ones the scanner then paints as commands and reserved words.
TEST_F(NamedSchemeTest, TheScannerPaintsTheListedWords) {
  ApplyNamedScheme(FSyn, "Dark", std::vector<std::string>{"/msg", "msg", "if"});
  std::vector<int> kinds;
  for (FSyn.BeginLine("if /msg msg /MSG $chan", 0); !FSyn.AtLineEnd(); FSyn.NextToken()) {
    if (FSyn.TokenKind() != skSpace) kinds.push_back(FSyn.TokenKind());
  }
  EXPECT_THAT(kinds,
              ElementsAreArray({skKey, skIRCCommand, skIRCCommand, skIRCCommand, skDollarIdent}));
}

// A scheme is colours, styles and words: the flag, the word characters, the name and the
// positions stay as they were, and every editor repaints at once.
TEST_F(NamedSchemeTest, ASchemeLeavesTheOtherSettingsAndRepaintsTheEditors) {
  class CountingClient : public TSynHighlighterClient {
   public:
    virtual ~CountingClient() = default;
    void HighlighterChanged(TSynCustomHighlighter*) override { ++Changes; }
    void HighlighterDestroyed(TSynCustomHighlighter*) override {}
    int Changes = 0;
  } client;
  FSyn.SetDetectPreprocessor(true);
  FSyn.SetIdentifierChars("abc");
  FSyn.SetName("Mine");
  FSyn.SetLeft(7);
  FSyn.SetTop(9);
  FSyn.HookClient(&client);
  for (const char* scheme : {"Dark", "Classic", "Light"}) {
    SCOPED_TRACE(scheme);
    client.Changes = 0;
    ApplyNamedScheme(FSyn, scheme, std::vector<std::string>{"/msg"});
    EXPECT_GE(client.Changes, 1);
    EXPECT_TRUE(FSyn.DetectPreprocessor());
    EXPECT_EQ(FSyn.IdentifierChars(), "abc");
    EXPECT_EQ(FSyn.Name(), "Mine");
    EXPECT_EQ(FSyn.Left(), 7);
    EXPECT_EQ(FSyn.Top(), 9);
  }
  // Only the word lists differ between these two, and that repaints too.
  ApplyNamedScheme(FSyn, "Light", std::vector<std::string>{"/msg"});
  client.Changes = 0;
  ApplyNamedScheme(FSyn, "Light", std::vector<std::string>{"/join"});
  EXPECT_GE(client.Changes, 1);
  FSyn.UnhookClient(&client);
}

TEST_F(NamedSchemeTest, AnUnknownNameIsAnErrorThatChangesNothing) {
  const std::string before = DescribeScheme(FSyn);
  for (const char* name : {"Sepia", "light", ""}) {
    try {
      ApplyNamedScheme(FSyn, name, {});
      ADD_FAILURE() << name;
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(),
                "Unknown scheme " + std::string(name) + " (known: Classic, Light, Dark)");
    }
  }
  EXPECT_EQ(DescribeScheme(FSyn), before);
}

}  // namespace
}  // namespace zolt
