#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/LineDiff.h"

namespace zolt {
namespace {

using Lines = std::vector<std::string>;

TEST(LineDiff, MarksTheLinesThatTheOtherTextDoesNotHold) {
  struct Case {
    const char* name;
    Lines lines;
    Lines other;
    std::vector<bool> differs;
  };
  const Case cases[] = {
      {"Same", {"a", "b"}, {"a", "b"}, {false, false}},
      {"OneChanged", {"a", "x", "c"}, {"a", "b", "c"}, {false, true, false}},
      {"OneAdded", {"a", "new", "b"}, {"a", "b"}, {false, true, false}},
      {"OneRemovedMarksNothing", {"a", "c"}, {"a", "b", "c"}, {false, false}},
      {"Moved", {"b", "a", "c"}, {"a", "b", "c"}, {false, true, false}},
      {"RepeatedLinesMatchOnce", {"x", "x", "x"}, {"x"}, {false, true, true}},
      {"AgainstNothing", {"a", "b"}, {}, {true, true}},
      {"NothingAgainst", {}, {"a"}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LinesNotIn(c.lines, c.other), c.differs) << c.name;
}

TEST(LineDiff, TooLargeAMiddleIsMarkedWhole) {
  Lines lines{"same"};
  Lines other{"same"};
  for (int i = 0; i < 3000; ++i) {
    lines.push_back("mine " + std::to_string(i));
    other.push_back("theirs " + std::to_string(i));
  }
  lines.push_back("end");
  other.push_back("end");
  const std::vector<bool> differs = LinesNotIn(lines, other);
  EXPECT_FALSE(differs.front());
  EXPECT_FALSE(differs.back());
  EXPECT_EQ(std::count(differs.begin(), differs.end(), true), 3000);
}

}  // namespace
}  // namespace zolt
