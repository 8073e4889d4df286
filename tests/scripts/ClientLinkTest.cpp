/*
 * Tests how the editor tells a running client to reload a script: the table from section name to
 * load switch, the /load command text, and the poke that reaches the client over a local socket
 * link. A PokeListener fixture serves one service under its own link folder and records each
 * poke's topic, item and data, so tests can read back what ReloadInClient sent. The remaining
 * tests call TDdeClientConv directly. They show that SetLink and OpenLink refuse a link folder
 * open to group or others, and that they give up at once on a socket file nobody listens on.
 */
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "platform/DdeClientConv.h"
#include "platform/DdeLocalLink.h"
#include "scripts/ClientLink.h"
#include "scripts/zoltscript_Classes.h"
#include "support/PokeListener.h"

namespace zolt {
namespace {

TEST(LoadSwitch, FollowsTheTableIgnoringCase) {
  // Section names map to a load switch regardless of letter case. Any name outside the table, the
  // empty name included, maps to an empty switch.
  const std::pair<const char*, const char*> cases[] = {
      {"aliases", "-a"}, {"users", "-ru"},  {"VARIABLES", "-rv"},
      {"Script", "-rs"}, {"mpopup", "-ps"}, {"cPopup", "-pc"},
      {"qpopup", "-pq"}, {"lpopup", "-pn"}, {"bpopup", "-pm"},
      {"remote", ""},    {"", ""}};
  for (const auto& [section, expected] : cases) {
    EXPECT_EQ(LoadSwitchFor(section), expected) << section;
  }
  // The path is appended as it stands, its blanks unquoted, and an empty switch leaves two blanks
  // between /load and the path.
  EXPECT_EQ(ReloadCommandFor("users", "C:\\a b\\u.ini"), "/load -ru C:\\a b\\u.ini");
  EXPECT_EQ(ReloadCommandFor("other", "/x.ini"), "/load  /x.ini");
}

// A listener on a private link folder of the test's own, collecting every poke.
class ClientLinkTest : public testing::Test {
 protected:
  // Listens as the service "zolt", the name the tests pass to ReloadInClient and SetLink.
  test::PokeListener FListener{"zolt"};
};

TEST_F(ClientLinkTest, ReloadPokesTheCommandWithItsNulToTopicCommandItemSpace) {
  TDdeClientConv conversation;
  // The section is "Users" in mixed case, which still selects the -ru switch.
  TScriptNodeInfo info{"/scripts dir/r.ini", false, "Users"};
  ReloadInClient(conversation, "zolt", info.ScriptFile, info);
  const auto pokes = FListener.Pokes();
  ASSERT_EQ(pokes.size(), 1u);
  EXPECT_EQ(pokes[0].Topic, "COMMAND");
  EXPECT_EQ(pokes[0].Item, " ");
  // The data is the command plus one terminating NUL: 28 bytes of text and the NUL make 29. The
  // string is built with an explicit length so the NUL is kept.
  EXPECT_EQ(pokes[0].Data, std::string("/load -ru /scripts dir/r.ini\0", 29));
}

TEST_F(ClientLinkTest, NoClientOrAnUnsafeServiceReachesNothingQuietly) {
  TDdeClientConv conversation;
  const TScriptNodeInfo info{"/a.ini", false, "aliases"};
  const auto started = std::chrono::steady_clock::now();
  // None of these names reaches the listener. "other" has no listener, and the rest are empty, dot
  // names or paths that climb out of the link folder.
  for (const char* service : {"other", "", ".", "..", "../dde/zolt", "../../x"}) {
    ReloadInClient(conversation, service, "/a.ini", info);
  }
  // The whole loop finishing within 500 ms shows that each refusal returns at once rather than
  // waiting.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500));
  EXPECT_TRUE(FListener.Pokes().empty());
}

TEST_F(ClientLinkTest, AFolderOpenToOthersIsRefused) {
  ::chmod(FListener.RuntimePath("zoltscript/dde").c_str(), 0755);
  TDdeClientConv conversation;
  conversation.SetLink("zolt", "COMMAND");
  EXPECT_FALSE(conversation.OpenLink());
  ::chmod(FListener.RuntimePath("zoltscript/dde").c_str(), 0700);
  EXPECT_TRUE(conversation.OpenLink());
}

TEST_F(ClientLinkTest, AStaleSocketFailsAtOnce) {
  // mkdir's result is not checked, so these folders may already exist.
  FListener.Stop();
  ::mkdir(FListener.RuntimePath("zoltscript").c_str(), 0700);
  ::mkdir(FListener.RuntimePath("zoltscript/dde").c_str(), 0700);
  // A socket file whose listener died without removing it.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = *LocalLinkSocketPath("stale");
  std::strcpy(address.sun_path, path.c_str());
  // bind creates the socket file. Closing the descriptor without unlinking leaves that file on
  // disk with nothing listening.
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
  TDdeClientConv conversation;
  conversation.SetLink("stale", "COMMAND");
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(conversation.OpenLink());
  // OpenLink must fail within 100 ms, so a connect that finds no listener has to give up at once.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(100));
}

}  // namespace
}  // namespace zolt
