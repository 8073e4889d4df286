// "zoltscript grep" and "uses": the search across scripts of a main INI file's catalogue and
// the calls of an alias in it, without the editor, reading each script in its own layout as
// the editor does.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <iterator>
#include <string>
#include <vector>

#include "Commands.h"
#include "grep/ScriptSearch.h"
#include "grep/UseSearch.h"
#include "platform/TextEncoding.h"

namespace zolt::cli {
namespace {

// Every script of the catalogue in tree order.
std::vector<TScriptEntry> ScriptsOf(const std::string& mainIniFile) {
  std::vector<TScriptEntry> scripts;
  for (TScriptGroup& group : ReadMainIniCatalogue(mainIniFile).Groups) {
    for (TScriptEntry& script : group.Scripts)
      scripts.push_back(std::move(script));
  }
  return scripts;
}

// Prints each hit as "SCRIPTFILE:SECTION:LINE:TEXT", or with the match's 1-based column
// "SCRIPTFILE:SECTION:LINE:COLUMN:TEXT" (in characters of the line's encoding), collecting the
// output in large pieces: a write per hit would cost more than finding it.
class THitPrinter final : public TScriptSearchListener {
 public:
  enum class TColumn { Without, With };
  explicit THitPrinter(TColumn column) : FWithColumn(column == TColumn::With) {
    FOut.reserve(kChunk + 4096);
  }

  bool AnyHit() const { return FAnyHit; }
  int Unreadable() const { return FUnreadable; }

  void ScriptStarted(const TScriptEntry& script) override {
    FPrefix.assign(script.Info.ScriptFile).append(":").append(script.Info.SectionName);
    FPrefix += ':';
  }
  void ProgressDot() override {}
  void ScriptUnreadable(const TScriptEntry& script, int error) override {
    Flush();  // the warning follows the hits before it
    FlushOut();
    WarnUnreadable(script.Info.ScriptFile, error);
    ++FUnreadable;
  }
  void LineMatched(const TScriptEntry&, const TScriptHit& hit) override {
    char number[16];
    const auto [numberEnd, error] = std::to_chars(std::begin(number), std::end(number), hit.LineNo);
    FOut.append(FPrefix).append(number, numberEnd) += ':';
    if (FWithColumn) {
      const std::string_view before = hit.Line.substr(0, static_cast<std::size_t>(hit.MatchStart));
      const auto [columnEnd, ignored] =
          std::to_chars(std::begin(number), std::end(number), CharCount(before, hit.Encoding) + 1);
      FOut.append(number, columnEnd) += ':';
    }
    FOut.append(hit.Line) += '\n';
    if (FOut.size() >= kChunk) Flush();
    FAnyHit = true;
  }
  void Flush() {
    WriteOut(FOut);
    FOut.clear();
  }

 private:
  static constexpr std::size_t kChunk = 256 * 1024;

  bool FWithColumn;
  std::string FPrefix;
  std::string FOut;
  bool FAnyHit = false;
  int FUnreadable = 0;
};

// When the output is a pipe, a larger one lets the search run on while the reader catches up:
// measured with 158,457 hits read by cat, 460 thread switches became about 150 and the search
// took 2-4 ms less. Anything else (a file, a terminal, a limit on pipe sizes) stays as it is.
void WidenOutputPipe() {
#if defined(F_SETPIPE_SZ)
  constexpr int kPipeBytes = 1 << 20;
  ::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, kPipeBytes);
#endif
}

// Runs the walk and prints what it reports: 0 with hits, 1 without, an error after the hits
// found before it.
template <class TWalk>
int PrintHits(const TWalk& walk, THitPrinter::TColumn column) {
  const std::atomic<bool> never{false};
  THitPrinter printer(column);
  WidenOutputPipe();
  try {
    walk.Run(never, printer);
  } catch (...) {
    printer.Flush();  // the hits found before the error stand
    throw;
  }
  printer.Flush();
  if (!printer.AnyHit()) RaiseIfUnread(printer.Unreadable());
  return printer.AnyHit() ? 0 : 1;
}

int Grep(const Arguments& args) {
  args.ExpectOperands(2, 2);
  const TCaseMode caseMode = args.Has("-i") ? TCaseMode::IgnoreCase : TCaseMode::Sensitive;
  return PrintHits(TScriptSearch(ScriptsOf(args.Operands()[1]),
                                 TSearchTerm::FromArgument(args.Operands()[0]), caseMode),
                   THitPrinter::TColumn::Without);
}

int Uses(const Arguments& args) {
  args.ExpectOperands(2, 2);
  return PrintHits(
      TUseSearch(ScriptsOf(args.Operands()[1]), std::string(AliasNameOperand(args.Operands()[0]))),
      THitPrinter::TColumn::With);
}

}  // namespace

const Command kGrepCommand = {
    "grep",
    "grep [-i] TERM MAIN_INI   search every script of the catalogue\n"
    "One line per hit: SCRIPTFILE:SECTION:LINE:TEXT, in tree order, TEXT as the file holds it.\n"
    "-i ignores letter case. A TERM that is valid UTF-8 beyond ASCII is characters, matched in\n"
    "each script's encoding (UTF-8 or Windows-1252); any other TERM is bytes, matched as given.\n"
    "Exit status 0 with hits, 1 without, 2 on an error (also when there is no hit and a script\n"
    "could not be read; each such script is named on stderr).",
    Grep,
    {"-i"},
    {}};

const Command kUsesCommand = {
    "uses",
    "uses NAME MAIN_INI              every call of an alias\n"
    "One line per call, in tree order: SCRIPTFILE:SECTION:LINE:COLUMN:TEXT, LINE as grep counts\n"
    "it and COLUMN (1-based) where the name starts in TEXT, the line as stored; COLUMN counts\n"
    "characters in a UTF-8 file, bytes in a Windows-1252 one. A call is the name as a command\n"
    "(with or without its /), $NAME or $NAME(...); a comment line, %NAME, a longer name and the\n"
    "alias's own definitions are none. NAME is compared without letter case and may be written\n"
    "with its / or $.\n"
    "Exit status 0 with calls, 1 without, 2 on an error (also when there is no call and a\n"
    "script could not be read; each such script is named on stderr).",
    Uses,
    {},
    {}};

}  // namespace zolt::cli
