#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>

#include "platform/FileIO.h"

namespace zolt {
namespace {

TEST(FileIO, AbsolutePathKeepsEveryByteAndResolvesDotsByName) {
  char cwd[PATH_MAX];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  const std::string here(cwd);
  struct Case {
    std::string given;
    std::string expected;
  };
  const Case cases[] = {
      {"zolt\xE9.ini", here + "/zolt\xE9.ini"},  // Windows-1252 bytes are not UTF-8
      {"/scripts/../client/./zolt.ini", "/client/zolt.ini"},
      {"/client/zolt.ini", "/client/zolt.ini"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AbsolutePath(c.given), c.expected) << c.given;
}

}  // namespace
}  // namespace zolt
