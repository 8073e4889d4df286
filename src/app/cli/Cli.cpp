#include "Cli.h"

#include <malloc.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "Commands.h"

namespace zolt::cli {
namespace {

// One command a line, in the order --help lists them.
const auto kCommands = std::to_array<const Command*>({
    &kListCommand,
    &kCatCommand,
    &kPutCommand,
    &kGrepCommand,
    &kCompileCommand,
    &kMatchCommand,
    &kTokensCommand,
    &kSchemeCommand,
    &kExportCommand,
    &kReloadCommand,
    &kListenCommand,
    &kBridgeCommand,
    &kCheckCommand,
    &kOutlineCommand,
    &kDefinitionCommand,
    &kUsesCommand,
    &kCompleteCommand,
    &kLspCommand,
});

const Command* FindCommand(std::string_view name) {
  for (const Command* command : kCommands) {
    if (command->name == name) return command;
  }
  return nullptr;
}

std::string_view Synopsis(const Command& command) {
  return command.usage.substr(0, command.usage.find('\n'));
}

std::string ProgramHelp() {
  std::string text =
      "Usage: zoltscript [MAIN_INI]          start the editor (on MAIN_INI if given)\n"
      "       zoltscript COMMAND [ARGS...]   run a tool without a window\n"
      "\nCommands:\n";
  for (const Command* command : kCommands)
    text.append("  ").append(Synopsis(*command)).append("\n");
  text += "\nzoltscript COMMAND --help shows the details of a command.\n";
  return text;
}

bool IsProgramOption(std::string_view argument) {
  return argument == "--help" || argument == "-h" || argument == "--version";
}

bool IsExistingFile(const char* path) {
  struct stat info {};
  return *path != '\0' && ::stat(path, &info) == 0 && !S_ISDIR(info.st_mode);
}

void PrintVersion() {
  WriteOut(std::string("zoltscript ") + ZOLT_VERSION + "\n");
}

}  // namespace

TCallKind KindOfCall(int argc, char** argv) {
  if (argc < 2) return TCallKind::Editor;
  const std::string_view first = argv[1];
  if (IsProgramOption(first) || FindCommand(first)) return TCallKind::Tool;
  // A mistyped command must not start a window (or fail for want of a display).
  return IsExistingFile(argv[1]) ? TCallKind::Editor : TCallKind::Unknown;
}

int RunUnknown(char** argv) {
  std::fprintf(stderr, "%szoltscript: unknown command '%s'\n", ProgramHelp().c_str(), argv[1]);
  return 2;
}

int Run(int argc, char** argv) {
  // The tools read many files in a row: keep freed memory for the next file instead of handing
  // it back to the kernel and faulting it in again, which costs more than the reading itself.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
  const std::string_view first = argv[1];
  if (first == "--help" || first == "-h") {
    WriteOut(ProgramHelp());
    return 0;
  }
  if (first == "--version") {
    PrintVersion();
    return 0;
  }
  const Command& command = *FindCommand(first);
  std::vector<std::string> raw(argv + 2, argv + argc);
  if (!raw.empty() && (raw[0] == "--help" || raw[0] == "-h")) {
    WriteOut(std::string("Usage: zoltscript ").append(command.usage).append("\n"));
    return 0;
  }
  try {
    const Arguments args(std::move(raw), command.flags, command.valueOptions);
    const int status = command.run(args);
    FlushOut();
    return status;
  } catch (const std::bad_alloc&) {
    // Readers name the file they ran out of memory on; this is what is left.
    FlushOut();
    std::fprintf(stderr, "Out of memory in zoltscript %s\n", first.data());
    return 2;
  } catch (const std::exception& error) {
    FlushOut();
    std::fprintf(stderr, "%s\n", error.what());
    return 2;
  }
}

}  // namespace zolt::cli
