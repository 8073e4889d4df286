#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/DdeClientConv.h"
#include "platform/DdeLocalLink.h"
#include "scripts/ClientLink.h"
#include "scripts/zoltscript_Classes.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

TEST(LoadSwitch, FollowsTheTableIgnoringCase) {
  const std::pair<const char*, const char*> cases[] = {
      {"aliases", "-a"}, {"users", "-ru"},  {"VARIABLES", "-rv"},
      {"Script", "-rs"}, {"mpopup", "-ps"}, {"cPopup", "-pc"},
      {"qpopup", "-pq"}, {"lpopup", "-pn"}, {"bpopup", "-pm"},
      {"remote", ""},    {"", ""}};
  for (const auto& [section, expected] : cases) {
    EXPECT_EQ(LoadSwitchFor(section), expected) << section;
  }
  EXPECT_EQ(ReloadCommandFor("users", "C:\\a b\\u.ini"), "/load -ru C:\\a b\\u.ini");
  EXPECT_EQ(ReloadCommandFor("other", "/x.ini"), "/load  /x.ini");
}

// A listener on a private link folder of the test's own, collecting every poke.
class ClientLinkTest : public testing::Test {
 protected:
  void SetUp() override { ::setenv("XDG_RUNTIME_DIR", FRuntime.Path("").c_str(), 1); }
  void TearDown() override { StopListening(); }

  void StartListening(const std::string& service) {
    FListener = std::thread([this, service] {
      ListenForPokes(service, FStop, [this](const TDdePoke& poke) {
        std::lock_guard lock(FMutex);
        FPokes.push_back(poke);
      });
    });
    const std::string socket = *LocalLinkSocketPath(service);
    struct stat info {};
    for (int i = 0; i < 200 && ::stat(socket.c_str(), &info) != 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  void StopListening() {
    if (!FListener.joinable()) return;
    FStop = true;
    FListener.join();
  }

  std::vector<TDdePoke> Pokes() {
    StopListening();  // the listener has taken every connection made before this
    std::lock_guard lock(FMutex);
    return FPokes;
  }

  test::ScratchDir FRuntime;
  std::atomic<bool> FStop{false};
  std::thread FListener;
  std::mutex FMutex;
  std::vector<TDdePoke> FPokes;
};

TEST_F(ClientLinkTest, ReloadPokesTheCommandWithItsNulToTopicCommandItemSpace) {
  StartListening("zolt");
  TDdeClientConv conversation;
  TScriptNodeInfo info{"/scripts dir/r.ini", false, "Users"};
  ReloadInClient(conversation, "zolt", info.ScriptFile, info);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto pokes = Pokes();
  ASSERT_EQ(pokes.size(), 1u);
  EXPECT_EQ(pokes[0].Topic, "COMMAND");
  EXPECT_EQ(pokes[0].Item, " ");
  EXPECT_EQ(pokes[0].Data, std::string("/load -ru /scripts dir/r.ini\0", 29));
}

TEST_F(ClientLinkTest, NoClientOrAnUnsafeServiceReachesNothingQuietly) {
  StartListening("zolt");
  TDdeClientConv conversation;
  const TScriptNodeInfo info{"/a.ini", false, "aliases"};
  const auto started = std::chrono::steady_clock::now();
  for (const char* service : {"other", "", ".", "..", "../dde/zolt", "../../x"}) {
    ReloadInClient(conversation, service, "/a.ini", info);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500));
  EXPECT_TRUE(Pokes().empty());
}

TEST_F(ClientLinkTest, AFolderOpenToOthersIsRefused) {
  StartListening("zolt");
  ::chmod(FRuntime.Path("zoltscript/dde").c_str(), 0755);
  TDdeClientConv conversation;
  conversation.SetLink("zolt", "COMMAND");
  EXPECT_FALSE(conversation.OpenLink());
  ::chmod(FRuntime.Path("zoltscript/dde").c_str(), 0700);
  EXPECT_TRUE(conversation.OpenLink());
}

TEST_F(ClientLinkTest, AStaleSocketFailsAtOnce) {
  StartListening("zolt");
  StopListening();
  ::mkdir(FRuntime.Path("zoltscript").c_str(), 0700);
  ::mkdir(FRuntime.Path("zoltscript/dde").c_str(), 0700);
  // A socket file whose listener died without removing it.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = *LocalLinkSocketPath("stale");
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
  TDdeClientConv conversation;
  conversation.SetLink("stale", "COMMAND");
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(conversation.OpenLink());
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(100));
}

}  // namespace
}  // namespace zolt
