#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "grep/ScriptSearch.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

using testing::ElementsAre;

// Writes every event as a short line: "start FILE SECTION", "LINE:TEXT" for a hit, "." for a dot.
class Recorder : public TScriptSearchListener {
 public:
  std::vector<std::string> events;
  std::atomic<bool>* stopOnHit = nullptr;
  bool throwOnHit = false;

  void ScriptStarted(const TScriptNodeInfo& script) override {
    const std::string name = script.ScriptFile.substr(script.ScriptFile.rfind('/') + 1);
    events.push_back("start " + name + " " + script.SectionName);
  }
  void LineMatched(const TScriptNodeInfo&, int lineNo, const std::string& line) override {
    events.push_back(std::to_string(lineNo) + ":" + line);
    if (stopOnHit != nullptr) *stopOnHit = true;
    if (throwOnHit) throw std::runtime_error("listener failed");
  }
  void ProgressDot() override { events.push_back("."); }
};

TScriptNodeInfo IniScript(const std::string& file, const std::string& section) {
  return {file, false, section};
}

TScriptNodeInfo PlainScript(const std::string& file) {
  return {file, true, "aliases"};
}

std::vector<std::string> Search(const std::vector<TScriptNodeInfo>& scripts,
                                const std::string& term,
                                TCaseMode caseMode = TCaseMode::Sensitive) {
  const std::atomic<bool> stop{false};
  Recorder recorder;
  TScriptSearch(scripts, term, caseMode).Run(stop, recorder);
  return recorder.events;
}

TEST(ScriptSearch, ReadsIniKeysAsStoredUpToTheFirstGapCaseSensitively) {
  test::ScratchDir dir;
  const std::string file =
      dir.Write("r.ini",
                "[other]\nn0=Alias elsewhere\n[script]\nn0=on 1:text:*:{\nn1=Alias one\nn2=\n"
                "n3=    Alias three\nn4=alias four\nn6=Alias after the gap\n");
  const std::vector<TScriptNodeInfo> scripts = {IniScript(file, "script")};
  EXPECT_THAT(Search(scripts, "Alias"),
              ElementsAre("start r.ini script", "2:Alias one", "4:Alias three"));
  EXPECT_THAT(Search(scripts, "Alias", TCaseMode::IgnoreCase),
              ElementsAre("start r.ini script", "2:Alias one", "4:Alias three", "5:alias four"));
}

TEST(ScriptSearch, ReadsPlainScriptsByTheirLines) {
  test::ScratchDir dir;
  const std::string file = dir.Write("a.txt", "/a {\r\n  echo Alias\r\n}\n/b Alias");
  EXPECT_THAT(Search({PlainScript(file)}, "Alias"),
              ElementsAre("start a.txt aliases", "2:  echo Alias", "4:/b Alias"));
}

TEST(ScriptSearch, AddsADotAfterEveryFiftiethLine) {
  test::ScratchDir dir;
  std::string section = "[script]\n";
  for (int i = 0; i < 120; ++i)
    section += "n" + std::to_string(i) + "=" + (i == 49 ? "hit" : "line") + "\n";
  const std::string file = dir.Write("r.ini", section);
  EXPECT_THAT(Search({IniScript(file, "script")}, "hit"),
              ElementsAre("start r.ini script", "50:hit", ".", "."));
}

TEST(ScriptSearch, ScriptsThatCannotBeReadHaveNoLines) {
  test::ScratchDir dir;
  const std::string found = dir.Write("a.txt", "hit\n");
  EXPECT_THAT(Search({IniScript(dir.Path("gone.ini"), "script"), PlainScript(dir.Path("gone.txt")),
                      IniScript(found, "script"), PlainScript(found)},
                     "hit"),
              ElementsAre("start gone.ini script", "start gone.txt aliases", "start a.txt script",
                          "start a.txt aliases", "1:hit"));
}

TEST(ScriptSearch, StopsBeforeTheNextLineAndTheNextScript) {
  test::ScratchDir dir;
  const std::string file = dir.Write("a.txt", "hit\nhit\n");
  const TScriptSearch search({PlainScript(file), PlainScript(file)}, "hit", TCaseMode::Sensitive);
  std::atomic<bool> stop{false};
  Recorder recorder;
  recorder.stopOnHit = &stop;
  search.Run(stop, recorder);
  EXPECT_THAT(recorder.events, ElementsAre("start a.txt aliases", "1:hit"));

  Recorder stoppedBefore;
  search.Run(stop, stoppedBefore);
  EXPECT_TRUE(stoppedBefore.events.empty());
}

TEST(ScriptSearch, AnExceptionEndsTheWalkAndReachesTheCaller) {
  test::ScratchDir dir;
  const std::string file = dir.Write("a.txt", "hit\nhit\n");
  const std::atomic<bool> stop{false};
  Recorder recorder;
  recorder.throwOnHit = true;
  EXPECT_THROW(TScriptSearch({PlainScript(file), PlainScript(file)}, "hit", TCaseMode::Sensitive)
                   .Run(stop, recorder),
               std::runtime_error);
  EXPECT_THAT(recorder.events, ElementsAre("start a.txt aliases", "1:hit"));
}

}  // namespace
}  // namespace zolt
