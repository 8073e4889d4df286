// The brace check and brace partners of TScriptStructure, from scratch and after edits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "scripts/ScriptCodec.h"
#include "scripts/ScriptStructure.h"

namespace zolt {
namespace {

using TKind = TBraceProblem::TKind;

TScriptStructure StructureOf(const TScriptLines& lines, TScriptKind kind = TScriptKind::Remote,
                             int blockLines = 512) {
  TScriptStructure structure(kind, blockLines);
  structure.LinesReset(lines);
  return structure;
}

struct BraceCase {
  const char* name;
  TScriptLines lines;
  std::optional<TBraceProblem> problem;
};

class BraceCheck : public testing::TestWithParam<BraceCase> {};

TEST_P(BraceCheck, FindsTheFirstProblem) {
  // Blocks of every size the cases can split into, down to one line each.
  for (const int blockLines : {512, 1, 2, 3}) {
    EXPECT_EQ(StructureOf(GetParam().lines, TScriptKind::Remote, blockLines).CheckBraces(),
              GetParam().problem)
        << blockLines << " lines per block";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BraceCheck,
    testing::Values(
        BraceCase{"Empty", {}, std::nullopt},
        BraceCase{"Nested", {"alias a {", "  if (x) {", "    echo", "  }", "}"}, std::nullopt},
        BraceCase{"OneLineBlock", {"if ($1 == $null) { echo -a Give a reason | return }"}, {}},
        // Counted per brace, not once per line as the indentation on load counts them.
        BraceCase{"TwoOpensOnOneLine", {"on 1:TEXT:*:#:{ if ($1) {", "msg # hi", "}", "}"}, {}},
        BraceCase{"CommentLinesDoNotCount", {"; alias x {", "  ;}", "alias y { echo }"}, {}},
        BraceCase{"CloseFirst", {"}", "alias a {", "}"}, TBraceProblem{TKind::UnmatchedClose, 1}},
        BraceCase{"SurplusCloseBeforeAnOpenAtTheEnd",
                  {"alias a {", "}", "} {", "{"},
                  TBraceProblem{TKind::UnmatchedClose, 3}},
        BraceCase{"OpenAtTheEnd",
                  {"alias a {", "  if (x) {", "  }", "alias b {", "  echo", "}"},
                  TBraceProblem{TKind::UnclosedOpen, 1}},
        BraceCase{"OutermostOpenIsReported",
                  {"alias a {", "}", "alias b {", "  if (x) {", "  echo"},
                  TBraceProblem{TKind::UnclosedOpen, 3}},
        BraceCase{"OpenAfterAClosedBlockOnOneLine",
                  {"{ } {", "echo"},
                  TBraceProblem{TKind::UnclosedOpen, 1}},
        BraceCase{"ParenthesesInsideBracesDoNotCount",
                  {"alias a {", "  if ((x) && (y)) { echo ) }", "}"},
                  std::nullopt},
        BraceCase{"NulEndsTheCountedText",
                  {"alias a {", std::string("echo \0 }", 8)},
                  TBraceProblem{TKind::UnclosedOpen, 1}},
        // Braces that do not stand alone are text, as the client takes them.
        BraceCase{"FishInAnAlias", {"alias fish echo -a <}}}%"}, std::nullopt},
        BraceCase{"TextBracesInsideABlock",
                  {"alias pick {", "  var %a = $left(%b,$({,%a))", "  set %{ 1 | echo -a %{", "}"},
                  std::nullopt},
        BraceCase{"SmileyInAMenuItem", {"menu channel {", "  Smile:say hi :}", "}"}, std::nullopt},
        BraceCase{"TextCloseLeavesTheBlockOpen",
                  {"alias a {", "  echo -a <}}}"},
                  TBraceProblem{TKind::UnclosedOpen, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

struct CountedCase {
  const char* name;
  std::string line;
  std::vector<std::size_t> offsets;  // of the braces that count
};

class CountedBraces : public testing::TestWithParam<CountedCase> {};

TEST_P(CountedBraces, StandAloneOrEndADefinitionsHead) {
  std::vector<std::size_t> offsets;
  ForEachCountedBrace(GetParam().line, [&](std::size_t offset, char brace) {
    EXPECT_EQ(brace, GetParam().line[offset]);
    offsets.push_back(offset);
  });
  EXPECT_EQ(offsets, GetParam().offsets);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CountedBraces,
    testing::Values(CountedCase{"BetweenBlanks", "if (%x) { echo hi }", {8, 18}},
                    CountedCase{"AtTheLinesEnds", "{ }", {0, 2}},
                    CountedCase{"BesideTabs", "\t}\t", {1}},
                    CountedCase{"EndingADefinitionsHead", "on 1:JOIN:#lounge:{", {18}},
                    CountedCase{"OneLineHandler", "on *:START:{ echo -a hi }", {11, 24}},
                    CountedCase{"InsideText", "alias fish echo -a <}}}%", {}},
                    CountedCase{"InsideAnIdentifiersArguments", "echo $left(%b,$({,%a))", {}},
                    CountedCase{"InVariableNames", "set %{ 1 | echo %} %{", {}},
                    CountedCase{"SmileyAfterAColon", "Smile:say hi :}", {}},
                    CountedCase{"GluedToAWord", "echo {x} a{ }b", {}},
                    CountedCase{"OnACommentLine", "  ; if (x) { }", {}},
                    CountedCase{"BeforeANul", std::string("echo }\0 {", 9), {5}}),
    [](const auto& info) { return std::string(info.param.name); });

struct MatchCase {
  const char* name;
  TBufferCoord at;
  TBraceMatch match;
};

// Columns are 1-based, as the caret's.
const TScriptLines kMatchScript = {
    "alias a {",                            // 1
    "  ; a comment with } and {",           // 2
    "  if ((%x > 1) && $true) { echo ( }",  // 3
    "}",                                    // 4
    "}",                                    // 5
};

constexpr TBraceMatch Matched(int column, int line) {
  return {TBraceMatch::TKind::Matched, {column, line}};
}
constexpr TBraceMatch kUnmatched{TBraceMatch::TKind::Unmatched, {}};
constexpr TBraceMatch kNotABrace{};

class BraceMatch : public testing::TestWithParam<MatchCase> {};

TEST_P(BraceMatch, FindsThePartner) {
  EXPECT_EQ(StructureOf(kMatchScript).MatchBrace(kMatchScript, GetParam().at), GetParam().match);
}

INSTANTIATE_TEST_SUITE_P(Cases, BraceMatch,
                         testing::Values(MatchCase{"OpenAcrossLines", {9, 1}, Matched(1, 4)},
                                         MatchCase{"CloseAcrossLines", {1, 4}, Matched(9, 1)},
                                         MatchCase{"OpenWithinALine", {26, 3}, Matched(35, 3)},
                                         MatchCase{"CloseWithinALine", {35, 3}, Matched(26, 3)},
                                         MatchCase{"OuterParenthesis", {6, 3}, Matched(24, 3)},
                                         MatchCase{"InnerParenthesis", {7, 3}, Matched(14, 3)},
                                         MatchCase{"CloseParenthesis", {24, 3}, Matched(6, 3)},
                                         MatchCase{
                                             "ParenthesisNeverCrossesALine", {33, 3}, kUnmatched},
                                         MatchCase{"SurplusClose", {1, 5}, kUnmatched},
                                         MatchCase{"BraceOnACommentLine", {20, 2}, kNotABrace},
                                         MatchCase{"NoBrace", {1, 1}, kNotABrace},
                                         MatchCase{"PastTheLine", {40, 1}, kNotABrace},
                                         MatchCase{"PastTheScript", {1, 9}, kNotABrace}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BraceMatchOverText, TextBracesHaveNoPartnerAndArePassedOver) {
  const TScriptLines script = {
      "alias a {",              // 1
      "  echo -a <}}} :}",      // 2
      "  if (x) { echo {x} }",  // 3
      "}",                      // 4
  };
  const struct {
    TBufferCoord at;
    TBraceMatch match;
  } cases[] = {
      {{9, 1}, Matched(1, 4)},   {{1, 4}, Matched(9, 1)}, {{10, 3}, Matched(21, 3)},
      {{21, 3}, Matched(10, 3)}, {{12, 2}, kNotABrace},   {{17, 2}, kNotABrace},
      {{17, 3}, kNotABrace},     {{19, 3}, kNotABrace},
  };
  const TScriptStructure structure = StructureOf(script);
  for (const auto& c : cases)
    EXPECT_EQ(structure.MatchBrace(script, c.at), c.match) << c.at.Char << "," << c.at.Line;
}

// Every counted brace and parenthesis with its partner, or nullopt for none, by a plain stack:
// "{" "}" across the script, "(" ")" within each line.
std::map<TBufferCoord, std::optional<TBufferCoord>> ReferencePartners(const TScriptLines& lines) {
  std::map<TBufferCoord, std::optional<TBufferCoord>> partners;
  std::vector<TBufferCoord> curly;
  for (int line = 1; line <= static_cast<int>(lines.size()); ++line) {
    const std::string& text = lines[static_cast<std::size_t>(line - 1)];
    std::vector<TBufferCoord> round;
    const auto pair = [&](std::vector<TBufferCoord>& open, bool opens, TBufferCoord at) {
      partners[at] = std::nullopt;
      if (opens) {
        open.push_back(at);
      } else if (!open.empty()) {
        partners[open.back()] = at;
        partners[at] = open.back();
        open.pop_back();
      }
    };
    const std::string_view counted = CountedBraceText(text);
    for (int column = 1; column <= static_cast<int>(counted.size()); ++column) {
      const char c = counted[static_cast<std::size_t>(column - 1)];
      if (c == '(' || c == ')') pair(round, c == '(', {column, line});
    }
    ForEachCountedBrace(text, [&](std::size_t offset, char brace) {
      pair(curly, brace == '{', {static_cast<int>(offset) + 1, line});
    });
  }
  return partners;
}

// Random edits forwarded one by one give what a structure read from scratch gives.
TEST(ScriptStructureEdits, AgreeWithAFreshReading) {
  const std::vector<std::string> pieces = {"alias a {",
                                           "}",
                                           "echo ( x )",
                                           "; {",
                                           "{ }",
                                           "on 1:TEXT:*:#:{",
                                           "",
                                           "} else {",
                                           "#g on",
                                           "#g end",
                                           "echo -a <}}} :}",
                                           "$left(%b,$({,%a)) %{",
                                           "on *:START:{ echo }"};
  std::mt19937 random(18);
  auto piece = [&] { return pieces[random() % pieces.size()]; };
  TScriptLines lines;
  TScriptStructure edited(TScriptKind::Remote, 4);  // small blocks, so that edits cross them
  edited.LinesReset(lines);
  for (int step = 0; step < 400; ++step) {
    const int count = static_cast<int>(lines.size());
    const int index = count == 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(count));
    switch (count == 0 ? 0 : random() % 3) {
      case 0: {
        const int inserted = 1 + static_cast<int>(random() % 3);
        for (int i = 0; i < inserted; ++i)
          lines.insert(lines.begin() + index, piece());
        edited.LinesInserted(lines, index, inserted);
        break;
      }
      case 1: {
        const int deleted = std::min(count - index, 1 + static_cast<int>(random() % 2));
        lines.erase(lines.begin() + index, lines.begin() + index + deleted);
        edited.LinesDeleted(index, deleted);
        break;
      }
      default:
        lines[static_cast<std::size_t>(index)] = piece();
        edited.LineChanged(lines, index);
    }
    TScriptStructure fresh = StructureOf(lines);
    ASSERT_EQ(edited.LineCount(), static_cast<int>(lines.size()));
    ASSERT_EQ(edited.CheckBraces(), fresh.CheckBraces()) << "step " << step;
    ASSERT_EQ(edited.Outline(lines), fresh.Outline(lines)) << "step " << step;
    const auto partners = ReferencePartners(lines);
    for (int line = 1; line <= static_cast<int>(lines.size()); ++line) {
      const std::string& text = lines[static_cast<std::size_t>(line - 1)];
      for (std::size_t brace = text.find_first_of("{}()"); brace != std::string::npos;
           brace = text.find_first_of("{}()", brace + 1)) {
        const TBufferCoord at{static_cast<int>(brace) + 1, line};
        const auto partner = partners.find(at);
        const TBraceMatch expected = partner == partners.end() ? kNotABrace
                                     : partner->second
                                         ? Matched(partner->second->Char, partner->second->Line)
                                         : kUnmatched;
        ASSERT_EQ(edited.MatchBrace(lines, at), expected) << "step " << step << " line " << line;
      }
    }
  }
}

}  // namespace
}  // namespace zolt
