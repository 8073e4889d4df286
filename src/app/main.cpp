// zoltscript: the editor, or with a sub-command one of its headless tools.
#include <csignal>

#include "EditorApp.h"
#include "cli/Cli.h"

int main(int argc, char** argv) {
  // A save beyond the file-size limit must fail with an error, not kill the program.
  std::signal(SIGXFSZ, SIG_IGN);
  if (zolt::cli::IsCommandLineCall(argc, argv)) return zolt::cli::Run(argc, argv);
  return zolt::RunEditor(argc, argv);
}
