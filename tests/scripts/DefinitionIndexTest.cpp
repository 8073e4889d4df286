// The definition index over the fixture catalogue in tests/data/structure, and what one
// script contributes to it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/IniFile.h"
#include "scripts/DefinitionIndex.h"
#include "scripts/ScriptCatalogue.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

using testing::ElementsAre;

class DefinitionIndexFixture : public testing::Test {
 protected:
  // ScriptsInTreeOrder flattens the catalogue read from the fixture's main ini. The tests below
  // pick scripts from that order by position.
  static std::vector<TScriptNodeInfo> FixtureScripts() {
    const std::string mainIni = test::DataFile("structure/zolt.ini");
    return ScriptsInTreeOrder(ReadScriptCatalogue(TIniFile(mainIni), ScriptDirOf(mainIni)));
  }

  static TDefinitionIndex Built(const std::vector<TScriptNodeInfo>& scripts) {
    // The stop flag stays false, so Build returns an index and the dereference has a value.
    const std::atomic<bool> never{false};
    return *TDefinitionIndex::Build(scripts, never);
  }

  // "FILE:SECTION:LINE:TEXT" with FILE relative to the fixture folder.
  static std::vector<std::string> Described(const std::vector<TDefinitionLocation>& found) {
    // Assumes every script lies under the fixture folder, since substr cuts exactly that many
    // bytes from the front of each path.
    const std::string folder = ScriptDirOf(test::DataFile("structure/zolt.ini"));
    std::vector<std::string> described;
    for (const TDefinitionLocation& location : found) {
      described.push_back(location.Script.ScriptFile.substr(folder.size()) + ":" +
                          location.Script.SectionName + ":" + std::to_string(location.Line) + ":" +
                          location.Text);
    }
    return described;
  }
};

TEST_F(DefinitionIndexFixture, FindsEveryDefinitionInTreeOrderIgnoringCase) {
  const TDefinitionIndex index = Built(FixtureScripts());
  // Three scripts define hello in different cases, and all three are found in tree order, each
  // with its line number and the text of its head line.
  EXPECT_THAT(Described(index.Find("Hello")),
              ElementsAre("scripts/greet.ini:script:5:alias hello {",
                          "scripts/tools.txt:script:2:alias HELLO /notice $1 Hi",
                          "aliases.ini:aliases:4:hello echo -a local hello"));
  EXPECT_THAT(Described(index.Find("shout")),
              ElementsAre("scripts/greet.ini:script:8:alias -l Shout echo -a $upper($1-)"));
  EXPECT_THAT(Described(index.Find("away")), ElementsAre("more.txt:aliases:1:/away {"));
  EXPECT_TRUE(index.Find("nowhere").empty());
  // Popups and data files define no aliases; a comment line defines nothing.
  EXPECT_TRUE(index.Find("Hello:/hello").empty());
  EXPECT_TRUE(index.Find(";").empty());
}

// A local alias of another file cannot be called from the caller's file: it comes after the
// others; the caller's own local alias is one of them.
TEST_F(DefinitionIndexFixture, TheLocalAliasesOfOtherFilesComeLast) {
  const TScriptNodeInfo first{"/c/first.ini", false, "script"};
  const TScriptNodeInfo second{"/c/second.ini", false, "script"};
  const TScriptNodeInfo aliases{"/c/aliases.ini", false, "aliases"};
  // IndexScriptLines indexes the given lines without reading a file, so these three scripts need
  // not exist on disk.
  const auto indexed = [](const TScriptNodeInfo& script, std::string_view line) {
    const std::vector<std::string_view> lines = {line};
    return IndexScriptLines(script, lines);
  };
  const TDefinitionIndex index({indexed(first, "alias -l note echo first"),
                                indexed(second, "alias -l note echo second"),
                                indexed(aliases, "/note echo everywhere")});
  const auto files = [&index](std::string_view caller) {
    std::vector<std::string> found;
    for (const TDefinitionLocation& location : index.FindFrom("NOTE", caller))
      found.push_back(location.Script.ScriptFile + (location.Local ? " local" : ""));
    return found;
  };
  // Calling "NOTE" from second.ini, its own local note leads, then the global one in aliases.ini,
  // and first.ini's local comes last. Called from aliases.ini, the global one leads and both
  // locals trail in the order the index was built.
  EXPECT_THAT(files("/c/second.ini"),
              ElementsAre("/c/second.ini local", "/c/aliases.ini", "/c/first.ini local"));
  EXPECT_THAT(files("/c/aliases.ini"),
              ElementsAre("/c/aliases.ini", "/c/first.ini local", "/c/second.ini local"));
}

TEST_F(DefinitionIndexFixture, CollectsNamesAndProblemsForCompletionAndTheTree) {
  const TDefinitionIndex index = Built(FixtureScripts());
  // Each name appears once even though hello is defined in three scripts, and it is spelled as
  // first found in tree order.
  EXPECT_THAT(index.AliasNames(), ElementsAre("hello", "Shout", "broken", "sum", "away"));
  // "alias -l" is local to its file, which completion needs to know.
  const std::vector<TAliasDefinition>& greet = index.Scripts()[2].Aliases;
  ASSERT_EQ(greet.size(), 2u);
  EXPECT_FALSE(greet[0].Local);
  EXPECT_TRUE(greet[1].Local);
  // Variables that "var" declares are their script's own.
  EXPECT_THAT(index.VariableNames(), ElementsAre("%greeted", "%away.since", "%last.nick"));
  ASSERT_TRUE(index.Scripts()[5].Script.ScriptFile.ends_with("aliases.ini"));
  EXPECT_THAT(index.Scripts()[5].LocalVariables, ElementsAre("%total", "%i"));
  std::vector<std::string> problems;
  for (const TIndexedScript& script : index.Scripts()) {
    // Each problem carries its script line and its message, collected script by script in tree
    // order.
    for (const TScriptProblem& problem : script.Problems)
      problems.push_back(script.Script.SectionName + ":" + std::to_string(problem.Line) + ": " +
                         problem.Message);
  }
  EXPECT_THAT(problems,
              ElementsAre("script:6: unclosed { (opened on line 3)", "mpopup:2: unmatched }"));
}

TEST_F(DefinitionIndexFixture, UpdateReplacesOneScriptAfterASave) {
  test::ScratchDir dir;
  const TScriptNodeInfo aliases{dir.Write("a.txt", "/one echo 1\r\n"), true, "aliases"};
  const TScriptNodeInfo remote{dir.Write("r.ini", "[script]\nn0=alias two echo 2\n"), false,
                               "script"};
  TDefinitionIndex index = Built({aliases, remote});
  EXPECT_EQ(index.Find("one").size(), 1u);

  // Update takes the freshly read script and replaces that script's entry. "one" disappears while
  // r.ini's "two" is still found.
  test::WriteBytes(aliases.ScriptFile, "/uno {\r\n  set %n 1\r\n");
  index.Update(IndexScript(aliases));
  EXPECT_TRUE(index.Find("one").empty());
  ASSERT_EQ(index.Find("UNO").size(), 1u);
  EXPECT_EQ(index.Find("uno")[0].Script, aliases);
  ASSERT_EQ(index.Scripts()[0].Problems.size(), 1u);
  EXPECT_EQ(index.Scripts()[0].Problems[0].Message, "unclosed { (opened on line 1)");
  // VariableNames follows the update too. Only the new file assigns a variable, so %n is the whole
  // list.
  EXPECT_THAT(index.VariableNames(), ElementsAre("%n"));
  EXPECT_EQ(index.Find("two").size(), 1u);
}

TEST_F(DefinitionIndexFixture, BuildGivesUpOnceStopIsSet) {
  // A stop flag that is already set makes Build return no index at all.
  const std::atomic<bool> stop{true};
  EXPECT_FALSE(TDefinitionIndex::Build(FixtureScripts(), stop).has_value());
}

struct VariableCase {
  const char* name;
  std::vector<std::string_view> lines;
  std::vector<std::string> variables;
  // variables are the global names assigned by set, inc and dec; locals are the names var
  // declares.
  std::vector<std::string> locals;
};

class AssignedVariables : public testing::TestWithParam<VariableCase> {};

TEST_P(AssignedVariables, AreCollected) {
  // Each case is indexed as the lines of a remote "script" section in a file named r.ini, which
  // need not exist.
  const TIndexedScript indexed = IndexScriptLines({"r.ini", false, "script"}, GetParam().lines);
  EXPECT_EQ(indexed.Variables, GetParam().variables);
  EXPECT_EQ(indexed.LocalVariables, GetParam().locals);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssignedVariables,
    testing::Values(
        VariableCase{"SetAfterItsSwitches", {"set -u10 %temp 5"}, {"%temp"}, {}},
        VariableCase{"EveryVarItem", {"var %a = 1, %b = $calc(1,2), %c"}, {}, {"%a", "%b", "%c"}},
        VariableCase{"AfterAConditionAndABar",
                     {"if (%x) inc %count | dec %other 2"},
                     {"%count", "%other"},
                     {}},
        VariableCase{"InsideABlockWithSlash", {"{ /set %braced 1 }"}, {"%braced"}, {}},
        VariableCase{"OnceIgnoringCase", {"set %Seen 1 | inc %SEEN"}, {"%Seen"}, {}},
        VariableCase{"OnlyAssigned", {"echo -a %notassigned"}, {}, {}},
        VariableCase{"NotMadeAtRunTime", {"set %seen.$nick $ctime"}, {}, {}},
        VariableCase{"NotOnACommentLine", {"; set %commented 1"}, {}, {}},
        // What set, inc and dec do to a name that var declared in the same definition is local.
        VariableCase{"LocalForTheRestOfItsDefinition",
                     {"alias count {", "  var %i = 1", "  while (%i < 3) inc %i", "}"},
                     {},
                     {"%i"}},
        VariableCase{"GlobalInAnotherDefinition",
                     {"alias a { var %n = 1 | inc %n }", "alias b {", "  inc %N", "}"},
                     {"%N"},
                     {"%n"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct CallCase {
  const char* name;
  // offset is a 0-based byte offset; the word under it, or ending right at it, is the one
  // examined.
  std::string line;
  std::size_t offset;
  std::string_view alias;
};

class AliasCall : public testing::TestWithParam<CallCase> {};

TEST_P(AliasCall, IsTheWordAtTheCaret) {
  // AliasCallAt gives the alias name without its / or $, or an empty view when that place is not a
  // call.
  EXPECT_EQ(AliasCallAt(GetParam().line, GetParam().offset), GetParam().alias);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AliasCall,
    testing::Values(CallCase{"SlashCommand", "/sum 1 2", 2, "sum"},
                    CallCase{"CaretAfterTheWord", "/sum", 4, "sum"},
                    CallCase{"Identifier", "echo $sum(1,2)", 7, "sum"},
                    CallCase{"BareCommandAtTheLineStart", "  greet $nick", 3, "greet"},
                    CallCase{"BareCommandAfterABrace", "if (x) { greet } | shout", 10, "greet"},
                    CallCase{"BareCommandAfterABar", "if (x) { greet } | shout", 21, "shout"},
                    CallCase{"SlashAfterABlank", "if (x) /greet", 9, "greet"},
                    CallCase{"WordInText", "echo greet", 6, ""},
                    CallCase{"PathIsNoCall", "load dir/file", 10, ""},
                    CallCase{"CommentLine", "; /sum", 3, ""}, CallCase{"Blank", "a  b", 2, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zolt
