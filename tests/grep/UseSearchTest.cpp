// The calls of an alias across a small catalogue: each script in its own layout, an open
// script's unsaved lines in place of its file, in list order on one reader and on several.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "grep/UseSearch.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

using testing::ElementsAre;

// "start FILE" per script, "LINE:COLUMN:TEXT" per call with the call's name in brackets,
// "unreadable FILE" for a file that cannot be read.
class Recorder : public TScriptSearchListener {
 public:
  std::vector<std::string> events;

  void ScriptStarted(const TScriptEntry& script) override {
    events.push_back("start " + FileName(script));
  }
  void ScriptUnreadable(const TScriptEntry& script, int) override {
    events.push_back("unreadable " + FileName(script));
  }
  void LineMatched(const TScriptEntry&, const TScriptHit& hit) override {
    std::string line(hit.Line);
    const auto start = static_cast<std::size_t>(hit.MatchStart);
    line.insert(start + static_cast<std::size_t>(hit.MatchLength), "]").insert(start, "[");
    events.push_back(std::to_string(hit.LineNo) + ":" + std::to_string(hit.MatchStart + 1) + ":" +
                     line);
  }
  void ProgressDot() override {}

 private:
  static std::string FileName(const TScriptEntry& script) {
    const std::string& file = script.Info.ScriptFile;
    return file.substr(file.rfind('/') + 1);
  }
};

class UseSearch : public testing::TestWithParam<unsigned> {
 protected:
  std::vector<std::string> Uses(const std::vector<TScriptEntry>& scripts,
                                const std::string& name) const {
    const std::atomic<bool> stop{false};
    Recorder recorder;
    TUseSearch(scripts, name).Run(stop, recorder, GetParam());
    return recorder.events;
  }

  test::ScratchDir FDir;
};

INSTANTIATE_TEST_SUITE_P(Workers, UseSearch, testing::Values(1u, 3u),
                         [](const auto& info) { return std::to_string(info.param); });

TEST_P(UseSearch, ListsTheCallsOfEachScriptInItsLayoutAndNotTheDefinitions) {
  const std::string remote =
      FDir.Write("r.ini",
                 "[script]\r\nn0=alias greet {\r\nn1=  msg $chan hi $1\r\nn2=}\r\n"
                 "n3=on 1:JOIN:#:{ GREET $nick | echo $greet($nick) $greet }\r\nn4=; greet\r\n");
  const std::string aliases = FDir.Write("a.txt", "/greet2 greet %greet\r\n/x $greetx greet\r\n");
  const std::string popups = FDir.Write("p.ini", "[mpopup]\nn0=greet:/greet $1\n");
  EXPECT_THAT(
      Uses({{"r", {remote, false, "script"}},
            {"a", {aliases, true, "aliases"}},
            {"p", {popups, false, "mpopup"}}},
           "greet"),
      ElementsAre("start r.ini", "4:15:on 1:JOIN:#:{ [GREET] $nick | echo $greet($nick) $greet }",
                  "4:35:on 1:JOIN:#:{ GREET $nick | echo $[greet]($nick) $greet }",
                  "4:49:on 1:JOIN:#:{ GREET $nick | echo $greet($nick) $[greet] }", "start a.txt",
                  "1:9:/greet2 [greet] %greet", "start p.ini", "1:8:greet:/[greet] $1"));
}

// What the editor holds of an open script counts, as saving would store it: an INI-layout
// script without the indentation the editor adds, a plain one as it is.
TEST_P(UseSearch, ReadsTheUnsavedLinesOfOpenScripts) {
  const std::string remote = FDir.Write("r.ini", "[script]\nn0=greet\n");
  const std::string aliases = FDir.Write("a.txt", "greet\n");
  TScriptEntry edited{"r", {remote, false, "script"}};
  edited.UnsavedLines = std::make_shared<const std::vector<std::string>>(
      std::vector<std::string>{"alias a {", "  echo | greet", "}"});
  TScriptEntry plain{"a", {aliases, true, "aliases"}};
  plain.UnsavedLines =
      std::make_shared<const std::vector<std::string>>(std::vector<std::string>{"x {", "  greet"});
  EXPECT_THAT(Uses({edited, plain}, "greet"),
              ElementsAre("start r.ini", "2:8:echo | [greet]", "start a.txt", "2:3:  [greet]"));
}

// For the results window to show a line as its file reads: a UTF-8 script's line beyond ASCII
// as UTF-8, a line of ASCII only and a Windows-1252 script's lines as ANSI.
TEST_P(UseSearch, EachCallTellsHowItsLineReads) {
  class : public Recorder {
   public:
    std::vector<TTextEncoding> encodings;
    void LineMatched(const TScriptEntry&, const TScriptHit& hit) override {
      encodings.push_back(hit.Encoding);
    }
  } recorder;
  const std::string utf8 = FDir.Write("u.txt", "/b greet\r\n/a caf\xC3\xA9 | greet\r\n");
  const std::string ansi = FDir.Write("a.txt", "/a caf\xE9 | greet\r\n");
  TScriptEntry unsaved{"e", {FDir.Path("e.txt"), true, "aliases"}};
  unsaved.UnsavedLines = std::make_shared<const std::vector<std::string>>(
      std::vector<std::string>{"/c \xD0\xB6 | greet"});
  unsaved.UnsavedEncoding = TTextEncoding::Utf8;
  const std::atomic<bool> stop{false};
  TUseSearch({{"u", {utf8, true, "aliases"}}, {"a", {ansi, true, "aliases"}}, unsaved}, "greet")
      .Run(stop, recorder, GetParam());
  EXPECT_THAT(recorder.encodings, ElementsAre(TTextEncoding::Ansi, TTextEncoding::Utf8,
                                              TTextEncoding::Ansi, TTextEncoding::Utf8));
}

TEST_P(UseSearch, NamesAScriptItCannotReadAndGoesOn) {
  const std::string remote = FDir.Write("r.ini", "[script]\nn0=alias a greet\n");
  EXPECT_THAT(
      Uses({{"m", {FDir.Path("missing.ini"), false, "script"}}, {"r", {remote, false, "script"}}},
           "greet"),
      ElementsAre("start missing.ini", "unreadable missing.ini", "start r.ini",
                  "1:9:alias a [greet]"));
}

TEST_P(UseSearch, StopsBeforeTheNextScript) {
  const std::string remote = FDir.Write("r.ini", "[script]\nn0=greet\n");
  const std::atomic<bool> stop{true};
  Recorder recorder;
  TUseSearch({{"r", {remote, false, "script"}}}, "greet").Run(stop, recorder, GetParam());
  EXPECT_TRUE(recorder.events.empty());
}

}  // namespace
}  // namespace zolt
