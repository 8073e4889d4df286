#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "support/CliRunner.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

using test::RunZoltscript;

TEST(CliCat, PrintsEitherLayoutAndIndentsOnRequest) {
  test::ScratchDir dir;
  const std::string ini = dir.Write("a.ini", "[aliases]\nn0=/a {\nn1=  echo \xE9  \nn2=}\n");
  EXPECT_EQ(RunZoltscript({"cat", ini, "aliases"}).out, "/a {\necho \xE9  \n}\n");
  EXPECT_EQ(RunZoltscript({"cat", "--indent", ini, "aliases"}).out, "/a {\n  echo \xE9  \n  }\n");
  const std::string plain = dir.Write("a.txt", "x\r\ny\rz");
  EXPECT_EQ(RunZoltscript({"cat", plain}).out, "x\ny\nz\n");
  const auto missing = RunZoltscript({"cat", dir.Path("none.txt")});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.LastErrorLine(), "Cannot open file " + dir.Path("none.txt"));
}

TEST(CliPut, WritesAsSaveDoesKeepingTheFileMode) {
  test::ScratchDir dir;
  const std::string ini = dir.Write("a.ini", "[keep]\nk=1\n[s]\nn0=old\nn1=old\n");
  ::chmod(ini.c_str(), 0600);
  EXPECT_EQ(RunZoltscript({"put", ini, "s"}, "one\r\n  two\r\r\n").exitCode, 0);
  EXPECT_EQ(test::ReadBytes(ini), "[keep]\nk=1\n[s]\r\nn0=one\r\nn1=  two\r\r\n");
  struct stat info {};
  ::stat(ini.c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  const std::string plain = dir.Path("b.txt");
  EXPECT_EQ(RunZoltscript({"put", plain}, "a\nb").exitCode, 0);
  EXPECT_EQ(test::ReadBytes(plain), "a\r\nb\r\n");
  EXPECT_EQ(RunZoltscript({"put", dir.Path("no/such/dir.txt")}, "a\n").exitCode, 2);
}

TEST(CliReloadAndListen, TheListenerPrintsEachCommand) {
  test::ScratchDir runtime;
  ::setenv("XDG_RUNTIME_DIR", runtime.Path("").c_str(), 1);
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t listener = ::fork();
  if (listener == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    ::execl(std::getenv("ZOLT_EXE"), "zoltscript", "listen", "zolt", nullptr);
    ::_exit(127);
  }
  ::close(out[1]);
  const std::string socket = runtime.Path("zoltscript/dde/zolt");
  struct stat info {};
  for (int i = 0; i < 300 && ::stat(socket.c_str(), &info) != 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(RunZoltscript({"reload", "zolt", "mpopup", "C:\\my scripts\\p.ini"}).exitCode, 0);
  EXPECT_EQ(RunZoltscript({"reload", "nobody", "users", "/u.ini"}).exitCode, 0);
  EXPECT_EQ(RunZoltscript({"reload", "zolt", "aliases", "/a.ini"}).exitCode, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ::kill(listener, SIGTERM);
  std::string printed;
  char buffer[256];
  ssize_t got = 0;
  while ((got = ::read(out[0], buffer, sizeof buffer)) > 0)
    printed.append(buffer, got);
  ::close(out[0]);
  int status = 0;
  ::waitpid(listener, &status, 0);
  EXPECT_EQ(printed, "/load -ps C:\\my scripts\\p.ini\n/load -a /a.ini\n");
  EXPECT_NE(::stat(socket.c_str(), &info), 0) << "the socket is removed on exit";
}

}  // namespace
}  // namespace zolt
