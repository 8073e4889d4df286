// Entry of the headless tools: "zoltscript SUBCOMMAND ...".
#pragma once

namespace zolt::cli {

// True when argv names a sub-command, --help or --version (then Run handles it); otherwise
// the editor starts.
bool IsCommandLineCall(int argc, char** argv);

// Runs the call and returns the exit status.
int Run(int argc, char** argv);

}  // namespace zolt::cli
