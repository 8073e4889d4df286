// The word lists: their order, the duplicates they drop, and the scanner's look-up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "highlighter/SynWordList.h"

namespace zolt {
namespace {

struct OrderCase {
  const char* name;
  std::vector<std::string> added;
  std::vector<std::string> listed;
};

class WordListOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(WordListOrder, KeepsWordsSortedAndUnique) {
  TSynWordList list;
  list.Assign(GetParam().added);
  EXPECT_EQ(list.Words(), GetParam().listed);
  EXPECT_EQ(list.Count(), static_cast<int>(GetParam().listed.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WordListOrder,
    testing::Values(
        OrderCase{"LetterCaseIgnored", {"b", "C", "a", "B2"}, {"a", "b", "B2", "C"}},
        OrderCase{"FirstOfEqualWordsKeptAsGiven", {"ping", "PING", "Ping"}, {"ping"}},
        OrderCase{"SymbolsThenDigitsThenLetters",
                  {"a", "9", "/msg", "10", "_x", "Z"},
                  {"/msg", "_x", "10", "9", "a", "Z"}},
        OrderCase{"PrefixFirst", {"/ctcpreply", "/CTCP", "/ct"}, {"/ct", "/CTCP", "/ctcpreply"}},
        OrderCase{"EmptyLineIsAWord", {"x", "", ""}, {"", "x"}},
        OrderCase{"AccentRightAfterItsLetter",
                  {"etf", "\xe9t\xe9", "ete", "\xc9T\xc9", "eta"},
                  {"eta", "ete", "\xe9t\xe9", "etf"}},
        OrderCase{
            "AccentOnlyBreaksTies", {"\xe9z", "ea", "\xe8", "e"}, {"e", "\xe8", "ea", "\xe9z"}},
        OrderCase{"LigaturesAsTwoLetters",
                  {"af", "\xe6", "ae", "\xc6", "ss", "\xdf", "st"},
                  {"ae", "\xe6", "af", "ss", "\xdf", "st"}},
        OrderCase{"ThornAfterZ", {"\xfe", "z", "\xde"}, {"z", "\xfe"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WordListMatching, FoldsAsciiLettersOnlyWhateverTheOrder) {
  std::vector<std::string> words = {"/msg", "Caf\xe9", "a-b", "PING", ""};
  std::sort(words.begin(), words.end());
  do {
    TSynWordList list;
    list.Assign(words);
    EXPECT_TRUE(list.Matches("/MSG"));
    EXPECT_TRUE(list.Matches("/Msg"));
    EXPECT_TRUE(list.Matches("ping"));
    EXPECT_TRUE(list.Matches("CAF\xe9"));
    EXPECT_FALSE(list.Matches("caf\xc9"));  // only a..z change case
    EXPECT_TRUE(list.Matches("A-B"));
    EXPECT_FALSE(list.Matches("msg"));
    EXPECT_FALSE(list.Matches("/msgs"));
    EXPECT_FALSE(list.Matches("pin"));
  } while (std::next_permutation(words.begin(), words.end()));
}

TEST(WordListMatching, FindsEveryWordOfALongList) {
  std::vector<std::string> words;
  words.reserve(1000);
  for (int i = 0; i < 1000; ++i)
    words.push_back("/w" + std::to_string(i * 7));
  TSynWordList list;
  for (const std::string& word : words) {
    list.Add(word);
    ASSERT_TRUE(list.Matches(word)) << word;
  }
  for (const std::string& word : words)
    EXPECT_TRUE(list.Matches(word)) << word;
  EXPECT_FALSE(list.Matches("/w1"));
  EXPECT_FALSE(list.Matches("/w7000"));
  EXPECT_TRUE(std::is_sorted(
      list.Words().begin(), list.Words().end(),
      [](const std::string& a, const std::string& b) { return CompareWords(a, b) < 0; }));
}

TEST(WordListMatching, FollowsReplacedContents) {
  TSynWordList list;
  list.Assign({"FINGER", "PING"});
  list.Assign({"echo"});
  EXPECT_FALSE(list.Matches("ping"));
  EXPECT_TRUE(list.Matches("ECHO"));
  list.Clear();
  EXPECT_FALSE(list.Matches("echo"));
  EXPECT_EQ(list.Count(), 0);
}

TEST(WordComparison, IsNegativeZeroOrPositive) {
  EXPECT_LT(CompareWords("abc", "ABD"), 0);
  EXPECT_EQ(CompareWords("Abc", "aBC"), 0);
  EXPECT_GT(CompareWords("\xe0", "a"), 0);
  EXPECT_LT(CompareWords("\xe0", "b"), 0);
}

}  // namespace
}  // namespace zolt
