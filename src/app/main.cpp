// zoltscript: with a sub-command one of the headless tools, else the editor. The editor is a
// program of its own beside this one (zoltscript-editor), started in this process's place, so
// that the tools never load the GUI libraries: loading them costs more than a whole search.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/Cli.h"
#include "platform/FileIO.h"

namespace {

int StartEditor(char** argv) {
  const std::string editor = zolt::ProgramDir() + "/zoltscript-editor";
  ::execv(editor.c_str(), argv);
  std::fprintf(stderr, "Cannot start %s: %s\n", editor.c_str(), std::strerror(errno));
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // A save beyond the file-size limit must fail with an error, not kill the program.
  std::signal(SIGXFSZ, SIG_IGN);
  switch (zolt::cli::KindOfCall(argc, argv)) {
    case zolt::cli::TCallKind::Tool:
      return zolt::cli::Run(argc, argv);
    case zolt::cli::TCallKind::Unknown:
      return zolt::cli::RunUnknown(argv);
    case zolt::cli::TCallKind::Editor:
      break;
  }
  return StartEditor(argv);
}
