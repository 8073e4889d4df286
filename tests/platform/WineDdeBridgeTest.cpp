// The bridge's Linux half against a stand-in for Wine and its Windows program (FakeWine.cpp):
// the exact request each command becomes, the outcome texts, and the program started again
// when it has died or hangs. The real program under Wine is tested by DdeBridgeWineTest.sh.
#include "platform/WineDdeBridge.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "platform/DdeBridgeProtocol.h"
#include "platform/DdeLocalLink.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

using namespace std::chrono_literals;

constexpr char kService[] = "Zolt Client";

TDdePoke Reload(std::string data) {
  return {"COMMAND", " ", std::move(data)};
}

bool EqualRequests(const TBridgeRequest& a, const TBridgeRequest& b) {
  return a.Service == b.Service && a.Topic == b.Topic && a.Item == b.Item && a.Command == b.Command;
}

class WineDdeBridgeTest : public testing::Test {
 protected:
  // A fresh log and list of answers for the program's next start.
  void Answering(const std::string& answers) {
    FLog = FDir.Path("requests" + std::to_string(++FLogCount));
    ::setenv("ZOLT_FAKE_WINE_LOG", FLog.c_str(), 1);
    ::setenv("ZOLT_FAKE_WINE_ANSWERS", answers.c_str(), 1);
  }

  std::unique_ptr<TWineDdeBridge> StartBridge(TWineDdeBridge::TLimits limits = {}) {
    return std::make_unique<TWineDdeBridge>(ZOLT_FAKE_WINE, "C:/bridge.exe", kService, FStop,
                                            limits);
  }

  // The commands that reached the program, in order.
  std::vector<std::string> ReceivedCommands() const {
    std::vector<std::string> commands;
    std::FILE* file = std::fopen(FLog.c_str(), "rb");
    if (file == nullptr) return commands;
    while (const auto request = ReadBridgeRequest(file)) {
      EXPECT_TRUE(EqualRequests(*request, {kService, "COMMAND", " ", request->Command}));
      commands.push_back(request->Command);
    }
    std::fclose(file);
    return commands;
  }

  static bool NoChildLeft() { return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

  test::ScratchDir FDir;
  std::string FLog;
  int FLogCount = 0;
  std::atomic<bool> FStop{false};
};

TEST_F(WineDdeBridgeTest, ForwardsEachCommandAndReportsTheOutcome) {
  struct Row {
    const char* name;
    const char* answer;
    std::string data;
    std::string command;
    const char* outcome;
  };
  const std::string awkward = "/load -rs C:\\My Scripts\\caf\xe9 $(touch x) `id`;|'\"\r\x1a";
  const Row rows[] = {
      {"blanks, a byte above 127 and shell characters", "sent", awkward + '\0', awkward, "sent"},
      {"data without its NUL", "sent", "/load -a a.ini", "/load -a a.ini", "sent"},
      {"no client running under Wine", "no-server", std::string("/load -a a.ini\0", 15),
       "/load -a a.ini", "not sent: no DDE server answered"},
      {"the DDE library refused the poke", "refused", std::string("/load -a a.ini\0", 15),
       "/load -a a.ini", "not sent: the DDE library did not take the poke"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Answering(row.answer);
    {
      const auto bridge = StartBridge();
      const auto outcome = bridge->Forward(Reload(row.data));
      EXPECT_EQ(outcome.Text, row.outcome);
      EXPECT_EQ(outcome.Sent, std::string_view(row.outcome) == "sent");
    }
    EXPECT_EQ(ReceivedCommands(), std::vector<std::string>{row.command});
    EXPECT_TRUE(NoChildLeft()) << "the program ends with the bridge";
  }
}

TEST_F(WineDdeBridgeTest, StartsTheProgramAgainWhenItHasDied) {
  struct Row {
    const char* name;
    const char* answers;
    std::vector<std::string> received;
  };
  const Row rows[] = {
      {"ended after a command", "sent+exit", {"first", "second"}},
      {"ended while taking a command", "sent,exit", {"first", "second", "second"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Answering(row.answers);
    const auto bridge = StartBridge();
    EXPECT_EQ(bridge->Forward(Reload("first")).Text, "sent");
    const auto outcome = bridge->Forward(Reload("second"));
    EXPECT_TRUE(outcome.Sent);
    EXPECT_EQ(outcome.Text, "sent (the Windows program was started again)");
    EXPECT_EQ(ReceivedCommands(), row.received);
  }
}

TEST_F(WineDdeBridgeTest, GivesUpOnAProgramThatDoesNotAnswerAndStartsAnotherOne) {
  Answering("sent,hang");
  // A program just started gets long to answer, a warm one does not.
  const auto bridge = StartBridge({1min, 200ms});
  EXPECT_EQ(bridge->Forward(Reload("first")).Text, "sent");
  EXPECT_EQ(bridge->Forward(Reload("second")).Text,
            "not sent: the Windows program did not answer in time");
  EXPECT_EQ(bridge->Forward(Reload("third")).Text, "sent (the Windows program was started again)");
  EXPECT_EQ(ReceivedCommands(), (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(WineDdeBridgeTest, AStopRequestEndsTheWait) {
  Answering("hang");
  const auto bridge = StartBridge({1min, 1min});
  std::thread stopper([this] {
    std::this_thread::sleep_for(200ms);
    FStop = true;
  });
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(bridge->Forward(Reload("first")).Text, "not sent: the bridge is stopping");
  EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);
  stopper.join();
}

TEST_F(WineDdeBridgeTest, AWineThatCannotStartIsNamed) {
  Answering("sent");
  try {
    TWineDdeBridge bridge("/nonexistent/wine", "C:/bridge.exe", kService, FStop);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Cannot start /nonexistent/wine: No such file or directory");
  }
}

}  // namespace
}  // namespace zolt
