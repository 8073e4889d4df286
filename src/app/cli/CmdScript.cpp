#include <string_view>
#include <utility>

#include "Commands.h"
#include "platform/IniFile.h"
#include "scripts/ScriptCodec.h"
#include "scripts/ScriptDiskState.h"

namespace zolt::cli {
namespace {

// Line by line, so that a large script is not held a second time as output.
template <typename Lines>
void WriteLines(const Lines& lines) {
  for (const std::string_view line : lines) {
    WriteOut(line);
    WriteOut("\n");
  }
}

int Cat(const Arguments& args) {
  args.ExpectOperands(1, 2);
  const std::string& file = args.Operands()[0];
  if (args.Operands().size() == 1) {
    WriteLines(ReadPlainScript(file));
    return 0;
  }
  const TIniFile ini(file);
  ini.RequireLoaded();
  if (args.Has("--indent")) {
    WriteLines(ReadIndentedIniScript(ini, args.Operands()[1]));
  } else {
    WriteLines(ReadIniScriptViews(ini, args.Operands()[1]));
  }
  return 0;
}

int Put(const Arguments& args) {
  args.ExpectOperands(1, 2);
  const std::string& file = args.Operands()[0];
  TScriptLines lines = ReadStdinLines();
  for (std::string& line : lines) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
  }
  const bool plain = args.Operands().size() == 1;
  TScriptDiskState script({file, plain, plain ? std::string() : args.Operands()[1]});
  script.Save(lines, /*overwrite=*/true);
  return 0;
}

}  // namespace

const Command kCatCommand = {
    "cat",
    "cat [--indent] FILE [SECTION]   a script's lines\n"
    "With SECTION the script is the INI section's keys n0, n1, ...; without it FILE is a plain\n"
    "text script. --indent adds the brace-depth indentation the editor shows.",
    Cat,
    {"--indent"},
    {}};

const Command kPutCommand = {
    "put",
    "put FILE [SECTION]              write stdin's lines as the script, as SAVE does\n"
    "With SECTION the section is rewritten as n0, n1, ...; without it FILE is written as\n"
    "plain text with CR LF line ends. One trailing CR per input line is dropped; a line that\n"
    "still holds a CR (or, in a plain file, a NUL) would not read back and is refused. A file\n"
    "with the UTF-8 byte order mark keeps it (cat leaves it out); in a plain file without it,\n"
    "a first line starting with the mark is refused. Saves of one file by the editor and by\n"
    "put take turns.",
    Put,
    {},
    {}};

}  // namespace zolt::cli
