// Hands the client link's commands to a client running under Wine, by DDE. Our Windows
// program (zoltscript-bridge.exe) runs under Wine once and is kept running, so a command
// costs one poke, not one Wine start; when it has died, the next command starts it again.
// Wine and the program are started directly, never through a shell.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>

#include "UniqueFd.h"

namespace zolt {

struct TDdePoke;
class TDeadline;

class TWineDdeBridge {
 public:
  struct TLimits {
    // For the first answer of a program just started: Wine may have to create its prefix.
    std::chrono::milliseconds Start{std::chrono::minutes(2)};
    std::chrono::milliseconds Answer{std::chrono::seconds(15)};
  };

  struct TOutcome {
    bool Sent = false;
    std::string Text;  // "sent", or "not sent: " and why
  };

  // Starts `wineProgram windowsProgram` at once, so that Wine is warm for the first command.
  // Throws "Cannot start %s: %s" when Wine cannot be started. Every wait ends early once
  // stop is set.
  TWineDdeBridge(std::string wineProgram, std::string windowsProgram, std::string service,
                 const std::atomic<bool>& stop, TLimits limits);
  TWineDdeBridge(std::string wineProgram, std::string windowsProgram, std::string service,
                 const std::atomic<bool>& stop);
  // Ends the program: the end of its input, and a kill when it lingers.
  ~TWineDdeBridge();
  TWineDdeBridge(const TWineDdeBridge&) = delete;
  TWineDdeBridge& operator=(const TWineDdeBridge&) = delete;

  // Pokes the command (the poke's data) to the service under Wine with the poke's topic and
  // item. Never throws: every problem is the outcome's text.
  TOutcome Forward(const TDdePoke& poke);

 private:
  enum class TWait { Done, Gone, TimedOut, Interrupted };

  std::string Launch();  // empty when started, else why not
  bool IsRunning();
  void End(bool kill);
  TWait Send(std::string_view bytes, const TDeadline& deadline);
  TWait AwaitAnswer(std::string& answer, const TDeadline& deadline);
  TWait WaitForSlice(int fd, short events, const TDeadline& deadline);

  const std::string FWine;
  const std::string FWindowsProgram;
  const std::string FService;
  const std::atomic<bool>& FStop;
  const TLimits FLimits;
  pid_t FPid = -1;
  TUniqueFd FToProgram;
  TUniqueFd FFromProgram;
  std::string FReceived;
  bool FAnswered = false;  // since the program was started
};

}  // namespace zolt
