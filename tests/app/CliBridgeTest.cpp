// `zoltscript bridge` with a stand-in for Wine (FakeWine.cpp): a reload reaches it and is
// reported, a signal ends the bridge and removes its socket, and what keeps it from starting
// is said. zoltscript runs from a folder of its own, where the Windows program is or is not.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/CliRunner.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

using namespace std::chrono_literals;

class CliBridgeTest : public testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_RUNTIME_DIR", FRuntime.Path("").c_str(), 1);
    ::setenv("ZOLT_FAKE_WINE_LOG", FProgramDir.Path("requests").c_str(), 1);
    ::unsetenv("ZOLT_FAKE_WINE_ANSWERS");
  }

  // zoltscript in a folder of its own, with or without a Windows program beside it.
  std::string Program(bool withWindowsProgram) const {
    const std::string program = FProgramDir.Path("zoltscript");
    std::error_code linkFailed;
    std::filesystem::create_hard_link(std::getenv("ZOLT_EXE"), program, linkFailed);
    if (linkFailed) std::filesystem::copy_file(std::getenv("ZOLT_EXE"), program);
    if (withWindowsProgram) FProgramDir.Write("zoltscript-bridge.exe", "MZ");
    return program;
  }

  // Starts program with args, its stdout into a pipe and its stderr into a file.
  pid_t Start(const std::string& program, std::vector<std::string> args) {
    int out[2];
    EXPECT_EQ(::pipe(out), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::freopen(FProgramDir.Path("stderr").c_str(), "wb", stderr);
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (std::string& arg : args)
        argv.push_back(arg.data());
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    FOut = out[0];
    return child;
  }

  // The next line of output; what came of it when none arrives in time.
  std::string ReadLine() const {
    std::string line;
    char byte = 0;
    pollfd waitFor{FOut, POLLIN, 0};
    while (::poll(&waitFor, 1, 10000) == 1 && ::read(FOut, &byte, 1) == 1 && byte != '\n') {
      line.push_back(byte);
    }
    return line;
  }

  std::string LastErrorLine() const {
    std::string text = test::ReadBytes(FProgramDir.Path("stderr"));
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text.substr(text.rfind('\n') + 1);
  }

  static int ExitStatus(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  bool SocketExists(const std::string& service) const {
    struct stat info {};
    return ::stat(FRuntime.Path("zoltscript/dde/" + service).c_str(), &info) == 0;
  }

  test::ScratchDir FRuntime;
  test::ScratchDir FProgramDir;
  int FOut = -1;
};

TEST_F(CliBridgeTest, ForwardsAReloadAndEndsOnASignal) {
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal));
    const std::string program = Program(true);
    const pid_t bridge = Start(program, {"bridge", "--wine", ZOLT_FAKE_WINE, "zolt"});
    for (int i = 0; i < 500 && !SocketExists("zolt"); ++i)
      std::this_thread::sleep_for(10ms);
    EXPECT_EQ(test::RunZoltscript({"reload", "zolt", "script", "C:\\My Scripts\\a b.ini"}).exitCode,
              0);
    EXPECT_EQ(ReadLine(), "/load -rs C:\\My Scripts\\a b.ini\tsent");
    ::kill(bridge, signal);
    EXPECT_EQ(ExitStatus(bridge), 0);
    EXPECT_FALSE(SocketExists("zolt")) << "the socket is removed on exit";
    ::close(FOut);
    std::filesystem::remove(program);
  }
}

TEST_F(CliBridgeTest, SaysWhatKeepsItFromStarting) {
  struct Row {
    const char* name;
    bool windowsProgramBuilt;
    std::vector<std::string> args;
    std::string error;
  };
  const Row rows[] = {
      {"the Windows program was not built",
       false,
       {"bridge", "zolt"},
       FProgramDir.Path("zoltscript-bridge.exe") +
           " was not built: it needs mingw-w64 (Debian package g++-mingw-w64-x86-64) when "
           "zoltscript is built; install it and build again, or build it with "
           "tools/win/build.sh FOLDER zoltscript-bridge.exe and put it beside zoltscript"},
      {"no such Wine",
       true,
       {"bridge", "--wine", "/nonexistent/wine", "zolt"},
       "Cannot start /nonexistent/wine: No such file or directory"},
      {"a service name that is no file name",
       true,
       {"bridge", "../zolt"},
       "Invalid service name ../zolt"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove(FProgramDir.Path("zoltscript-bridge.exe"));
    const std::string program = Program(row.windowsProgramBuilt);
    const pid_t bridge = Start(program, row.args);
    EXPECT_EQ(ExitStatus(bridge), 2);
    EXPECT_EQ(LastErrorLine(), row.error);
    ::close(FOut);
    std::filesystem::remove(program);
  }
}

}  // namespace
}  // namespace zolt
