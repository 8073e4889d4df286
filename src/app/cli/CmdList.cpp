#include "Commands.h"
#include "platform/FileIO.h"

namespace zolt::cli {
namespace {

int List(const Arguments& args) {
  args.ExpectOperands(1, 1);
  const TScriptCatalogue catalogue = ReadMainIniCatalogue(args.Operands()[0]);
  std::string out;
  for (const TScriptGroup& group : catalogue.Groups) {
    for (const TScriptEntry& script : group.Scripts) {
      out.append(group.Text).append("\t").append(script.Text).append("\t");
      out.append(script.Info.SectionName).append("\t");
      out.append(script.Info.IsPlainText ? "plain" : "ini").append("\t");
      out.append(script.Info.ScriptFile).append("\n");
      if (const int error = ReadableFileError(script.Info.ScriptFile))
        WarnUnreadable(script.Info.ScriptFile, error);
    }
  }
  WriteOut(out);
  return 0;
}

}  // namespace

const Command kListCommand = {
    "list",
    "list MAIN_INI        the client's scripts in tree order\n"
    "One line per script: GROUP, TEXT, SECTION, ini|plain and SCRIPTFILE, tab-separated.",
    List,
    {},
    {}};

}  // namespace zolt::cli
