#include <atomic>
#include <csignal>

#include "Commands.h"
#include "platform/DdeClientConv.h"
#include "platform/DdeLocalLink.h"
#include "scripts/ClientLink.h"
#include "scripts/zoltscript_Classes.h"

namespace zolt::cli {
namespace {

std::atomic<bool> gStopListening{false};

void RequestStop(int) {
  gStopListening.store(true);
}

int Reload(const Arguments& args) {
  args.ExpectOperands(3, 3);
  TScriptNodeInfo info;
  info.SectionName = args.Operands()[1];
  TDdeClientConv conversation;
  ReloadInClient(conversation, args.Operands()[0], args.Operands()[2], info);
  return 0;
}

int Listen(const Arguments& args) {
  args.ExpectOperands(1, 1);
  // Ending on a signal removes the socket, so the next listener finds no stale one.
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  ListenForPokes(args.Operands()[0], gStopListening, [](const TDdePoke& poke) {
    std::string_view command = poke.Data;
    if (!command.empty() && command.back() == '\0') command.remove_suffix(1);
    WriteOut(std::string(command) + "\n");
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

}  // namespace zolt::cli
