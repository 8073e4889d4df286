// "zoltscript check", "outline" and "definition": the problems of scripts, the outline of a script
// and the definitions of an alias, on the same display-free code as the editor.
#include <atomic>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Commands.h"
#include "grep/ScriptSearch.h"
#include "platform/FileIO.h"
#include "scripts/DefinitionIndex.h"
#include "scripts/ScriptOutline.h"
#include "scripts/ScriptProblems.h"
#include "scripts/ScriptText.h"

namespace zolt::cli {
namespace {

// "SCRIPTFILE:SECTION:LINE:", as grep starts its lines.
std::string LinePrefix(const TScriptNodeInfo& script, int line) {
  std::string prefix;
  prefix.append(script.ScriptFile).append(":").append(script.SectionName).append(":");
  return prefix.append(std::to_string(line)).append(":");
}

// The script's problems at their places in its file, as it lies on disk, a line each.
struct TProblemReport {
  std::string Lines;
  bool Error = false;  // one of them is an error
  int ReadError = 0;   // why the file could not be read, 0 when it could
};

TProblemReport ProblemReport(const std::string& file, TScriptKind kind, const TScriptText& text) {
  TProblemReport report;
  report.ReadError = text.FileRead() ? 0 : text.ReadError();
  const std::vector<TScriptProblem> problems = ScriptProblems(kind, text.Lines());
  if (problems.empty()) return report;
  const TFilePlaces places(text, text.Encoding().Encoding);
  for (const TScriptProblem& problem : problems) {
    const TFilePlace place = places.Of(static_cast<std::size_t>(problem.Line - 1), problem.Column);
    std::string& out = report.Lines;
    out.append(file).append(":").append(std::to_string(place.Line)).append(":");
    out.append(std::to_string(place.Column)).append(": ").append(SeverityName(problem.Severity));
    out.append(": ").append(problem.Message).append("\n");
    report.Error = report.Error || problem.Severity == TScriptProblem::TSeverity::Error;
  }
  return report;
}

TProblemReport ScriptReport(const TScriptNodeInfo& script) {
  const TScriptText text(script);
  return ProblemReport(script.ScriptFile, ScriptKindOfSection(script.SectionName), text);
}

// The reports of every script, in their order, read and checked on as many threads as the search
// takes: each script needs nothing of the others, and reading and scanning it is all the work.
std::vector<TProblemReport> CatalogueReports(const std::vector<TScriptNodeInfo>& scripts) {
  std::vector<TProblemReport> reports(scripts.size());
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureMutex;
  const auto work = [&] {
    try {
      for (std::size_t i = next++; i < scripts.size(); i = next++)
        reports[i] = ScriptReport(scripts[i]);
    } catch (...) {
      const std::lock_guard lock(failureMutex);
      if (!failure) failure = std::current_exception();
      next = scripts.size();
    }
  };
  std::vector<std::thread> helpers;
  for (unsigned i = 1; i < TScriptSearch::DefaultWorkers(); ++i)
    helpers.emplace_back(work);
  work();
  for (std::thread& helper : helpers)
    helper.join();
  if (failure) std::rethrow_exception(failure);
  return reports;
}

// A script named on the command line: with a section its INI layout, else a plain file.
TScriptNodeInfo NamedScript(const Arguments& args) {
  const std::string& file = args.Operands()[0];
  const bool plain = args.Operands().size() == 1;
  return {file, plain, plain ? std::string() : args.Operands()[1]};
}

// The kind of a script named on the command line, a plain file's read from its lines; fails
// when the file cannot be read.
TScriptKind NamedScriptKind(const TScriptNodeInfo& script, const TScriptText& text) {
  if (!text.FileRead()) RaiseFileError("Cannot open file %s", script.ScriptFile, text.ReadError());
  return script.IsPlainText ? GuessScriptKind(text.Lines())
                            : ScriptKindOfSection(script.SectionName);
}

int Check(const Arguments& args) {
  args.ExpectOperands(1, 2);
  std::vector<TScriptNodeInfo> scripts;
  if (args.Operands().size() == 1)
    scripts = ScriptsInTreeOrder(ReadMainIniCatalogue(args.Operands()[0]));
  // A file that names no scripts is one script itself.
  if (scripts.empty()) {
    const TScriptNodeInfo script = NamedScript(args);
    const TScriptText text(script);
    const TProblemReport report =
        ProblemReport(script.ScriptFile, NamedScriptKind(script, text), text);
    WriteOut(report.Lines);
    return report.Error ? 1 : 0;
  }
  bool error = false;
  int unreadable = 0;
  const std::vector<TProblemReport> reports = CatalogueReports(scripts);
  for (std::size_t i = 0; i < scripts.size(); ++i) {
    if (reports[i].ReadError != 0) {
      WarnUnreadable(scripts[i].ScriptFile, reports[i].ReadError);
      ++unreadable;
    }
    WriteOut(reports[i].Lines);
    error = error || reports[i].Error;
  }
  // "No error" is no answer when scripts went unread.
  if (!error) RaiseIfUnread(unreadable);
  return error ? 1 : 0;
}

int Outline(const Arguments& args) {
  args.ExpectOperands(1, 2);
  const TScriptNodeInfo script = NamedScript(args);
  const TScriptText text(script);
  const TScriptKind kind = NamedScriptKind(script, text);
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
  const std::string_view name = AliasNameOperand(args.Operands()[0]);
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
    "check MAIN_INI | FILE [SECTION] the problems of every script, or of one script\n"
    "One line per problem, in tree order and line order: FILE:LINE:COLUMN: error: MESSAGE or\n"
    "FILE:LINE:COLUMN: warning: MESSAGE. LINE and COLUMN (1-based) are those of the file as\n"
    "it lies on disk: for an INI-layout script inside the line of its nN= key. COLUMN counts\n"
    "characters in a UTF-8 file, bytes in a Windows-1252 one.\n"
    "Errors: a \"}\" without a \"{\" (\"unmatched }\"), a \"{\" still open at the end\n"
    "(\"unclosed { (opened on line N)\", at the script's end), an on or ctcp head without\n"
    "LEVEL:NAME:..., a raw head without NUMERIC:..., an alias without a name, a #NAME on|off\n"
    "group without its #NAME end. Warnings: \"(\" and \")\" that do not pair within their\n"
    "line, an alias defined again in the same file, a goto whose definition has no :LABEL\n"
    "line. Comment lines hold no problems; the users and variables files are not checked.\n"
    "A single FILE is a main INI file when it names scripts, else a plain text script (its\n"
    "kind read from its lines); with SECTION, FILE's section in the INI layout.\n"
    "Exit status 0 without errors (warnings alone included), 1 with an error, 2 on a failure\n"
    "(also when no error was found and a script could not be read; each is named on stderr).",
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
