#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "platform/HelpFile.h"

namespace zolt {
namespace {

// "words / title / text" per topic, so a row states the whole parse at a glance.
std::vector<std::string> Summary(const HelpFile& help) {
  std::vector<std::string> topics;
  for (const HelpTopic& topic : help.Topics()) {
    std::string words;
    for (const std::string& word : topic.Words)
      words += (words.empty() ? "" : " ") + word;
    topics.push_back(words + " / " + topic.Title + " / " + topic.Text);
  }
  return topics;
}

struct ParseCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> topics;
};

class HelpFileParsing : public testing::TestWithParam<ParseCase> {};

TEST_P(HelpFileParsing, FollowsTheFormatRules) {
  EXPECT_EQ(Summary(HelpFile::Parse(GetParam().bytes)), GetParam().topics);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HelpFileParsing,
    testing::Values(
        ParseCase{"WordsTitleAndText",
                  "@topic /alias alias\n/alias: own commands\nline one\nline two\n",
                  {"/alias alias / /alias: own commands / line one\nline two"}},
        ParseCase{
            "LinesBeforeFirstMarkerAreComments", "about this file\n\n@topic a\nA\n", {"a / A / "}},
        ParseCase{"EmptyFile", "", {}},
        ParseCase{"FileWithoutMarkers", "just text\n@ topic a\n", {}},
        ParseCase{"BlankLinesAroundTitleAndTextDropped",
                  "@topic a\n\n \t\n  Title  \n\nbody\n\ninner\n\n\n",
                  {"a / Title / body\n\ninner"}},
        ParseCase{"TopicWithoutTextTitledByItsFirstWord",
                  "@topic a b\n\n@topic c\nC\n",
                  {"a b / a / ", "c / C / "}},
        ParseCase{"TopicWithoutWordsKeptForTheList", "@topic\nIntro\ntext\n", {" / Intro / text"}},
        ParseCase{"TopicWithoutWordsOrTextDropped", "@topic \n\n@topic a\nA\n", {"a / A / "}},
        ParseCase{"MarkerInAnyCaseWithTabs", "@TOPIC\ta\t b \nT\n", {"a b / T / "}},
        ParseCase{"MarkerNeedsABlankAfterIt", "@topic a\nT\n@topics b\n", {"a / T / @topics b"}},
        ParseCase{"IndentedMarkerIsText", "@topic a\nT\n @topic b\n", {"a / T /  @topic b"}},
        ParseCase{"DoubleAtStandsForOne",
                  "@topic a\nT\n@@topic b\n@@@x\n@y\n",
                  {"a / T / @topic b\n@@x\n@y"}},
        ParseCase{"RepeatedWordCountsOnceInFirstSpelling", "@topic a A b a\nT\n", {"a b / T / "}},
        ParseCase{"AnyLineEnds", "@topic a\r\nT\r\nx\ry\n\rz", {"a / T / x\ny\n\nz"}},
        ParseCase{"LastLineWithoutLineEnd", "@topic a", {"a / a / "}},
        ParseCase{"ByteOrderMarkSkipped", "\xEF\xBB\xBF@topic a\nT\n", {"a / T / "}},
        ParseCase{"InvalidUtf8ShownAsReplacement", "@topic a\nT\xFF\n", {"a / T\xEF\xBF\xBD / "}}),
    [](const auto& info) { return std::string(info.param.name); });

// F1 takes the word at the caret up to a blank, so a call's arguments come with its name.
TEST(HelpFileLookup, ACallsWordFindsTheTopicOfItsName) {
  const HelpFile help = HelpFile::Parse(
      "@topic $calc calc\nCalc\n@topic $nick\nNick\n@topic /msg msg\nMsg\n"
      "@topic $1 $1-\nParameters\n@topic $\nIdentifiers\n@topic $2-\nFrom the second\n");
  const std::pair<std::string_view, std::optional<std::string>> cases[] = {
      {"$calc(%count", "Calc"},   {"$calc(", "Calc"},     {"$nick(#,1)", "Nick"},
      {"/msg,", "Msg"},           {"$1-", "Parameters"},  {"$7-", "Identifiers"},
      {"$2-", "From the second"}, {"$12", "Identifiers"}, {"$nickname", std::nullopt},
      {"(calc)", std::nullopt},   {"", std::nullopt},
  };
  for (const auto& [word, title] : cases) {
    const std::optional<std::size_t> topic = help.FindTopicOfCaretWord(word);
    EXPECT_EQ(topic ? std::optional(help.Topics()[*topic].Title) : std::nullopt, title) << word;
  }
}

const char kLookupFile[] =
    "@topic /alias\nSlash alias\n"
    "@topic alias\nPlain alias\n"
    "@topic /ALIAS extra\nLater topic\n"
    "@topic caf\xC3\xA9\nCafe\n";

struct LookupCase {
  const char* name;
  std::string word;
  std::optional<std::string> title;
};

class HelpFileLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(HelpFileLookup, FindsTheTopicThatNamesTheWord) {
  const HelpFile help = HelpFile::Parse(kLookupFile);
  const std::optional<std::size_t> topic = help.FindTopic(GetParam().word);
  std::optional<std::string> title;
  if (topic) title = help.Topics().at(*topic).Title;
  EXPECT_EQ(title, GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HelpFileLookup,
    testing::Values(LookupCase{"Exact", "/alias", "Slash alias"},
                    LookupCase{"LetterCaseIgnored", "/AliAS", "Slash alias"},
                    LookupCase{"SlashMakesAnotherWord", "alias", "Plain alias"},
                    LookupCase{"DuplicateStaysWithFirstTopic", "/ALIAS", "Slash alias"},
                    LookupCase{"LaterTopicFoundByItsOtherWords", "extra", "Later topic"},
                    LookupCase{"AccentedLetterCaseIgnored", "CAF\xC3\x89", "Cafe"},
                    LookupCase{"EmptyWord", "", std::nullopt},
                    LookupCase{"NoTrimming", "alias ", std::nullopt},
                    LookupCase{"NoPrefixMatch", "/alia", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HelpFileSearch, KeepsTopicsHoldingEveryTermHeadingMatchesFirst) {
  const HelpFile help = HelpFile::Parse(
      "@topic find Ctrl+F\nFind\nLooks for text in the script.\n"
      "@topic replace\nReplace\nLooks for text and changes it.\n"
      "@topic grep\nSearch all scripts\nEvery SCRIPT, line by line; like find.\n");
  EXPECT_THAT(help.Search(""), testing::ElementsAre(0, 1, 2));
  EXPECT_THAT(help.Search("  looks  "), testing::ElementsAre(0, 1));
  EXPECT_THAT(help.Search("LOOKS chang"), testing::ElementsAre(1));
  EXPECT_THAT(help.Search("ctrl+f"), testing::ElementsAre(0));
  EXPECT_THAT(help.Search("search script"), testing::ElementsAre(2));
  EXPECT_THAT(help.Search("looks nowhere"), testing::IsEmpty());
  EXPECT_THAT(help.Search("REPLACE"), testing::ElementsAre(1));
  EXPECT_THAT(help.Search("script"), testing::ElementsAre(2, 0));  // the titled one first
}

TEST(HelpFileHtml, RunsLinesIntoParagraphsKeepsIndentedLinesAndLinksSeeAlso) {
  const HelpFile help = HelpFile::Parse(
      "@topic if\nif <cond>\nRuns commands\nwhen a & b hold.\n\n"
      "  if (%n > 1) { halt }\n  echo\nAfter.\n"
      "See also: while <none>\n"
      "@topic while\nWhile\n");
  EXPECT_EQ(help.TopicHtml(0),
            "<h2>if &lt;cond&gt;</h2>"
            "<p>Runs commands when a &amp; b hold.</p>"
            "<pre>  if (%n &gt; 1) { halt }\n  echo</pre>"
            "<p>After.</p>"
            "<p>See also: <a href=\"topic:1\">while</a> &lt;none&gt;</p>");
}

// Whatever the bytes, parsing ends, every topic has a title, and every word leads to the first
// topic that names it.
TEST(HelpFileParsing, AnyBytesGiveAConsistentFile) {
  const std::string pieces[] = {
      "@topic", "@topic ",    "@@", "@", " ",    "\n",   "\r",
      "\r\n",   "See also: ", "a",  "A", "\xC3", "\xFF", std::string(1, '\0')};
  std::mt19937 random(20261215);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    const int count = static_cast<int>(random() % 40);
    for (int i = 0; i < count; ++i)
      bytes += pieces[random() % std::size(pieces)];
    const HelpFile help = HelpFile::Parse(bytes);
    for (std::size_t topic = 0; topic < help.Topics().size(); ++topic) {
      ASSERT_FALSE(help.Topics()[topic].Title.empty()) << bytes;
      for (const std::string& word : help.Topics()[topic].Words) {
        const auto first = std::find_if(
            help.Topics().cbegin(), help.Topics().cend(), [&word](const HelpTopic& named) {
              return std::any_of(named.Words.cbegin(), named.Words.cend(),
                                 [&word](const std::string& other) {
                                   return HelpCaseFolded(other) == HelpCaseFolded(word);
                                 });
            });
        ASSERT_EQ(help.FindTopic(word), static_cast<std::size_t>(first - help.Topics().cbegin()))
            << bytes;
      }
      help.TopicHtml(topic);
    }
  }
}

TEST(HelpFileLoading, MissingFileRaisesCannotOpen) {
  EXPECT_THAT([] { HelpFile::Load("/nonexistent/SYNHELP.HLP"); },
              testing::ThrowsMessage<std::runtime_error>(
                  testing::StrEq("Cannot open file /nonexistent/SYNHELP.HLP")));
}

// The help file the build puts beside the program: it answers for the words of the sample
// scripts, the scheme dialog's sample and the editor's keys, and its links all lead somewhere.
TEST(ShippedHelpFile, CoversTheSampleWordsWithoutClashes) {
  const HelpFile help = HelpFile::Load(ZOLT_SHIPPED_HELP_FILE);
  EXPECT_GE(help.Topics().size(), 30u);
  for (const char* word : {"/alias",
                           "/background",
                           "/msg",
                           "/join",
                           "/part",
                           "/whois",
                           "/away",
                           "/ctcp",
                           "/echo",
                           "/server",
                           "/quit",
                           "/mode",
                           "/topic",
                           "/dcc",
                           "/close",
                           "/uwho",
                           "/query",
                           "/kick",
                           "/clear",
                           "/font",
                           "/nick",
                           "/nickserv",
                           "/load",
                           "set",
                           "echo",
                           "if",
                           "return",
                           "var",
                           "while",
                           "inc",
                           "msg",
                           "halt",
                           "notice",
                           "on",
                           "$chan",
                           "$me",
                           "$nick",
                           "$1",
                           "$1-",
                           "$2",
                           "$$1",
                           "$0",
                           "$$?",
                           "$+",
                           "$calc",
                           "$ctime",
                           "$duration",
                           "$gettok",
                           "$away",
                           "$asctime",
                           "$left",
                           "$rand",
                           "$null",
                           "%",
                           ";",
                           "-",
                           "{",
                           "}",
                           "|",
                           "==",
                           "!=",
                           "<=",
                           ">",
                           "&&",
                           "identify",
                           "recover",
                           "release",
                           "ghost",
                           "F1",
                           "bookmark",
                           "Ctrl+Shift+I",
                           "Ctrl+Shift+U",
                           "indent",
                           "find",
                           "Ctrl+F",
                           "replace",
                           "Ctrl+H",
                           "F3",
                           "Shift+F3",
                           "grep",
                           "Ctrl+G",
                           "selection",
                           "Ctrl+L",
                           "Ctrl+Shift+B",
                           "F12",
                           "Shift+F12",
                           "Ctrl+Shift+O",
                           "UTF-8",
                           "ANSI"})
    EXPECT_TRUE(help.FindTopic(word)) << word;
  for (std::size_t topic = 0; topic < help.Topics().size(); ++topic) {
    const HelpTopic& shown = help.Topics()[topic];
    for (const std::string& word : shown.Words)
      EXPECT_EQ(help.FindTopic(word), topic) << "claimed by an earlier topic: " << word;
    std::istringstream lines(shown.Text);
    for (std::string line; std::getline(lines, line);) {
      if (!line.starts_with("See also:")) continue;
      std::istringstream words(line.substr(9));
      for (std::string word; words >> word;)
        EXPECT_TRUE(help.FindTopic(word)) << shown.Title << ": " << word;
    }
  }
}

}  // namespace
}  // namespace zolt
