// Entry of the headless tools: "zoltscript SUBCOMMAND ...".
#pragma once

namespace zolt::cli {

// What the first argument asks for.
enum class TCallKind {
  Editor,   // none, or an existing file: the editor starts (on that main INI file)
  Tool,     // a sub-command, --help or --version: Run handles it
  Unknown,  // anything else: RunUnknown says so
};
TCallKind KindOfCall(int argc, char** argv);

// Prints "zoltscript: unknown command ..." after the list of commands; returns 2.
int RunUnknown(char** argv);

// Runs the call and returns the exit status.
int Run(int argc, char** argv);

}  // namespace zolt::cli
