#include "WineDdeBridge.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "DdeBridgeProtocol.h"
#include "DdeLocalLink.h"
#include "Deadline.h"
#include "Messages.h"

extern char** environ;

namespace zolt {
namespace {

// How often a wait looks at the stop flag and at whether the program still runs.
constexpr int kSliceMs = 100;
constexpr std::chrono::seconds kEndLimit{2};

// Writing to a program that has just died raises SIGPIPE, which would end this process. The
// signal is held back while writing, and one that the writing raised is discarded.
class SigpipeHeldBack {
 public:
  SigpipeHeldBack() {
    sigemptyset(&FPipe);
    sigaddset(&FPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &FPipe, &FPrevious);
  }
  ~SigpipeHeldBack() {
    if (FRaised) {
      const timespec immediately{};
      sigtimedwait(&FPipe, nullptr, &immediately);
    }
    pthread_sigmask(SIG_SETMASK, &FPrevious, nullptr);
  }
  SigpipeHeldBack(const SigpipeHeldBack&) = delete;
  SigpipeHeldBack& operator=(const SigpipeHeldBack&) = delete;
  void NoteRaised() { FRaised = true; }

 private:
  sigset_t FPipe;
  sigset_t FPrevious;
  bool FRaised = false;
};

class SpawnSettings {
 public:
  SpawnSettings(int input, int output) {
    posix_spawn_file_actions_init(&FActions);
    posix_spawn_file_actions_adddup2(&FActions, input, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&FActions, output, STDOUT_FILENO);
    posix_spawnattr_init(&FAttributes);
    // A group of its own: Ctrl+C in the terminal reaches the bridge, which ends the program.
    posix_spawnattr_setpgroup(&FAttributes, 0);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&FAttributes, &signals);
    for (const int number : {SIGPIPE, SIGINT, SIGTERM})
      sigaddset(&signals, number);
    posix_spawnattr_setsigdefault(&FAttributes, &signals);
    posix_spawnattr_setflags(
        &FAttributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnSettings() {
    posix_spawnattr_destroy(&FAttributes);
    posix_spawn_file_actions_destroy(&FActions);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;
  const posix_spawn_file_actions_t* Actions() const { return &FActions; }
  const posix_spawnattr_t* Attributes() const { return &FAttributes; }

 private:
  posix_spawn_file_actions_t FActions;
  posix_spawnattr_t FAttributes;
};

// This process's environment, with Wine's own notes silenced unless the user asked for them:
// they would mix with the bridge's lines.
std::vector<char*> ProgramEnvironment() {
  std::vector<char*> variables;
  for (char** variable = environ; *variable != nullptr; ++variable)
    variables.push_back(*variable);
  static char quietWine[] = "WINEDEBUG=-all";
  if (std::getenv("WINEDEBUG") == nullptr) variables.push_back(quietWine);
  variables.push_back(nullptr);
  return variables;
}

TWineDdeBridge::TOutcome DescribeAnswer(std::string_view answer) {
  if (answer == kBridgeSent) return {true, "sent"};
  if (answer == kBridgeNoServer) return {false, "not sent: no DDE server answered"};
  if (answer == kBridgeRefused) return {false, "not sent: the DDE library did not take the poke"};
  return {false, "not sent: the Windows program gave an unknown answer"};
}

}  // namespace

TWineDdeBridge::TWineDdeBridge(std::string wineProgram, std::string windowsProgram,
                               std::string service, const std::atomic<bool>& stop, TLimits limits)
    : FWine(std::move(wineProgram)),
      FWindowsProgram(std::move(windowsProgram)),
      FService(std::move(service)),
      FStop(stop),
      FLimits(limits) {
  if (const std::string reason = Launch(); !reason.empty()) {
    RaiseError("Cannot start %s: %s", {FWine, reason});
  }
}

TWineDdeBridge::TWineDdeBridge(std::string wineProgram, std::string windowsProgram,
                               std::string service, const std::atomic<bool>& stop)
    : TWineDdeBridge(std::move(wineProgram), std::move(windowsProgram), std::move(service), stop,
                     TLimits{}) {}

TWineDdeBridge::~TWineDdeBridge() {
  End(false);
}

TWineDdeBridge::TOutcome TWineDdeBridge::Forward(const TDdePoke& poke) {
  // The Windows transport adds the NUL again.
  const std::string request =
      FormatBridgeRequest({FService, poke.Topic, poke.Item, std::string(PokedCommand(poke))});
  std::string restarted;
  // A program that died since the last command is seen here; one that dies while taking this
  // command gets one successor, so that the command still arrives.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!IsRunning()) {
      if (const std::string reason = Launch(); !reason.empty()) {
        return {false, FormatMessage("not sent: cannot start %s: %s", {FWine, reason})};
      }
      restarted = " (the Windows program was started again)";
    }
    const TDeadline deadline(FAnswered ? FLimits.Answer : FLimits.Start);
    std::string answer;
    TWait wait = Send(request, deadline);
    if (wait == TWait::Done) wait = AwaitAnswer(answer, deadline);
    switch (wait) {
      case TWait::Done: {
        TOutcome outcome = DescribeAnswer(answer);
        outcome.Text += restarted;
        return outcome;
      }
      case TWait::Gone:
        End(true);
        continue;
      case TWait::TimedOut:
        End(true);
        return {false, "not sent: the Windows program did not answer in time"};
      case TWait::Interrupted:
        return {false, "not sent: the bridge is stopping"};
    }
  }
  return {false, "not sent: the Windows program stopped"};
}

std::string TWineDdeBridge::Launch() {
  int input[2];
  int output[2];
  if (::pipe2(input, O_CLOEXEC) != 0) return std::strerror(errno);
  TUniqueFd programInput(input[0]);
  FToProgram.Reset(input[1]);
  if (::pipe2(output, O_CLOEXEC) != 0) return std::strerror(errno);
  FFromProgram.Reset(output[0]);
  TUniqueFd programOutput(output[1]);

  const SpawnSettings settings(programInput.get(), programOutput.get());
  std::vector<char*> arguments = {const_cast<char*>(FWine.c_str()),
                                  const_cast<char*>(FWindowsProgram.c_str()), nullptr};
  std::vector<char*> environment = ProgramEnvironment();
  const int error = ::posix_spawnp(&FPid, FWine.c_str(), settings.Actions(), settings.Attributes(),
                                   arguments.data(), environment.data());
  if (error != 0) {
    FPid = -1;
    FToProgram.Reset();
    FFromProgram.Reset();
    return std::strerror(error);
  }
  ::fcntl(FToProgram.get(), F_SETFL, O_NONBLOCK);
  ::fcntl(FFromProgram.get(), F_SETFL, O_NONBLOCK);
  FReceived.clear();
  FAnswered = false;
  return {};
}

bool TWineDdeBridge::IsRunning() {
  if (FPid > 0 && ::waitpid(FPid, nullptr, WNOHANG) == 0) return true;
  FPid = -1;  // reaped, or never started
  return false;
}

void TWineDdeBridge::End(bool kill) {
  FToProgram.Reset();  // the end of its input: the program ends by itself
  if (FPid > 0) {
    const TDeadline deadline(kill ? std::chrono::seconds(0) : kEndLimit);
    while (::waitpid(FPid, nullptr, WNOHANG) == 0) {
      if (deadline.Passed()) {
        ::kill(FPid, SIGKILL);
        ::waitpid(FPid, nullptr, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  FPid = -1;
  FFromProgram.Reset();
}

TWineDdeBridge::TWait TWineDdeBridge::Send(std::string_view bytes, const TDeadline& deadline) {
  SigpipeHeldBack sigpipe;
  while (!bytes.empty()) {
    const ssize_t written = ::write(FToProgram.get(), bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (errno == EPIPE) {
      sigpipe.NoteRaised();
      return TWait::Gone;
    } else if (errno != EAGAIN && errno != EINTR) {
      return TWait::Gone;
    } else if (const TWait wait = WaitForSlice(FToProgram.get(), POLLOUT, deadline);
               wait != TWait::Done) {
      return wait;
    }
  }
  return TWait::Done;
}

TWineDdeBridge::TWait TWineDdeBridge::AwaitAnswer(std::string& answer, const TDeadline& deadline) {
  bool gone = false;
  for (;;) {
    if (const std::size_t end = FReceived.find('\n'); end != std::string::npos) {
      answer = FReceived.substr(0, end);
      FReceived.erase(0, end + 1);
      if (!answer.empty() && answer.back() == '\r') answer.pop_back();
      FAnswered = true;
      return TWait::Done;
    }
    char buffer[256];
    const ssize_t got = ::read(FFromProgram.get(), buffer, sizeof buffer);
    if (got > 0) {
      FReceived.append(buffer, static_cast<std::size_t>(got));
      continue;
    }
    if (gone || got == 0 || (errno != EAGAIN && errno != EINTR)) return TWait::Gone;
    const TWait wait = WaitForSlice(FFromProgram.get(), POLLIN, deadline);
    // An answer written just before the program ended is still read.
    gone = wait == TWait::Gone;
    if (wait != TWait::Done && !gone) return wait;
  }
}

// Waits up to one slice for fd; Done means "look again", whatever the reason.
TWineDdeBridge::TWait TWineDdeBridge::WaitForSlice(int fd, short events,
                                                   const TDeadline& deadline) {
  if (FStop.load()) return TWait::Interrupted;
  if (deadline.Passed()) return TWait::TimedOut;
  pollfd waitFor{fd, events, 0};
  if (::poll(&waitFor, 1, std::min(kSliceMs, deadline.MillisecondsLeft())) > 0) {
    return TWait::Done;
  }
  // Wine may keep the program's output open after the program has gone, so its end is
  // looked for directly.
  return IsRunning() ? TWait::Done : TWait::Gone;
}

}  // namespace zolt
