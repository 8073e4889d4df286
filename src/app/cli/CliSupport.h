// What every sub-command of zoltscript shares: byte-exact arguments and output, stdin split
// at LF only, "--" ending the options, and errors printed alone as the last line of stderr
// with exit status 2.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "scripts/DefinitionIndex.h"
#include "scripts/ScriptCatalogue.h"

namespace zolt::cli {

// Thrown for a usage error or any failure; Run prints what() and exits 2.
class CliError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Arguments after the sub-command's name, split into options and operands.
class Arguments {
 public:
  // knownFlags: options without a value ("--indent"); valueOptions: options that take the next
  // argument ("--scheme"). Anything else starting with "-" (before "--") is a usage error.
  Arguments(std::vector<std::string> raw, std::vector<std::string_view> knownFlags,
            std::vector<std::string_view> valueOptions = {});

  bool Has(std::string_view flag) const;
  const std::string* Value(std::string_view option) const;
  const std::vector<std::string>& Operands() const { return FOperands; }
  // Throws a usage error unless the operand count lies in [min, max].
  void ExpectOperands(std::size_t min, std::size_t max) const;

 private:
  std::vector<std::string> FFlags;
  std::vector<std::pair<std::string, std::string>> FValues;
  std::vector<std::string> FOperands;
};

// A line on stderr for a script that could not be read and is passed over; the indexed
// scripts' warnings, in tree order, and how many there were.
void WarnUnreadable(const std::string& file, int error);
int WarnUnreadable(const TDefinitionIndex& index);
// For a tool that found nothing: nothing found is no answer when scripts went unread, so it
// fails with "N scripts could not be read".
void RaiseIfUnread(int unreadable);

// An alias's name as given on the command line, without the "/" or "$" it may be written with.
std::string_view AliasNameOperand(std::string_view name);

// Throws "Cannot read standard input: REASON" when reading fails.
std::string ReadStdin();
// Lines split at LF only.
std::vector<std::string> SplitInputLines(std::string_view input);
// Both: stdin's lines.
std::vector<std::string> ReadStdinLines();
void WriteOut(std::string_view bytes);
void FlushOut();

struct Command {
  std::string_view name;
  std::string_view usage;  // first line: synopsis; further lines: details
  int (*run)(const Arguments& args);
  std::vector<std::string_view> flags;
  std::vector<std::string_view> valueOptions;
};

}  // namespace zolt::cli
