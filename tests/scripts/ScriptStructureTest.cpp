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
                  TBraceProblem{TKind::UnclosedOpen, 1}}),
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

// Partners by a plain stack over every counted brace: "{" "}" across the script, "(" ")" within
// each line.
std::map<TBufferCoord, TBufferCoord> ReferencePartners(const TScriptLines& lines) {
  std::map<TBufferCoord, TBufferCoord> partners;
  std::vector<TBufferCoord> curly;
  for (int line = 1; line <= static_cast<int>(lines.size()); ++line) {
    const std::string& text = lines[static_cast<std::size_t>(line - 1)];
    if (IsCommentLine(text)) continue;
    std::vector<TBufferCoord> round;
    for (int column = 1; column <= static_cast<int>(text.size()); ++column) {
      const char c = text[static_cast<std::size_t>(column - 1)];
      if (c == '\0') break;
      std::vector<TBufferCoord>& open = c == '{' || c == '}' ? curly : round;
      if (c == '{' || c == '(') {
        open.push_back({column, line});
      } else if ((c == '}' || c == ')') && !open.empty()) {
        partners[open.back()] = {column, line};
        partners[{column, line}] = open.back();
        open.pop_back();
      }
    }
  }
  return partners;
}

// Random edits forwarded one by one give what a structure read from scratch gives.
TEST(ScriptStructureEdits, AgreeWithAFreshReading) {
  const std::vector<std::string> pieces = {"alias a {",       "}", "echo ( x )", "; {",   "{ }",
                                           "on 1:TEXT:*:#:{", "",  "} else {",   "#g on", "#g end"};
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
      for (std::size_t brace = text.find_first_of("{}()");
           brace != std::string::npos && !IsCommentLine(text);
           brace = text.find_first_of("{}()", brace + 1)) {
        const TBufferCoord at{static_cast<int>(brace) + 1, line};
        const auto partner = partners.find(at);
        const TBraceMatch expected = partner == partners.end()
                                         ? kUnmatched
                                         : Matched(partner->second.Char, partner->second.Line);
        ASSERT_EQ(edited.MatchBrace(lines, at), expected) << "step " << step << " line " << line;
      }
    }
  }
}

}  // namespace
}  // namespace zolt
