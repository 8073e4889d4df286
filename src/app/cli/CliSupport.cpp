#include "CliSupport.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/FileIO.h"

namespace zolt::cli {

Arguments::Arguments(std::vector<std::string> raw, std::vector<std::string_view> knownFlags,
                     std::vector<std::string_view> valueOptions) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    std::string& arg = raw[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      FOperands.push_back(std::move(arg));
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (std::find(knownFlags.begin(), knownFlags.end(), arg) != knownFlags.end()) {
      FFlags.push_back(std::move(arg));
    } else if (std::find(valueOptions.begin(), valueOptions.end(), arg) != valueOptions.end()) {
      if (i + 1 >= raw.size()) throw CliError("Option " + arg + " needs a value");
      FValues.emplace_back(std::move(arg), std::move(raw[++i]));
    } else {
      throw CliError("Unknown option " + arg);
    }
  }
}

bool Arguments::Has(std::string_view flag) const {
  return std::find(FFlags.begin(), FFlags.end(), flag) != FFlags.end();
}

const std::string* Arguments::Value(std::string_view option) const {
  for (const auto& [name, value] : FValues) {
    if (name == option) return &value;
  }
  return nullptr;
}

void Arguments::ExpectOperands(std::size_t min, std::size_t max) const {
  if (FOperands.size() < min || FOperands.size() > max) {
    throw CliError("Wrong number of arguments (see --help)");
  }
}

void WarnUnreadable(const std::string& file, int error) {
  std::fprintf(stderr, "%s\n", FileErrorMessage("Cannot open file %s", file, error).c_str());
}

int WarnUnreadable(const TDefinitionIndex& index) {
  int unreadable = 0;
  for (const TIndexedScript& script : index.Scripts()) {
    if (script.ReadError == 0) continue;
    WarnUnreadable(script.Script.ScriptFile, script.ReadError);
    ++unreadable;
  }
  return unreadable;
}

void RaiseIfUnread(int unreadable) {
  if (unreadable == 0) return;
  throw CliError(std::to_string(unreadable) +
                 (unreadable == 1 ? " script could not be read" : " scripts could not be read"));
}

// The end of input counts only when reading succeeded: a script saved from a failed read (a
// folder, a closed standard input) would be erased.
std::string_view AliasNameOperand(std::string_view name) {
  if (!name.empty() && (name.front() == '/' || name.front() == '$')) name.remove_prefix(1);
  return name;
}

std::string ReadStdin() {
  std::string input;
  char buffer[65536];
  std::size_t got = 0;
  try {
    while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0)
      input.append(buffer, got);
  } catch (const std::bad_alloc&) {
    throw CliError("Cannot read standard input: " + FileErrorText(ENOMEM));
  }
  if (std::ferror(stdin)) {
    throw CliError("Cannot read standard input: " + FileErrorText(errno != 0 ? errno : EIO));
  }
  return input;
}

std::vector<std::string> SplitInputLines(std::string_view input) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < input.size()) {
    std::size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    lines.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> ReadStdinLines() {
  return SplitInputLines(ReadStdin());
}

void WriteOut(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

void FlushOut() {
  std::fflush(stdout);
}

}  // namespace zolt::cli
