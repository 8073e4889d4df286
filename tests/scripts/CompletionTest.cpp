// The completion list without a display: which words a typed prefix gets, in which order and
// kind, from a small help file, the highlighter's lists, the fixture catalogue in
// tests/data/structure and the lines of an edited script.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/HelpFile.h"
#include "platform/IniFile.h"
#include "scripts/Completion.h"
#include "scripts/DefinitionIndex.h"
#include "scripts/ScriptCatalogue.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// Each "@topic" line lists a topic's names, the next line is its title, and indented lines are its
// examples. Which names become words depends on those examples, as the first test's comment
// explains.
constexpr std::string_view kHelp =
    "@topic /msg msg\n/msg – send a message\n  /msg nick text\n"
    "@topic $chan chan\n$chan – the channel\n  $chan\n"
    "@topic if else\nif – a condition\n  if (x) { y }\n  else { z }\n"
    "@topic keys keyboard Ctrl+F\nKeys of the editor\n  Ctrl+F   find\n"
    "@topic set /set\nset – store a value\n  set %name value\n"
    "@topic caf\xC3\xA9 \xE2\x98\x85\nUnicode words\n  caf\xC3\xA9\n  \xE2\x98\x85\n";

// These highlighter lists need no help topic. A listed word without one gets an empty title, and
// "/MSG" takes the title of the /msg topic despite its different case.
const std::vector<std::string> kKeyWords = {"PING", "Ctrl+X"};
const std::vector<std::string> kIrcCommands = {"/MSG", "/Mode"};

// "WORD KIND" per match, so that a row shows the whole list at a glance.
std::vector<std::string> Shown(const TCompletionList& list) {
  std::vector<std::string> shown;
  // MatchCount and Match(i) give the current matches, after any Filter, in list order.
  for (std::size_t i = 0; i < list.MatchCount(); ++i)
    shown.push_back(list.Match(i).Word + " " + std::string(CompletionKindName(list.Match(i).Kind)));
  return shown;
}

class CompletionSources : public testing::Test {
 protected:
  // The stop flag is never set, so Build yields an index and the dereference has a value.
  static TDefinitionIndex FixtureIndex() {
    const std::string mainIni = test::DataFile("structure/zolt.ini");
    const std::atomic<bool> never{false};
    return *TDefinitionIndex::Build(
        ScriptsInTreeOrder(ReadScriptCatalogue(TIniFile(mainIni), ScriptDirOf(mainIni))), never);
  }

  // The pointers refer to the fixture's own members, so a list built from these sources must not
  // outlive the fixture.
  TCompletionSources Sources() const {
    TCompletionSources sources;
    sources.BuiltIn = FBuiltIn;
    sources.Index = &FIndex;
    sources.EditedScript = &FEdited;
    sources.ScriptLines = FLines;
    return sources;
  }

  const HelpFile FHelp = HelpFile::Parse(kHelp);
  // Must stay declared after FHelp, because members are initialised in declaration order and this
  // one reads FHelp.
  const std::vector<TCompletionWord> FBuiltIn =
      BuiltInCompletionWords(FHelp, kKeyWords, kIrcCommands);
  const TDefinitionIndex FIndex = FixtureIndex();
  // Another script than greet.ini, whose "alias -l Shout" is therefore not offered.
  const TScriptNodeInfo FEdited{test::DataFile("structure/aliases.ini"), false, "aliases"};
  // These lines are the source of every "word of this script" row below, such as mine, %mood and
  // Hellos.
  const std::vector<std::string> FLines = {
      "alias mine {",
      "  set %mood happy | echo -a $chan $mood.",
      "  msg $chan Hello, $1 and dir/file | Hellos $$mood",
  };
};

TEST_F(CompletionSources, BuiltInWordsAreTheHelpFilesScriptWordsAndTheHighlightersLists) {
  // Words keep the help file's topic order, with each topic's names in the order its @topic line
  // gives them. The key words follow, then the command list.
  std::vector<std::string> words;
  for (const TCompletionWord& word : FBuiltIn)
    words.push_back(word.Word + " " + std::string(CompletionKindName(word.Kind)) + " " +
                    word.Title);
  // Not "Ctrl+F" nor "★" (no script word), not "chan" beside "$chan" nor "keys" (no indented
  // line of their topic starts with them).
  EXPECT_THAT(words,
              ElementsAre("/msg command /msg – send a message", "msg command /msg – send a message",
                          "$chan identifier $chan – the channel", "if command if – a condition",
                          "else command if – a condition", "set command set – store a value",
                          "/set command set – store a value", "caf\xE9 command Unicode words",
                          "PING command ", "/MSG command /msg – send a message", "/Mode command "));
}

struct PrefixCase {
  const char* name;
  std::string typed;
  std::vector<std::string> shown;
};

class CompletionPrefixes : public CompletionSources,
                           public testing::WithParamInterface<PrefixCase> {};

TEST_P(CompletionPrefixes, OfferTheWordsOfTheirForm) {
  const TCompletionList list(Sources(), GetParam().typed);
  EXPECT_THAT(Shown(list), ElementsAreArray(GetParam().shown));
}

// Words that start with the typed text come first and words that only contain it follow, each
// group ordered ignoring letter case: for "e", echo and else lead, then broken through set. A
// sigil in the typed text asks for that form, so "/m" offers the alias sum as "/sum" and "$h"
// offers hello as "$hello".
INSTANTIATE_TEST_SUITE_P(
    Cases, CompletionPrefixes,
    testing::Values(
        PrefixCase{"SlashGetsCommandsAndAliasesWithSlash",
                   "/m",
                   {"/Mode command", "/msg command", "/sum alias"}},
        PrefixCase{"DollarGetsIdentifiersAliasesAsIdentifiersAndTheScriptsOwn",
                   "$h",
                   {"$hello alias", "$chan identifier"}},
        PrefixCase{"PercentGetsTheCataloguesAndTheScriptsVariables",
                   "%",
                   {"%away.since variable", "%greeted variable", "%i variable",
                    "%last.nick variable", "%mood word of this script", "%total variable"}},
        PrefixCase{"BareWordGetsCommandsAliasesAndWordsWithoutSigil",
                   "he",
                   {"hello alias", "Hellos word of this script"}},
        PrefixCase{"StartingWordsComeBeforeContainingOnes",
                   "e",
                   {"echo word of this script", "else command", "broken alias",
                    "file word of this script", "hello alias", "Hellos word of this script",
                    "mine word of this script", "Mode command", "set command"}},
        PrefixCase{"LetterCaseIgnoredAndKeptAsWritten", "/MS", {"/msg command"}},
        PrefixCase{"NothingContinuesTheTypedWord", "/zz", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompletionSources, LocalAliasesOnlyInTheirOwnFileAndAllWithoutAnEditedScript) {
  TCompletionSources sources = Sources();
  // The edited script is aliases.ini and Shout is declared local in greet.ini, so "/sh" finds
  // nothing. Editing greet.ini, or editing no script at all, offers it.
  EXPECT_THAT(Shown(TCompletionList(sources, "/sh")), ElementsAre());
  const TScriptNodeInfo greet{test::DataFile("structure/scripts/greet.ini"), false, "script"};
  sources.EditedScript = &greet;
  EXPECT_THAT(Shown(TCompletionList(sources, "/sh")), ElementsAre("/Shout alias"));
  sources.EditedScript = nullptr;
  EXPECT_THAT(Shown(TCompletionList(sources, "/sh")), ElementsAre("/Shout alias"));
}

TEST_F(CompletionSources, VarLocalsOnlyInTheirOwnFileAndAllWithoutAnEditedScript) {
  TCompletionSources sources = Sources();
  // Empty ScriptLines keep %mood, a word of the edited text, out of the rows, which leaves only
  // the index's variables.
  sources.ScriptLines = {};
  // aliases.ini declares %total and %i with "var".
  const std::vector<std::string> all = {"%away.since variable", "%greeted variable", "%i variable",
                                        "%last.nick variable", "%total variable"};
  EXPECT_THAT(Shown(TCompletionList(sources, "%")), ElementsAreArray(all));
  const TScriptNodeInfo greet{test::DataFile("structure/scripts/greet.ini"), false, "script"};
  // While greet.ini is edited, the var locals %i and %total of aliases.ini drop out.
  sources.EditedScript = &greet;
  EXPECT_THAT(Shown(TCompletionList(sources, "%")),
              ElementsAre("%away.since variable", "%greeted variable", "%last.nick variable"));
  sources.EditedScript = nullptr;
  EXPECT_THAT(Shown(TCompletionList(sources, "%")), ElementsAreArray(all));
}

TEST_F(CompletionSources, TheWordBeingTypedIsNoWordOfTheScript) {
  TCompletionSources sources = Sources();
  EXPECT_THAT(Shown(TCompletionList(sources, "min")), ElementsAre("mine word of this script"));
  // "mine" on the first line is where the caret is.
  sources.TypedLine = 0;
  // "mine" starts at byte 6 of "alias mine {". With the typed word placed there, the script's only
  // word starting with "min" is the one being typed, and it is left out.
  sources.TypedStart = 6;
  EXPECT_THAT(Shown(TCompletionList(sources, "min")), ElementsAre());
}

TEST_F(CompletionSources, FilterFollowsTheTypedWordWhileItKeepsItsForm) {
  TCompletionList list(Sources(), "$");
  const std::size_t all = list.MatchCount();
  EXPECT_THAT(Shown(list), ElementsAre("$away alias", "$broken alias", "$chan identifier",
                                       "$hello alias", "$mood word of this script", "$sum alias"));
  ASSERT_TRUE(list.Filter("$ch"));
  EXPECT_THAT(Shown(list), ElementsAre("$chan identifier"));
  // Widening back to "$" restores the full count, so Filter does not just narrow the previous
  // result.
  ASSERT_TRUE(list.Filter("$"));
  EXPECT_EQ(list.MatchCount(), all);
  // "ch" drops the $ and so changes form. Filter answers false and leaves no matches.
  EXPECT_FALSE(list.Filter("ch"));
  EXPECT_EQ(list.MatchCount(), 0u);
}

TEST_F(CompletionSources, WithoutACatalogueOnlyTheBuiltInWords) {
  TCompletionSources sources;
  sources.BuiltIn = FBuiltIn;
  // With no index, no edited script and no lines, an empty prefix lists only the bare built-in
  // words, ordered ignoring case. The slashed and $ forms are absent because the empty text has no
  // sigil.
  EXPECT_THAT(Shown(TCompletionList(sources, "")),
              ElementsAre("caf\xE9 command", "else command", "if command", "Mode command",
                          "msg command", "PING command", "set command"));
}

// The script's own words of a UTF-8 script: letters of any alphabet make them, its symbols and
// box drawing end them.
TEST(CompletionOfUtf8, ScriptWordsAreWholeCharacters) {
  const std::vector<std::string> lines = {
      "echo gr\xC3\xBC\xC3\x9F\x65\xE2\x94\x82ok \xC2\xA9nick",
      "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 gr\xC3\xBCn"};
  TCompletionSources sources;
  // With ScriptEncoding set to UTF-8, multi-byte letters stay inside a word, while the symbol and
  // box-drawing sequences split it. That is why "nick" after the symbol is a word of its own.
  sources.ScriptLines = lines;
  sources.ScriptEncoding = TTextEncoding::Utf8;
  EXPECT_THAT(
      Shown(TCompletionList(sources, "gr")),
      ElementsAre("gr\xC3\xBCn word of this script", "gr\xC3\xBC\xC3\x9F\x65 word of this script"));
  EXPECT_THAT(Shown(TCompletionList(sources, "ni")), ElementsAre("nick word of this script"));
  EXPECT_THAT(Shown(TCompletionList(sources, "\xD0\xBF\xD1\x80")),
              ElementsAre("\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 word of this script"));
}

struct TypedWordCase {
  const char* name;
  std::string line;
  std::size_t caret;
  std::size_t start;
  std::string text;
  // Offsets are bytes, and the encoding defaults to Ansi.
  TTextEncoding encoding = TTextEncoding::Ansi;
};

class TypedWords : public testing::TestWithParam<TypedWordCase> {};

TEST_P(TypedWords, EndAtTheCaret) {
  // Start is the byte where the typed word begins, and Text runs from there to the caret. A caret
  // in mid-word therefore takes only the part before it.
  const TTypedWord word = TypedWordAt(GetParam().line, GetParam().caret, GetParam().encoding);
  EXPECT_EQ(word.Start, GetParam().start);
  EXPECT_EQ(word.Text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedWords,
    testing::Values(TypedWordCase{"CommandWithItsSlash", "  /ms", 5, 2, "/ms"},
                    TypedWordCase{"IdentifierInsideBrackets", "$calc(%co", 9, 6, "%co"},
                    TypedWordCase{"OnlyTheSigil", "echo $", 6, 5, "$"},
                    TypedWordCase{"PartBeforeTheCaret", "%away.since", 5, 0, "%away"},
                    TypedWordCase{"SlashInsideAWordIsNoSigil", "dir/fi", 6, 4, "fi"},
                    TypedWordCase{"AfterABlank", "echo ", 5, 5, ""},
                    TypedWordCase{"CaretBeyondTheLine", "ab", 7, 7, ""},
                    TypedWordCase{"AccentedLetters", "caf\xE9", 4, 0, "caf\xE9"},
                    TypedWordCase{"Utf8LettersOfAnyAlphabet", "echo /gr\xC3\xBC\xC3\x9F", 12, 5,
                                  "/gr\xC3\xBC\xC3\x9F", TTextEncoding::Utf8},
                    TypedWordCase{"Utf8Cyrillic", "\xD0\xBF\xD1\x80\xD0\xB8", 6, 0,
                                  "\xD0\xBF\xD1\x80\xD0\xB8", TTextEncoding::Utf8},
                    TypedWordCase{"Utf8SymbolEndsTheWord", "\xC2\xA9nick", 6, 2, "nick",
                                  TTextEncoding::Utf8},
                    TypedWordCase{"Utf8BoxDrawingBeforeASigil", "\xE2\x94\x82$me", 6, 3, "$me",
                                  TTextEncoding::Utf8},
                    TypedWordCase{"Utf8LetterBeforeASigilMakesNone", "\xC3\xA9$me", 5, 3, "me",
                                  TTextEncoding::Utf8}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zolt
