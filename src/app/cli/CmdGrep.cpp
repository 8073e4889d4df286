// "zoltscript grep": the search across scripts of a main INI file's catalogue, without the
// editor, reading each script in its own layout as the editor's search does.
#include <atomic>
#include <string>
#include <vector>

#include "Commands.h"
#include "grep/ScriptSearch.h"

namespace zolt::cli {
namespace {

// Every script of the catalogue in tree order.
std::vector<TScriptNodeInfo> ScriptsOf(const std::string& mainIniFile) {
  std::vector<TScriptNodeInfo> scripts;
  for (const TScriptGroup& group : ReadMainIniCatalogue(mainIniFile).Groups) {
    for (const TScriptEntry& script : group.Scripts)
      scripts.push_back(script.Info);
  }
  return scripts;
}

// Prints each hit as it is found, so that an error still leaves the hits before it.
class THitPrinter final : public TScriptSearchListener {
 public:
  bool AnyHit() const { return FAnyHit; }

  void ScriptStarted(const TScriptNodeInfo&) override {}
  void ProgressDot() override {}
  void LineMatched(const TScriptNodeInfo& script, int lineNo, const std::string& line) override {
    std::string out;
    out.reserve(script.ScriptFile.size() + script.SectionName.size() + line.size() + 16);
    out.append(script.ScriptFile).append(":").append(script.SectionName).append(":");
    out.append(std::to_string(lineNo)).append(":").append(line).append("\n");
    WriteOut(out);
    FAnyHit = true;
  }

 private:
  bool FAnyHit = false;
};

int Grep(const Arguments& args) {
  args.ExpectOperands(2, 2);
  const TCaseMode caseMode = args.Has("-i") ? TCaseMode::IgnoreCase : TCaseMode::Sensitive;
  const TScriptSearch search(ScriptsOf(args.Operands()[1]), args.Operands()[0], caseMode);
  const std::atomic<bool> never{false};
  THitPrinter printer;
  search.Run(never, printer);
  return printer.AnyHit() ? 0 : 1;
}

}  // namespace

const Command kGrepCommand = {
    "grep",
    "grep [-i] TERM MAIN_INI   search every script of the catalogue\n"
    "One line per hit: SCRIPTFILE:SECTION:LINE:TEXT, in tree order. -i ignores letter case.\n"
    "Exit status 0 with hits, 1 without, 2 on an error.",
    Grep,
    {"-i"},
    {}};

}  // namespace zolt::cli
