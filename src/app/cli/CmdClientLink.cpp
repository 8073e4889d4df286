#include <sys/stat.h>

#include <atomic>
#include <csignal>

#include "Commands.h"
#include "platform/DdeClientConv.h"
#include "platform/DdeLocalLink.h"
#include "platform/FileIO.h"
#include "platform/Messages.h"
#include "platform/WineDdeBridge.h"
#include "scripts/ClientLink.h"
#include "scripts/zoltscript_Classes.h"

namespace zolt::cli {
namespace {

std::atomic<bool> gStopListening{false};

void RequestStop(int) {
  gStopListening.store(true);
}

// The same rule for every tool that names a service: refused before anything starts.
const std::string& ServiceOperand(const Arguments& args) {
  const std::string& service = args.Operands()[0];
  if (!IsSafeServiceName(service)) RaiseError("Invalid service name %s", {service});
  return service;
}

int Reload(const Arguments& args) {
  args.ExpectOperands(3, 3);
  const std::string& service = ServiceOperand(args);
  TScriptNodeInfo info;
  info.SectionName = args.Operands()[1];
  TDdeClientConv conversation;
  ReloadInClient(conversation, service, args.Operands()[2], info);
  return 0;
}

// Ending on a signal removes the socket, so the next listener finds no stale one.
void StopOnSignals() {
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
}

int Listen(const Arguments& args) {
  args.ExpectOperands(1, 1);
  const std::string& service = ServiceOperand(args);
  StopOnSignals();
  ListenForPokes(service, gStopListening, [](const TDdePoke& poke) {
    WriteOut(std::string(PokedCommand(poke)) + "\n");
    FlushOut();
  });
  return 0;
}

// The Windows half of the bridge is built (with mingw-w64) into the folder of the program.
std::string BridgeWindowsProgram() {
  const std::string path = ProgramDir() + "/zoltscript-bridge.exe";
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    RaiseError(
        "%s was not built: it needs mingw-w64 (Debian package g++-mingw-w64-x86-64) when "
        "zoltscript is built; install it and build again, or build it with tools/win/build.sh "
        "FOLDER zoltscript-bridge.exe and put it beside zoltscript",
        {path});
  }
  return path;
}

int Bridge(const Arguments& args) {
  args.ExpectOperands(1, 1);
  const std::string& service = ServiceOperand(args);
  const std::string* wine = args.Value("--wine");
  StopOnSignals();
  TWineDdeBridge bridge(wine != nullptr ? *wine : "wine", BridgeWindowsProgram(), service,
                        gStopListening);
  ListenForPokes(service, gStopListening, [&bridge](const TDdePoke& poke) {
    const TWineDdeBridge::TOutcome outcome = bridge.Forward(poke);
    WriteOut(std::string(PokedCommand(poke)) + "\t" + outcome.Text + "\n");
    FlushOut();
  });
  return 0;
}

}  // namespace

const Command kReloadCommand = {
    "reload",
    "reload SERVICE SECTION PATH     ask a running client to load PATH again\n"
    "Sends \"/load\" with the section's switch and PATH (unchanged) through the client link;\n"
    "succeeds also when no client listens.",
    Reload,
    {},
    {}};

const Command kListenCommand = {
    "listen",
    "listen SERVICE                  listen as a client would and print every command\n"
    "Runs until interrupted; creates its private folders when missing.",
    Listen,
    {},
    {}};

const Command kBridgeCommand = {
    "bridge",
    "bridge [--wine PROGRAM] SERVICE  forward each command to a client under Wine\n"
    "Listens as `listen` does and pokes each command by DDE to SERVICE under Wine, through\n"
    "zoltscript-bridge.exe, which runs under Wine beside the client and is kept running (and\n"
    "started again when it has died). Prints each command, a tab and the outcome: \"sent\", or\n"
    "\"not sent: \" and why. Runs until interrupted (SIGINT or SIGTERM).\n"
    "  --wine PROGRAM   the Wine to run it with (default: wine); WINEPREFIX chooses the prefix,\n"
    "                   which must be the client's",
    Bridge,
    {},
    {"--wine"}};

}  // namespace zolt::cli
