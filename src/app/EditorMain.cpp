// zoltscript-editor: the editor's window, which zoltscript starts when given no sub-command.
#include <csignal>

#include "EditorApp.h"

int main(int argc, char** argv) {
  // A save beyond the file-size limit must fail with an error, not kill the program.
  std::signal(SIGXFSZ, SIG_IGN);
  return zolt::RunEditor(argc, argv);
}
