#include <fcntl.h>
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
}

// Whatever cannot be read is an error naming the file and the reason, never an empty script.
TEST(CliCat, AScriptThatCannotBeReadIsAnError) {
  test::ScratchDir dir;
  ::mkdir(dir.Path("folder").c_str(), 0700);
  ::symlink("loop", dir.Path("loop").c_str());
  ::mkfifo(dir.Path("fifo").c_str(), 0600);
  const std::pair<std::string, std::string> files[] = {
      {"none.ini", "No such file or directory"},
      {"folder", "Is a directory"},
      {"loop", "Too many levels of symbolic links"},
      {"fifo", "Not a regular file"},
  };
  for (const auto& [name, reason] : files) {
    const std::string path = dir.Path(name);
    for (const std::vector<std::string>& call : {std::vector<std::string>{"cat", path},
                                                 {"cat", path, "script"},
                                                 {"cat", "--indent", path, "script"},
                                                 {"outline", path},
                                                 {"outline", path, "script"}}) {
      const auto result = RunZoltscript(call);
      EXPECT_EQ(result.exitCode, 2) << name << " " << call.size();
      EXPECT_EQ(result.LastErrorLine(), "Cannot open file " + path + ": " + reason);
    }
  }
}

TEST(CliPut, WritesAsSaveDoesKeepingTheFileMode) {
  test::ScratchDir dir;
  const std::string ini = dir.Write("a.ini", "[keep]\nk=1\n[s]\nn0=old\nn1=old\n");
  ::chmod(ini.c_str(), 0600);
  EXPECT_EQ(RunZoltscript({"put", ini, "s"}, "one\r\n  two\r\n").exitCode, 0);
  EXPECT_EQ(test::ReadBytes(ini), "[keep]\nk=1\n[s]\r\nn0=one\r\nn1=  two\r\n");
  struct stat info {};
  ::stat(ini.c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  const std::string plain = dir.Path("b.txt");
  EXPECT_EQ(RunZoltscript({"put", plain}, "a\nb").exitCode, 0);
  EXPECT_EQ(test::ReadBytes(plain), "a\r\nb\r\n");
  EXPECT_EQ(RunZoltscript({"put", dir.Path("no/such/dir.txt")}, "a\n").exitCode, 2);
}

// A line the layout cannot hold would read back as another script: refused, naming the line.
TEST(CliPut, RefusesALineThatWouldNotReadBack) {
  test::ScratchDir dir;
  const std::string ini = dir.Write("a.ini", "[s]\nn0=old\n");
  const std::string plain = dir.Write("b.txt", "old\r\n");
  const struct {
    std::vector<std::string> args;
    std::string input;
    std::string message;
  } cases[] = {
      {{"put", ini, "s"},
       "one\ntwo\r\r\n",
       "Cannot save " + ini + ": line 2 holds a carriage return (CR), which would not read back"},
      {{"put", ini, "s"},
       "a\rb\n",
       "Cannot save " + ini + ": line 1 holds a carriage return (CR), which would not read back"},
      {{"put", plain},
       std::string("one\ntw\0o\n", 9),
       "Cannot save " + plain + ": line 2 holds a NUL byte, which would not read back"},
      {{"put", plain},
       "a\rb\n",
       "Cannot save " + plain + ": line 1 holds a carriage return (CR), which would not read back"},
      {{"put", plain},
       "\xEF\xBB\xBF"
       "a\n",
       "Cannot save " + plain +
           ": line 1 holds a byte order mark at its start, which would not read back"},
  };
  for (const auto& c : cases) {
    const auto result = RunZoltscript(c.args, c.input);
    EXPECT_EQ(result.exitCode, 2) << c.message;
    EXPECT_EQ(result.LastErrorLine(), c.message);
  }
  EXPECT_EQ(test::ReadBytes(ini), "[s]\nn0=old\n");
  EXPECT_EQ(test::ReadBytes(plain), "old\r\n");
  // NUL is a character like any other in an INI line.
  EXPECT_EQ(RunZoltscript({"put", ini, "s"}, std::string("a\0b\n", 4)).exitCode, 0);
  EXPECT_EQ(RunZoltscript({"cat", ini, "s"}).out, std::string("a\0b\n", 4));
}

// Exit status of a shell line: stdin redirected in ways a pipe cannot.
int RunShell(const std::string& line) {
  const int status = std::system(line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The end of input is no empty script when reading failed.
TEST(CliPut, AFailedReadOfStdinLeavesTheScript) {
  test::ScratchDir dir;
  const std::string ini = dir.Write("a.ini", "[s]\nn0=keep\n");
  const std::string plain = dir.Write("b.txt", "keep\r\n");
  const std::string exe = std::string("'") + std::getenv("ZOLT_EXE") + "'";
  const std::string folder = "'" + dir.Path("") + "'";
  for (const std::string& target : {"'" + ini + "' s", "'" + plain + "'"}) {
    EXPECT_EQ(RunShell(exe + " put " + target + " < " + folder + " 2>/dev/null"), 2) << target;
    EXPECT_EQ(RunShell(exe + " put " + target + " <&- 2>/dev/null"), 2) << target;
  }
  EXPECT_EQ(test::ReadBytes(ini), "[s]\nn0=keep\n");
  EXPECT_EQ(test::ReadBytes(plain), "keep\r\n");
}

// A file too large for the memory the tools may use is an error naming it, in each reader.
// Under AddressSanitizer a limit on address space stops the sanitizer itself.
TEST(CliCat, RunningOutOfMemoryNamesTheFile) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
#endif
  test::ScratchDir dir;
  const std::string huge = dir.Path("huge.ini");
  // Sparse: 4 GiB of file, no disk.
  const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_EQ(::ftruncate(fd, 4LL << 30), 0);
  ::close(fd);
  const std::string mainIni = dir.Write("zolt.ini", "[rfiles]\nn0=huge.ini\n");
  const std::string exe = std::string("'") + std::getenv("ZOLT_EXE") + "'";
  const std::string reason = "Cannot open file " + huge + ": Cannot allocate memory";
  const struct {
    std::string args;
    std::string lastLine;
  } cases[] = {
      {"cat '" + huge + "' script", reason},
      {"cat '" + huge + "'", reason},
      {"outline '" + huge + "'", reason},
      {"grep x '" + mainIni + "'", "1 script could not be read"},
  };
  for (const auto& c : cases) {
    const std::string err = dir.Path("err.txt");
    EXPECT_EQ(RunShell("ulimit -v 1000000; " + exe + " " + c.args + " >/dev/null 2>'" + err + "'"),
              2)
        << c.args;
    const std::string printed = test::ReadBytes(err);
    EXPECT_NE(printed.find(reason + "\n"), std::string::npos) << c.args << ": " << printed;
    EXPECT_TRUE(printed.ends_with(c.lastLine + "\n")) << c.args << ": " << printed;
  }
}

// Our own writers serialise their read-modify-write of one INI file: no section is lost.
TEST(CliPut, ConcurrentPutsKeepEverySection) {
  test::ScratchDir dir;
  const std::string ini = dir.Write("a.ini", "[keep]\nk=1\n");
  const std::string input = dir.Write("in.txt", "echo line\n");
  const std::string exe = std::getenv("ZOLT_EXE");
  for (int round = 0; round < 100; ++round) {
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
      const std::string section = "s" + std::to_string(w);
      writers[w] = ::fork();
      if (writers[w] == 0) {
        ::dup2(::open(input.c_str(), O_RDONLY), 0);
        ::execl(exe.c_str(), "zoltscript", "put", ini.c_str(), section.c_str(), nullptr);
        ::_exit(127);
      }
    }
    for (const pid_t writer : writers) {
      int status = 0;
      ::waitpid(writer, &status, 0);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string text = test::ReadBytes(ini);
    ASSERT_NE(text.find("[s0]"), std::string::npos) << "round " << round;
    ASSERT_NE(text.find("[s1]"), std::string::npos) << "round " << round;
    test::WriteBytes(ini, "[keep]\nk=1\n");
  }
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
  // Every tool that names a service checks the name by the same rule.
  for (const std::string service : {"", ".", "..", "a/b"}) {
    for (const std::vector<std::string>& call :
         {std::vector<std::string>{"reload", service, "aliases", "/a.ini"},
          {"listen", service},
          {"bridge", service}}) {
      const auto refused = RunZoltscript(call);
      EXPECT_EQ(refused.exitCode, 2) << call[0] << " '" << service << "'";
      EXPECT_EQ(refused.LastErrorLine(), "Invalid service name " + service);
    }
  }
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
