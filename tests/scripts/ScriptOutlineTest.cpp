// The outline of each kind of script, and which definition holds a line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "scripts/ScriptOutline.h"

namespace zolt {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

std::vector<std::string_view> Views(const std::vector<std::string>& lines) {
  return {lines.begin(), lines.end()};
}

// "LINE-ENDLINE:KIND:NAME" per entry.
std::vector<std::string> Described(const TOutline& outline) {
  std::vector<std::string> described;
  for (int i = 0; i < outline.Size(); ++i) {
    const TOutlineEntry& entry = outline.Entry(i);
    described.push_back(std::to_string(entry.Line) + "-" + std::to_string(entry.EndLine) + ":" +
                        std::string(DefinitionKindName(entry.Kind)) + ":" +
                        std::string(outline.Name(i)));
  }
  return described;
}

const std::vector<std::string> kRemote = {
    "; greetings",                            // 1
    "on 1:JOIN:#lounge:{",                    // 2
    "  msg # Welcome",                        // 3
    "}",                                      // 4
    "on *:START:{ echo -a hi }",              // 5
    "ctcp 1:VERSION:*:ctcpreply $nick zolt",  // 6
    "raw 372:*:halt",                         // 7
    "alias -l greet {",                       // 8
    "  on 1:TEXT:nested:#:{ }",               // 9
    "}",                                      // 10
    "menu channel,query {",                   // 11
    "  Greet:greet",                          // 12
    "}",                                      // 13
    "dialog -l setup {",                      // 14
    "  title \"Setup\"",                      // 15
    "}",                                      // 16
    "#away on",                               // 17
    "on 1:TEXT:$(* $me *):#:echo -a x",       // 18
    "#away end",                              // 19
    "ON @1:text:!rules:#:{",                  // 20
    "}",                                      // 21
    "alias",                                  // 22
    "}",                                      // 23
    "alias after {",                          // 24
    "}",                                      // 25
};

TEST(Outline, RemoteScriptListsBlocksAndGroupsAtDepthZero) {
  EXPECT_THAT(Described(ScriptOutline(TScriptKind::Remote, Views(kRemote))),
              ElementsAre("2-4:on:JOIN #lounge", "5-5:on:START", "6-6:ctcp:ctcp VERSION",
                          "7-7:raw:raw 372", "8-10:alias:alias greet",
                          "11-13:menu:menu channel,query", "14-16:dialog:dialog setup",
                          "17-19:group:#away", "18-18:on:TEXT $(* $me *)", "20-21:on:text !rules",
                          // The surplus "}" on line 23 hides nothing after it.
                          "24-25:alias:alias after"));
}

struct RemoteHeadCase {
  const char* name;
  std::string line;
  std::vector<std::string> outline;
  std::optional<std::string_view> alias;  // AliasDefinedBy's name
};

class RemoteHeads : public testing::TestWithParam<RemoteHeadCase> {};

TEST_P(RemoteHeads, DefineOnlyWithWhatNamesThem) {
  const std::vector<std::string> lines = {GetParam().line};
  EXPECT_THAT(Described(ScriptOutline(TScriptKind::Remote, Views(lines))),
              ElementsAreArray(GetParam().outline));
  const auto head = AliasDefinedBy(TScriptKind::Remote, GetParam().line);
  EXPECT_EQ(head ? std::optional(head->Name) : std::nullopt, GetParam().alias);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteHeads,
    testing::Values(
        // Only "-l" is a switch: another "-word" is the name.
        RemoteHeadCase{"AliasNamedLikeASwitch", "alias -1 {", {"1-1:alias:alias -1"}, "-1"},
        RemoteHeadCase{"LocalAlias", "alias -L greet echo", {"1-1:alias:alias greet"}, "greet"},
        RemoteHeadCase{"AliasWithoutAName", "alias -l {", {}, std::nullopt},
        RemoteHeadCase{
            "DialogNamedLikeASwitch", "dialog -x {", {"1-1:dialog:dialog -x"}, std::nullopt},
        RemoteHeadCase{
            "LocalDialog", "dialog -l setup {", {"1-1:dialog:dialog setup"}, std::nullopt},
        RemoteHeadCase{"DialogWithoutItsBrace", "dialog -l setup", {}, std::nullopt},
        RemoteHeadCase{"MenuWithoutItsBrace", "menu x", {}, std::nullopt},
        RemoteHeadCase{"MenuWithItsBraceGluedOn", "menu x{", {}, std::nullopt},
        RemoteHeadCase{"OnWithoutAColon", "on 1 JOIN #lounge echo -a hi", {}, std::nullopt},
        RemoteHeadCase{
            "CtcpWithoutAColon", "ctcp 1 VERSION ctcpreply $nick zolt", {}, std::nullopt},
        RemoteHeadCase{"RawWithoutAColon", "raw 372 halt", {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Outline, AliasFileListsEveryAliasWithOrWithoutItsSlash) {
  const std::vector<std::string> lines = {"; aliases",
                                          "/uptime /echo -a up",
                                          "sum {",
                                          "  var %total = 0",
                                          "  /nested echo",
                                          "}",
                                          "",
                                          "/caf\xE9 /msg $chan Coffee",
                                          "/ stray",
                                          "SUM again"};
  EXPECT_THAT(
      Described(ScriptOutline(TScriptKind::Alias, Views(lines))),
      ElementsAre("2-2:alias:uptime", "3-6:alias:sum", "8-8:alias:caf\xE9", "10-10:alias:SUM"));
}

TEST(Outline, PopupListsTopLevelItemsUpToTheNextTopLevelLine) {
  const std::vector<std::string> lines = {"Greet",
                                          ".Hello:/msg # hello",
                                          ".Bye:/msg # bye",
                                          "-",
                                          "$iif($me isop #,Op tools,Tools):{",
                                          "  echo -a a:b",
                                          "}",
                                          ".Kick:kick # $1",
                                          "; comment",
                                          "Quit:/quit"};
  EXPECT_THAT(
      Described(ScriptOutline(TScriptKind::Popup, Views(lines))),
      ElementsAre("1-3:item:Greet", "5-9:item:$iif($me isop #,Op tools,Tools)", "10-10:item:Quit"));
}

TEST(Outline, DataFilesDefineNothing) {
  const std::vector<std::string> lines = {"%alias 1", "on 1:x"};
  EXPECT_TRUE(ScriptOutline(TScriptKind::Users, Views(lines)).Empty());
  EXPECT_TRUE(ScriptOutline(TScriptKind::Variables, Views(lines)).Empty());
}

TEST(Outline, EntryAtGivesTheInnermostDefinitionHoldingALine) {
  const TOutline outline = ScriptOutline(TScriptKind::Remote, Views(kRemote));
  auto nameAt = [&](int line) {
    const int index = outline.EntryAt(line);
    return index < 0 ? std::string("-") : std::string(outline.Name(index));
  };
  EXPECT_EQ(nameAt(1), "-");
  EXPECT_EQ(nameAt(3), "JOIN #lounge");
  EXPECT_EQ(nameAt(4), "JOIN #lounge");
  EXPECT_EQ(nameAt(18), "TEXT $(* $me *)");
  EXPECT_EQ(nameAt(19), "#away");
  EXPECT_EQ(nameAt(22), "-");
  EXPECT_EQ(nameAt(99), "-");
}

TEST(Outline, GuessesTheKindOfAPlainScriptFromItsLines) {
  const std::vector<std::string> remote = {"/notice hi", "alias greet {", "}"};
  const std::vector<std::string> popup = {"Tools", ".Op:/op $1", "-"};
  const std::vector<std::string> aliases = {"/greet /msg $1 hi", "away {", "}"};
  // Inside a block a leading dot or a lone "-" is no popup's: only depth 0 decides.
  const std::vector<std::string> aliasesWithTimers = {
      "later {", "  .timer 1 5 echo -a later", "  -", "}", "/soon { .timer 1 1 echo -a soon }"};
  EXPECT_EQ(GuessScriptKind(Views(remote)), TScriptKind::Remote);
  EXPECT_EQ(GuessScriptKind(Views(popup)), TScriptKind::Popup);
  EXPECT_EQ(GuessScriptKind(Views(aliases)), TScriptKind::Alias);
  EXPECT_EQ(GuessScriptKind(Views(aliasesWithTimers)), TScriptKind::Alias);
}

}  // namespace
}  // namespace zolt
