// "zoltscript lsp": the language server for other editors, on standard input and output, with
// the same help file, word lists and completion words as the editor.
#include <csignal>
#include <iostream>

#include "Commands.h"
#include "EditorWords.h"
#include "lsp/LspServer.h"

namespace zolt::cli {
namespace {

int Lsp(const Arguments& args) {
  args.ExpectOperands(0, 0);
  const TEditorWords words;
  const lsp::TLspEnvironment environment{&words.Help, words.BuiltIn, words.Syn.WordCharSet()};
  // A client that goes away ends the output; the server then stops at the end of its input
  // instead of being killed half-way through a write.
  std::signal(SIGPIPE, SIG_IGN);
  // The messages are bytes counted by their headers: no line discipline, no stdio in between.
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  return lsp::TLspServer(environment, ZOLT_VERSION).Run(std::cin, std::cout);
}

}  // namespace

const Command kLspCommand = {
    "lsp",
    "lsp                             a language server on stdin/stdout for other editors\n"
    "Speaks the Language Server Protocol 3.17 (JSON-RPC messages with Content-Length headers)\n"
    "on standard input and output until its input closes or the client sends exit. It offers\n"
    "the problems check reports as diagnostics (on open, change and save), the outline as\n"
    "document symbols, the definitions and the calls of the alias under the cursor across the\n"
    "catalogue, the completion list and the help topic of the word under the cursor. The\n"
    "catalogue is that of the zolt.ini in the workspace folder, or of the main INI file that\n"
    "initializationOptions.mainIni names; the text of open documents counts over the files on\n"
    "disk. Each file is Windows-1252 or UTF-8 as the editor reads it, an open one as its file on\n"
    "disk reads (a new one Windows-1252); positions count UTF-16 units and are those of the\n"
    "file as it lies on disk (for an INI-layout script inside the line of its nN= key). An INI\n"
    "file outside the catalogue is served as its script sections ([script], [aliases], the\n"
    "popup sections ...).\n"
    "Exit status 0 when the input ends and for an exit after shutdown, 1 for an exit without\n"
    "shutdown.",
    Lsp,
    {},
    {}};

}  // namespace zolt::cli
