// The fold ranges of a script, from its text and kept up to date through edits.
#include <gtest/gtest.h>

#include <random>

#include "scripts/ScriptFolds.h"
#include "scripts/ScriptStructure.h"

namespace zolt {
namespace {

using K = TFoldKind;

struct FoldCase {
  const char* name;
  std::vector<std::string_view> lines;
  TFoldRanges ranges;
};

class FoldRanges : public testing::TestWithParam<FoldCase> {};

TEST_P(FoldRanges, FollowTheBracesGroupsAndComments) {
  EXPECT_EQ(ScriptFoldRanges(TScriptKind::Remote, GetParam().lines), GetParam().ranges);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FoldRanges,
    testing::Values(
        FoldCase{"definition", {"on 1:JOIN:#a:{", "  echo hi", "}"}, {{1, 3, K::Definition}}},
        FoldCase{"nested blocks",
                 {"alias a {", "  if (%x) {", "    echo x", "  }", "  while (1) {", "  }", "}"},
                 {{1, 7, K::Definition}, {2, 4, K::Block}, {5, 6, K::Block}}},
        FoldCase{
            "one-line block folds nothing",
            {"alias a { echo a }", "on *:START:{ echo }", "alias b {", "  if (1) { halt }", "}"},
            {{3, 5, K::Definition}}},
        FoldCase{"else ends one block and starts the next",
                 {"alias a {", "  if (1) {", "    echo 1", "  } else {", "    echo 2", "  }", "}"},
                 {{1, 7, K::Definition}, {2, 4, K::Block}, {4, 6, K::Block}}},
        FoldCase{"braces inside comments and text do not count",
                 {"alias a {", "  ; }", "  echo -a <}}} :}", "  %{", "}"},
                 {{1, 5, K::Definition}}},
        FoldCase{"two braces on a line: the outer block",
                 {"alias a { if (1) {", "  echo", "  }", "}"},
                 {{1, 4, K::Definition}}},
        FoldCase{"group around definitions",
                 {"#away on", "on 1:TEXT:*:?:{", "  echo", "}", "#away end"},
                 {{1, 5, K::Group}, {2, 4, K::Definition}}},
        FoldCase{"group without an end folds nothing", {"#away on", "alias a echo"}, {}},
        FoldCase{"group end inside a block is text",
                 {"#g on", "alias a {", "#g end", "}", "#g end"},
                 {{1, 5, K::Group}, {2, 4, K::Definition}}},
        FoldCase{"three comment lines",
                 {"; a", "  ; b", "; c", "alias a echo", "; d", "; e"},
                 {{1, 3, K::Comments}}},
        FoldCase{"comments inside a block, up to the end",
                 {"alias a {", "  ; one", "  ; two", "  ; three", "}", "; x", "; y", "; z"},
                 {{1, 5, K::Definition}, {2, 4, K::Comments}, {6, 8, K::Comments}}},
        FoldCase{"unclosed block folds nothing, blocks inside it do",
                 {"alias a {", "  if (1) {", "  }"},
                 {{2, 3, K::Block}}},
        FoldCase{"surplus } closes nothing",
                 {"}", "alias a {", "}", "}", "alias b {", "}"},
                 {{2, 3, K::Definition}, {5, 6, K::Definition}}}),
    [](const testing::TestParamInfo<FoldCase>& info) {
      std::string name = info.param.name;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

// Random edits forwarded one by one: when the structure says the ranges did not change, the
// ranges read before, moved with the lines, are those of a fresh reading.
TEST(FoldRangesAfterEdits, MoveWithTheLinesOrAreReportedChanged) {
  const std::vector<std::string> pieces = {"alias a {", "}",     "  echo x", "; note", "",
                                           "} else {",  "#g on", "#g end",   "{ }",    "echo <}}}"};
  std::mt19937 random(7);
  auto piece = [&] { return pieces[random() % pieces.size()]; };
  std::vector<std::string> lines;
  TScriptStructure edited(TScriptKind::Remote);
  edited.LinesReset(lines);
  TFoldRanges known = edited.FoldRanges();
  int unchanged = 0;
  for (int step = 0; step < 2000; ++step) {
    const int count = static_cast<int>(lines.size());
    const int index = count == 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(count));
    switch (count == 0 ? 0 : random() % 3) {
      case 0: {
        const int inserted = 1 + static_cast<int>(random() % 2);
        for (int i = 0; i < inserted; ++i)
          lines.insert(lines.begin() + index, piece());
        edited.LinesInserted(lines, index, inserted);
        FoldRangesLinesInserted(known, index, inserted);
        break;
      }
      case 1: {
        const int deleted = std::min(count - index, 1 + static_cast<int>(random() % 2));
        lines.erase(lines.begin() + index, lines.begin() + index + deleted);
        edited.LinesDeleted(index, deleted);
        FoldRangesLinesDeleted(known, index, deleted);
        break;
      }
      default:
        lines[static_cast<std::size_t>(index)] = piece();
        edited.LineChanged(lines, index);
    }
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    const TFoldRanges fresh = ScriptFoldRanges(TScriptKind::Remote, views);
    ASSERT_EQ(edited.FoldRanges(), fresh) << "step " << step;
    if (edited.TakeFoldRangesChanged()) {
      known = fresh;
    } else {
      ASSERT_EQ(known, fresh) << "step " << step;
      ++unchanged;
    }
  }
  EXPECT_GT(unchanged, 100);  // the edits that only move ranges were met
}

struct EditMix {
  const char* name;
  int blockLines;      // how many lines the structure takes together
  int changesPerRead;  // edits between two readings of the ranges
  int insertsInTen;    // of ten edits, how many insert lines and how many delete lines
  int deletesInTen;
  int mostLines;  // lines inserted or deleted at once, at most
};

class FoldRangesReadAgain : public testing::TestWithParam<EditMix> {};

// Lines changed at random, between them changing braces, comments and groups, and lines
// inserted or deleted (Enter, a line cut, a few lines pasted), which move the blocks, grow them
// past twice their length or empty them: the ranges read again from the changed lines on are
// those of a fresh reading of the whole script.
TEST_P(FoldRangesReadAgain, EqualAFreshReadingAfterEveryEdit) {
  const std::vector<std::string> pieces = {
      "alias a {", "}",       "  echo x",      "; note {",   "",      "} else {",
      "#g on",     "#g end",  "{ }",           "echo <}}}",  "  } }", "alias b { if (1) {",
      "  ; }",     "#h on {", "on 1:JOIN:#:{", "  if (1) {", "; x",   "  #g end"};
  std::mt19937 random(11);
  auto piece = [&] { return pieces[random() % pieces.size()]; };
  std::vector<std::string> lines(60);
  for (std::string& line : lines)
    line = piece();
  TScriptStructure edited(TScriptKind::Remote, GetParam().blockLines);
  edited.LinesReset(lines);
  for (int step = 0; step < 1500; ++step) {
    for (int change = 0; change < GetParam().changesPerRead; ++change) {
      const auto index = static_cast<int>(random() % (lines.size() + 1));
      const auto count = 1 + static_cast<int>(random() % GetParam().mostLines);
      const auto edit = static_cast<int>(random() % 10);
      if (edit < GetParam().insertsInTen) {
        for (int i = 0; i < count; ++i)
          lines.insert(lines.begin() + index, piece());
        edited.LinesInserted(lines, index, count);
      } else if (edit < GetParam().insertsInTen + GetParam().deletesInTen) {
        const int deleted = std::min(count, static_cast<int>(lines.size()) - index);
        lines.erase(lines.begin() + index, lines.begin() + index + deleted);
        edited.LinesDeleted(index, deleted);
      } else if (index < static_cast<int>(lines.size())) {
        lines[static_cast<std::size_t>(index)] = piece();
        edited.LineChanged(lines, index);
      }
    }
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    ASSERT_EQ(edited.FoldRanges(), ScriptFoldRanges(TScriptKind::Remote, views)) << "step " << step;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FoldRangesReadAgain,
    testing::Values(EditMix{"one_line_a_block", 1, 1, 1, 1, 1},
                    EditMix{"small_blocks", 4, 1, 1, 1, 1},
                    EditMix{"small_blocks_several_lines_changed", 4, 3, 1, 1, 1},
                    EditMix{"one_block_for_the_script", 512, 2, 1, 1, 1},
                    EditMix{"lines_inserted_more_than_deleted", 4, 2, 4, 2, 3},
                    EditMix{"lines_deleted_as_often_as_inserted", 3, 1, 3, 3, 5},
                    EditMix{"new_lines_and_changes_one_by_one", 2, 1, 3, 3, 1}),
    [](const testing::TestParamInfo<EditMix>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zolt
