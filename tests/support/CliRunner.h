// Runs the zoltscript executable that CTest names in ZOLT_EXE.
#pragma once

#include <string>
#include <vector>

namespace zolt::test {

struct CliResult {
  int exitCode = -1;
  std::string out;
  std::string err;
  // The last line of stderr, where the tools put their error text.
  std::string LastErrorLine() const;
};

CliResult RunZoltscript(const std::vector<std::string>& args, const std::string& input = {});

}  // namespace zolt::test
