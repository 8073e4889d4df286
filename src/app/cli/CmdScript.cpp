#include <utility>

#include "Commands.h"
#include "platform/IniFile.h"
#include "scripts/ScriptCodec.h"

namespace zolt::cli {
namespace {

int Cat(const Arguments& args) {
  args.ExpectOperands(1, 2);
  const std::string& file = args.Operands()[0];
  TScriptLines lines;
  if (args.Operands().size() == 2) {
    lines = ReadIniScript(TIniFile(file), args.Operands()[1]);
    if (args.Has("--indent")) IndentByBraceDepth(lines);
  } else {
    lines = ReadPlainScript(file);
  }
  std::string out;
  for (const std::string& line : lines)
    out.append(line).push_back('\n');
  WriteOut(out);
  return 0;
}

int Put(const Arguments& args) {
  args.ExpectOperands(1, 2);
  const std::string& file = args.Operands()[0];
  TScriptLines lines = ReadStdinLines();
  for (std::string& line : lines) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
  }
  if (args.Operands().size() == 2) {
    TIniFile ini(file);
    WriteIniScript(ini, args.Operands()[1], lines);
  } else {
    WritePlainScript(file, lines);
  }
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
    "plain text with CR LF line ends. One trailing CR per input line is dropped.",
    Put,
    {},
    {}};

}  // namespace zolt::cli
