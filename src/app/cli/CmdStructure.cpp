// "zoltscript check", "outline" and "definition": the brace check, the outline of a script and
// the definitions of an alias, on the same display-free code as the editor.
#include <atomic>
#include <string>

#include "Commands.h"
#include "platform/FileIO.h"
#include "scripts/DefinitionIndex.h"
#include "scripts/ScriptOutline.h"
#include "scripts/ScriptText.h"

namespace zolt::cli {
namespace {

// "SCRIPTFILE:SECTION:LINE:", as grep starts its lines.
std::string LinePrefix(const TScriptNodeInfo& script, int line) {
  std::string prefix;
  prefix.append(script.ScriptFile).append(":").append(script.SectionName).append(":");
  return prefix.append(std::to_string(line)).append(":");
}

int Check(const Arguments& args) {
  args.ExpectOperands(1, 1);
  bool allBalance = true;
  int unreadable = 0;
  for (const TScriptNodeInfo& script :
       ScriptsInTreeOrder(ReadMainIniCatalogue(args.Operands()[0]))) {
    const TIndexedScript indexed = IndexScript(script);
    if (indexed.ReadError != 0) {
      WarnUnreadable(script.ScriptFile, indexed.ReadError);
      ++unreadable;
    }
    const std::optional<TBraceProblem>& problem = indexed.BraceProblem;
    if (!problem) continue;
    WriteOut(LinePrefix(script, problem->Line)
                 .append(" ")
                 .append(BraceProblemText(problem->Kind))
                 .append("\n"));
    allBalance = false;
  }
  if (allBalance) RaiseIfUnread(unreadable);
  return allBalance ? 0 : 1;
}

int Outline(const Arguments& args) {
  args.ExpectOperands(1, 2);
  const std::string& file = args.Operands()[0];
  const bool plain = args.Operands().size() == 1;
  const TScriptNodeInfo script{file, plain, plain ? std::string() : args.Operands()[1]};
  const TScriptText text(script);
  if (!text.FileRead()) RaiseFileError("Cannot open file %s", file, text.ReadError());
  const TScriptKind kind =
      plain ? GuessScriptKind(text.Lines()) : ScriptKindOfSection(script.SectionName);
  std::string out;
  const TOutline outline = ScriptOutline(kind, text.Lines());
  for (int i = 0; i < outline.Size(); ++i) {
    const TOutlineEntry& entry = outline.Entry(i);
    out.append(std::to_string(entry.Line)).append(":").append(DefinitionKindName(entry.Kind));
    out.append(":").append(outline.Name(i)).append("\n");
  }
  WriteOut(out);
  return 0;
}

int Definition(const Arguments& args) {
  args.ExpectOperands(2, 2);
  std::string_view name = args.Operands()[0];
  if (!name.empty() && (name.front() == '/' || name.front() == '$')) name.remove_prefix(1);
  const std::atomic<bool> never{false};
  const std::optional<TDefinitionIndex> index =
      TDefinitionIndex::Build(ScriptsInTreeOrder(ReadMainIniCatalogue(args.Operands()[1])), never);
  const int unreadable = WarnUnreadable(*index);
  const std::vector<TDefinitionLocation> found = index->Find(name);
  if (found.empty()) RaiseIfUnread(unreadable);
  for (const TDefinitionLocation& location : found)
    WriteOut(LinePrefix(location.Script, location.Line).append(location.Text).append("\n"));
  return found.empty() ? 1 : 0;
}

}  // namespace

const Command kCheckCommand = {
    "check",
    "check MAIN_INI                  the scripts whose braces do not balance\n"
    "One line per such script, in tree order: SCRIPTFILE:SECTION:LINE: and \"unmatched }\" (the\n"
    "first \"}\" without a \"{\") or \"unclosed {\" (the outermost \"{\" still open at the end).\n"
    "Braces on comment lines do not count; the users and variables files are not checked.\n"
    "Exit status 0 when all balance, 1 when one does not, 2 on an error (also when all that\n"
    "could be read balance and a script could not be read; each is named on stderr).",
    Check,
    {},
    {}};

const Command kOutlineCommand = {
    "outline",
    "outline FILE [SECTION]          the definitions of a script, in order\n"
    "One line per definition: LINE:KIND:NAME, KIND one of on, ctcp, raw, alias, menu, dialog,\n"
    "group, item. With SECTION the script is the INI section's keys n0, n1, ... and the section\n"
    "says what kind of script it is (script, aliases, mpopup ...); without it FILE is a plain\n"
    "text script, read as a remote script when it defines what one does (on, alias ...), as a\n"
    "popup when it has .sub-items or - separators, else as an alias file.",
    Outline,
    {},
    {}};

const Command kDefinitionCommand = {
    "definition",
    "definition NAME MAIN_INI        where an alias is defined\n"
    "One line per definition, in tree order: SCRIPTFILE:SECTION:LINE:TEXT. NAME is compared\n"
    "without letter case and may be written with its / or $.\n"
    "Exit status 0 when defined, 1 when nowhere, 2 on an error (also when defined nowhere that\n"
    "could be read and a script could not be read; each is named on stderr).",
    Definition,
    {},
    {}};

}  // namespace zolt::cli
