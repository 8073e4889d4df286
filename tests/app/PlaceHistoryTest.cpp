// Back and forward over the places jumped from and to, without a window: the way back and
// forward across scripts, the caret's own moves, a new jump after going back, the limit of
// places, and places following the lines inserted and deleted above them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/PlaceHistory.h"

namespace zolt {

// gtest looks up PrintTo in the type's own namespace, so a failing expectation shows each place as
// file:line:char instead of raw bytes.
void PrintTo(const TPlace& place, std::ostream* out) {
  *out << place.Script.ScriptFile << ":" << place.Caret.Line << ":" << place.Caret.Char;
}

namespace {

using testing::ElementsAre;

const TScriptNodeInfo kA{"a.ini", false, "script"};
const TScriptNodeInfo kB{"b.txt", true, "aliases"};
const TScriptNodeInfo kC{"c.ini", false, "aliases"};
const TScriptNodeInfo kD{"c.ini", false, "users"};  // another section of the same file

TPlace At(const TScriptNodeInfo& script, int line, int column = 1) {
  return {script, {column, line}};
}

// Two jumps leave three places; going back walks from the newest to the oldest, going forward
// walks back again, and walking moves only the current place, not the list.
TEST(PlaceHistory, BackAndForwardRetraceTheJumpsAcrossScripts) {
  TPlaceHistory history;
  // An empty history has nowhere to go, so Back returns nullopt rather than the place passed in.
  EXPECT_EQ(history.Back(At(kA, 1)), std::nullopt) << "nothing to go back to";
  history.Jumped(At(kA, 10, 4), At(kB, 50));
  history.Jumped(At(kB, 50), At(kD, 5));
  EXPECT_EQ(history.Back(At(kD, 5)), At(kB, 50));
  EXPECT_EQ(history.Back(At(kB, 50)), At(kA, 10, 4));
  EXPECT_EQ(history.Back(At(kA, 10, 4)), std::nullopt);
  EXPECT_EQ(history.Forward(At(kA, 10, 4)), At(kB, 50));
  EXPECT_EQ(history.Forward(At(kB, 50)), At(kD, 5));
  EXPECT_EQ(history.Forward(At(kD, 5)), std::nullopt);
  EXPECT_THAT(history.Places(), ElementsAre(At(kA, 10, 4), At(kB, 50), At(kD, 5)));
}

// The place passed to Back or Forward is where the caret was left, and it replaces the stored
// place of that script.
TEST(PlaceHistory, TheWayBackReturnsWhereTheCaretWasLeft) {
  TPlaceHistory history;
  history.Jumped(At(kA, 10), At(kB, 50));
  // The caret moved from B 50 to B 60:3 after the jump, so B 60:3 is what Forward must return
  // next.
  EXPECT_EQ(history.Back(At(kB, 60, 3)), At(kA, 10)) << "moved on in the script jumped to";
  // Likewise A 12 replaces A 10, which is what the next Back returns.
  EXPECT_EQ(history.Forward(At(kA, 12)), At(kB, 60, 3));
  EXPECT_EQ(history.Back(At(kB, 60, 3)), At(kA, 12));

  // A script opened from the tree, not by a jump, is a place of its own between the two.
  EXPECT_EQ(history.Forward(At(kC, 7)), At(kB, 60, 3));
  // After the forward step from C the list is A 12, C 7, B 60:3, so two steps back from B reach A
  // 12.
  EXPECT_EQ(history.Back(At(kB, 60, 3)), At(kC, 7));
  EXPECT_EQ(history.Back(At(kC, 7)), At(kA, 12));
}

// A jump whose from-place is in the script of the current place moves that place to the caret
// rather than adding a new one.
TEST(PlaceHistory, AJumpWithinAScriptMovesItsPlaceAlongAndAddsTheNewOne) {
  TPlaceHistory history;
  // With no from-place only the target is added, giving the list A 1.
  history.Jumped(std::nullopt, At(kA, 1));  // a search result opened with no script open
  // A 3 is in the script of the current place A 1, so it replaces A 1, then A 40 is added: A 3, A
  // 40.
  history.Jumped(At(kA, 3), At(kA, 40));    // go to line after moving down a little
  // From and to are equal, so the list stays A 3, A 40.
  history.Jumped(At(kA, 40), At(kA, 40));   // a jump that stays adds nothing
  EXPECT_THAT(history.Places(), ElementsAre(At(kA, 3), At(kA, 40)));
  // Current is the index of the current place: 1 is A 40, the last of the two.
  EXPECT_EQ(history.Current(), 1u);
}

TEST(PlaceHistory, ANewJumpAfterGoingBackDropsThePlacesAhead) {
  TPlaceHistory history;
  history.Jumped(At(kA, 10), At(kB, 50));
  history.Jumped(At(kB, 50), At(kC, 5));
  // ASSERT rather than EXPECT: the jump below only drops C 5 if this step really went back to B
  // 50.
  ASSERT_EQ(history.Back(At(kC, 5)), At(kB, 50));
  // The jump is made from index 1, so C 5 ahead of it is dropped and D 1 is appended.
  history.Jumped(At(kB, 50), At(kD, 1));
  EXPECT_THAT(history.Places(), ElementsAre(At(kA, 10), At(kB, 50), At(kD, 1)));
  EXPECT_EQ(history.Forward(At(kD, 1)), std::nullopt);
}

TEST(PlaceHistory, KeepsTheLatestHundredPlaces) {
  TPlaceHistory history;
  // Each n is its own script at line n, so no jump falls within one script and each adds a place.
  const auto place = [](int n) {
    return At({"script" + std::to_string(n) + ".ini", false, "script"}, n);
  };
  constexpr int kJumps = 150;
  // 150 jumps add place(0) through place(150), 151 places; keeping the latest 100 leaves place(51)
  // through place(150).
  for (int n = 0; n < kJumps; ++n)
    history.Jumped(place(n), place(n + 1));
  // The expected ends below assume kMaxPlaces is 100: front 150 + 1 - 100 = 51, back 150.
  ASSERT_EQ(history.Places().size(), TPlaceHistory::kMaxPlaces);
  EXPECT_EQ(history.Places().front(), place(kJumps + 1 - 100));
  EXPECT_EQ(history.Places().back(), place(kJumps));
  std::optional<TPlace> here = place(kJumps);
  int steps = 0;
  // The loop stops on the first nullopt; here keeps the oldest place reached.
  while (const std::optional<TPlace> back = history.Back(here)) {
    here = back;
    ++steps;
  }
  // 100 kept places are 99 steps apart, so nothing older than place(51) can be gone back to.
  EXPECT_EQ(steps, 99);
  EXPECT_EQ(here, place(kJumps + 1 - 100));
}

// ---- places follow the text -------------------------------------------------------------

struct TEditCase {
  const char* Name;
  void (*Edit)(TSynEditLines& lines);
  TBufferCoord Expected;  // of the place at line 5, column 4 of ten lines
};

// Names the failing case in gtest output instead of printing the function pointer.
void PrintTo(const TEditCase& row, std::ostream* out) {
  *out << row.Name;
}

class PlacesFollowEdits : public testing::TestWithParam<TEditCase> {};

TEST_P(PlacesFollowEdits, ThePlaceStaysOnItsLine) {
  TSynEditLines lines;
  for (int n = 1; n <= 10; ++n)
    lines.Add("line " + std::to_string(n));
  TPlaceHistory history;
  // A 5:4 is the place that follows the edits; C 5:4 is in another script and must not move.
  history.Jumped(At(kA, 5, 4), At(kC, 5, 4));
  // The follower must exist before the edit, since only edits made while it lives move the places
  // of kA.
  TPlaceFollower follower(history, kA, lines);
  GetParam().Edit(lines);
  EXPECT_THAT(history.Places(), ElementsAre(TPlace{kA, GetParam().Expected}, At(kC, 5, 4)))
      << "the place in another script stays";
}

INSTANTIATE_TEST_SUITE_P(Cases, PlacesFollowEdits,
                         testing::Values(TEditCase{"WholeLinesInsertedAbove",
                                                   [](TSynEditLines& lines) {
                                                     lines.InsertText({1, 2}, {"new", "new", ""});
                                                   },
                                                   {4, 7}},
                                         TEditCase{"ALineSplitAbove",
                                                   [](TSynEditLines& lines) {
                                                     lines.InsertText({3, 2}, {"", ""});
                                                   },
                                                   {4, 6}},
                                         TEditCase{"ItsOwnLineSplitAfterIt",
                                                   [](TSynEditLines& lines) {
                                                     lines.InsertText({6, 5}, {"", ""});
                                                   },
                                                   {4, 5}},
                                         TEditCase{"LinesInsertedBelow",
                                                   [](TSynEditLines& lines) {
                                                     lines.InsertText({1, 6}, {"new", ""});
                                                   },
                                                   {4, 5}},
                                         TEditCase{"TextTypedOnItsLine",
                                                   [](TSynEditLines& lines) {
                                                     // Six characters go in before column 4 on the
                                                     // place's line, yet its column stays 4: only the
                                                     // line follows.
                                                     lines.InsertText({1, 5}, {"typed "});
                                                   },
                                                   {4, 5}},
                                         TEditCase{"WholeLinesDeletedAbove",
                                                   [](TSynEditLines& lines) {
                                                     lines.DeleteText({1, 1}, {1, 3});
                                                   },
                                                   {4, 3}},
                                         TEditCase{"TwoLinesJoinedAbove",
                                                   [](TSynEditLines& lines) {
                                                     lines.DeleteText({7, 2}, {1, 3});
                                                   },
                                                   {4, 4}},
                                         TEditCase{"ItsLineDeleted",
                                                   [](TSynEditLines& lines) {
                                                     lines.DeleteText({1, 5}, {1, 6});
                                                   },
                                                   {1, 5}},
                                         TEditCase{"ABlockAroundItDeleted",
                                                   [](TSynEditLines& lines) {
                                                     lines.DeleteText({3, 3}, {2, 8});
                                                   },
                                                   {1, 4}},
                                         TEditCase{"LinesDeletedBelow",
                                                   [](TSynEditLines& lines) {
                                                     lines.DeleteText({1, 6}, {1, 9});
                                                   },
                                                   {4, 5}}),
                         [](const testing::TestParamInfo<TEditCase>& info) {
                           // Each case's Name becomes its test name, so names must stay distinct
                           // and made only of letters, digits and underscores.
                           return info.param.Name;
                         });

TEST(PlaceHistory, APlaceInAClosedScriptStaysWhereItWasAndCanBeGoneBackTo) {
  TSynEditLines lines;
  for (int n = 1; n <= 10; ++n)
    lines.Add("line " + std::to_string(n));
  TPlaceHistory history;
  // B 8 is the place left behind; the current place is A 2.
  history.Jumped(At(kB, 8), At(kA, 2));
  {
    // The follower lives only in this block; leaving it stops B's places from following these
    // lines.
    TPlaceFollower follower(history, kB, lines);
    // One line is inserted above B 8 while followed, so the place becomes B 9.
    lines.InsertText({1, 1}, {"new", ""});
  }
  // Closed: its text goes, its places stay where the text last had them.
  lines.InsertText({1, 1}, {"new", ""});
  EXPECT_EQ(history.Back(At(kA, 2)), At(kB, 9));
}

}  // namespace
}  // namespace zolt
