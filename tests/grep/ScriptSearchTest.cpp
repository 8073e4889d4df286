/*
 * Tests TScriptSearch, which reads a list of script entries (a section of an INI file, a plain
 * text file, or an open script's unsaved lines), matches each line against a term and reports to a
 * listener: a start event per script, one event per hit and a dot as lines go by. The
 * parameterized tests run every case with 1 and 3 workers and expect the same events in the same
 * order from both. Recorders turn the listener calls into strings that are compared as whole
 * lists. The largest test checks the search against a reference that reads each script with the
 * editor's own readers and matches it line by line with FindPattern.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "grep/PatternMatch.h"
#include "grep/ScriptSearch.h"
#include "platform/FileIO.h"
#include "platform/IniFile.h"
#include "scripts/ScriptCodec.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

using testing::ElementsAre;

// Writes every event as a short line: "start FILE SECTION", "LINE:TEXT" for a hit, "." for a dot.
class Recorder : public TScriptSearchListener {
 public:
  // Events are kept in arrival order, and tests compare the whole list, so with 3 workers the
  // search must still report scripts and lines in list order.
  std::vector<std::string> events;
  // When set, it points at the same flag that is passed to Run as stop, so the first hit asks the
  // search to halt.
  std::atomic<bool>* stopOnHit = nullptr;
  // The hit is recorded before the throw, so the test can see how far the walk got before the
  // exception left Run.
  bool throwOnHit = false;

  void ScriptStarted(const TScriptEntry& script) override {
    const std::string& file = script.Info.ScriptFile;
    // With no '/' in the path, rfind gives npos and npos + 1 wraps to 0, so the whole name is
    // kept.
    events.push_back("start " + file.substr(file.rfind('/') + 1) + " " + script.Info.SectionName);
  }
  void LineMatched(const TScriptEntry&, const TScriptHit& hit) override {
    events.push_back(std::to_string(hit.LineNo) + ":" + std::string(hit.Line));
    if (stopOnHit != nullptr) *stopOnHit = true;
    if (throwOnHit) throw std::runtime_error("listener failed");
  }
  void ProgressDot() override { events.push_back("."); }
};

// The false marks an INI script, whose lines are the keys of the named section.
TScriptEntry IniScript(const std::string& file, const std::string& section) {
  return {"", {file, false, section}};
}

// Plain scripts carry the section name "aliases", and it shows only in the start event.
TScriptEntry PlainScript(const std::string& file) {
  return {"", {file, true, "aliases"}};
}

// Every test runs with the caller reading alone and with helper threads reading ahead.
class ScriptSearch : public testing::TestWithParam<unsigned> {
 protected:
  std::vector<std::string> Search(const std::vector<TScriptEntry>& scripts, const std::string& term,
                                  TCaseMode caseMode = TCaseMode::Sensitive) const {
    // Nothing sets this flag, so each run reads every script to the end.
    const std::atomic<bool> stop{false};
    Recorder recorder;
    TScriptSearch(scripts, term, caseMode).Run(stop, recorder, GetParam());
    return recorder.events;
  }
};

INSTANTIATE_TEST_SUITE_P(Workers, ScriptSearch, testing::Values(1u, 3u),
                         [](const auto& info) { return std::to_string(info.param); });

TEST_P(ScriptSearch, ReadsIniKeysAsStoredUpToTheFirstGapCaseSensitively) {
  test::ScratchDir dir;
  const std::string file =
      dir.Write("r.ini",
                "[other]\nn0=Alias elsewhere\n[script]\nn0=on 1:text:*:{\nn1=Alias one\nn2=\n"
                "n3=    Alias three\nn4=alias four\nn6=Alias after the gap\n");
  const std::vector<TScriptEntry> scripts = {IniScript(file, "script")};
  EXPECT_THAT(Search(scripts, "Alias"),
              ElementsAre("start r.ini script", "2:Alias one", "4:Alias three"));
  EXPECT_THAT(Search(scripts, "Alias", TCaseMode::IgnoreCase),
              ElementsAre("start r.ini script", "2:Alias one", "4:Alias three", "5:alias four"));
}

TEST_P(ScriptSearch, ReadsPlainScriptsByTheirLines) {
  test::ScratchDir dir;
  // CR LF and LF both end a line, and the last line counts even though no break ends it.
  const std::string file = dir.Write("a.txt", "/a {\r\n  echo Alias\r\n}\n/b Alias");
  EXPECT_THAT(Search({PlainScript(file)}, "Alias"),
              ElementsAre("start a.txt aliases", "2:  echo Alias", "4:/b Alias"));
}

TEST_P(ScriptSearch, AddsADotAfterEveryFiftiethLine) {
  test::ScratchDir dir;
  std::string section = "[script]\n";
  for (int i = 0; i < 120; ++i)
    section += "n" + std::to_string(i) + "=" + (i == 49 ? "hit" : "line") + "\n";
  const std::string file = dir.Write("r.ini", section);
  EXPECT_THAT(Search({IniScript(file, "script")}, "hit"),
              ElementsAre("start r.ini script", "50:hit", ".", "."));
}

TEST_P(ScriptSearch, ScriptsThatCannotBeReadHaveNoLines) {
  test::ScratchDir dir;
  const std::string found = dir.Write("a.txt", "hit\n");
  // Missing files still get a start event but give no lines. The same file read as INI has no
  // [script] section, so only its plain reading finds the hit.
  EXPECT_THAT(Search({IniScript(dir.Path("gone.ini"), "script"), PlainScript(dir.Path("gone.txt")),
                      IniScript(found, "script"), PlainScript(found)},
                     "hit"),
              ElementsAre("start gone.ini script", "start gone.txt aliases", "start a.txt script",
                          "start a.txt aliases", "1:hit"));
}

TEST_P(ScriptSearch, StopsBeforeTheNextLineAndTheNextScript) {
  test::ScratchDir dir;
  const std::string file = dir.Write("a.txt", "hit\nhit\n");
  const TScriptSearch search({PlainScript(file), PlainScript(file)}, "hit", TCaseMode::Sensitive);
  std::atomic<bool> stop{false};
  Recorder recorder;
  recorder.stopOnHit = &stop;
  // The first hit sets stop, so neither the second line nor the second script is reported.
  search.Run(stop, recorder, GetParam());
  EXPECT_THAT(recorder.events, ElementsAre("start a.txt aliases", "1:hit"));

  Recorder stoppedBefore;
  // The flag is still set from the first run, so this run reports nothing, not even a start.
  search.Run(stop, stoppedBefore, GetParam());
  EXPECT_TRUE(stoppedBefore.events.empty());
}

TEST_P(ScriptSearch, AnExceptionEndsTheWalkAndReachesTheCaller) {
  test::ScratchDir dir;
  const std::string file = dir.Write("a.txt", "hit\nhit\n");
  const std::atomic<bool> stop{false};
  Recorder recorder;
  recorder.throwOnHit = true;
  EXPECT_THROW(TScriptSearch({PlainScript(file), PlainScript(file)}, "hit", TCaseMode::Sensitive)
                   .Run(stop, recorder, GetParam()),
               std::runtime_error);
  EXPECT_THAT(recorder.events, ElementsAre("start a.txt aliases", "1:hit"));
}

// The lines of a script as the editor reads them, one key or line after the other, and the
// hits of term among them: what the search must find, however it finds it.
std::vector<std::string> LineByLine(const TScriptNodeInfo& script, const std::string& term,
                                    int startPosition) {
  // The readers return views, so the INI file and the plain text are held in this scope while the
  // views are used.
  std::optional<TIniFile> ini;
  std::string plainText;
  std::vector<std::string_view> lines;
  if (script.IsPlainText) {
    // An unreadable file counts as empty and gives no lines, as the search does.
    plainText = ReadWholeFile(script.ScriptFile).value_or("");
    lines = SplitPlainTextViews(plainText);
  } else {
    ini.emplace(script.ScriptFile);
    lines = ReadIniScriptViews(*ini, script.SectionName);
  }
  const std::string compiled = CompilePattern(term);
  std::vector<std::string> hits;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // FindPattern moves position to the 1-based start of the match, so it is reset for each line.
    // A start of -1 ignores case, and position - 1 gives the 0-based offset the search reports.
    int position = startPosition;
    const int length = FindPattern(lines[i], compiled, position);
    // Matches of length 0 (an empty term, for one) are not hits.
    if (length > 0) {
      hits.push_back(std::to_string(i + 1) + ":" + std::string(lines[i]) + " @" +
                     std::to_string(position - 1) + "+" + std::to_string(length));
    }
  }
  return hits;
}

class HitRecorder : public TScriptSearchListener {
 public:
  std::vector<std::string> hits;
  void ScriptStarted(const TScriptEntry&) override {}
  void ProgressDot() override {}
  void LineMatched(const TScriptEntry&, const TScriptHit& hit) override {
    // Same format as LineByLine, so the two lists compare directly.
    hits.push_back(std::to_string(hit.LineNo) + ":" + std::string(hit.Line) + " @" +
                   std::to_string(hit.MatchStart) + "+" + std::to_string(hit.MatchLength));
  }
};

// Keys from n1000000 on are longer than the 8 bytes the walk over keys in order compares at
// once: the reading hands over there and still knows every key before.
TEST_P(ScriptSearch, ReadsKeysPastAMillionInOrder) {
  test::ScratchDir dir;
  constexpr int kKeys = 1'000'002;
  std::string section = "[script]\n";
  section.reserve(12 * kKeys);
  for (int key = 0; key < kKeys; ++key)
    section += "n" + std::to_string(key) + "=" + (key >= 999'999 ? "hit" : "") + "\n";
  section += "n999999=repeated hit\nn5=repeated hit\n";
  const std::string file = dir.Write("big.ini", section);
  const std::atomic<bool> stop{false};
  HitRecorder recorder;
  TScriptSearch({IniScript(file, "script")}, "hit", TCaseMode::Sensitive)
      .Run(stop, recorder, GetParam());
  EXPECT_THAT(recorder.hits,
              ElementsAre("1000000:hit @0+3", "1000001:hit @0+3", "1000002:hit @0+3"));
}

// Generated files full of what the INI reading rules must get right: headers with blanks,
// other letter case, trailing text or no "]"; keys repeated, out of order, past a gap, with
// leading zeros or blanks; comments; "[" and "=" in values; every kind of line break; NULs.
std::string MessyScriptFile(std::mt19937& random) {
  static const std::vector<std::string> kPieces = {"[script]",
                                                   "[ Script ]",
                                                   "  [SCRIPT] x",
                                                   "[other]",
                                                   "[script",
                                                   "[]",
                                                   "n0=hit",
                                                   "n1=a hit",
                                                   "N2 = Hit two",
                                                   "n2=second hit",
                                                   "n3=",
                                                   "n4=x[hit]",
                                                   "n01=hit",
                                                   " n5 =  hit=5",
                                                   ";n6=hit",
                                                   "n6",
                                                   "n7=\thit",
                                                   "hit",
                                                   "n9=hhit",
                                                   "key=hit",
                                                   std::string("n3=hi\0t", 7)};
  // The empty break joins two pieces into one line.
  static const std::vector<std::string> kBreaks = {"\r\n", "\n", "\r", "\r\r\n", ""};
  std::string text;
  // Zero lines gives an empty file.
  const int lines = std::uniform_int_distribution<int>(0, 14)(random);
  for (int i = 0; i < lines; ++i) {
    text += kPieces[std::uniform_int_distribution<std::size_t>(0, kPieces.size() - 1)(random)];
    text += kBreaks[std::uniform_int_distribution<std::size_t>(0, kBreaks.size() - 1)(random)];
  }
  return text;
}

// A section in the editor's own layout, n0= to nN= in order (past 9, 99 and 999), with one
// line somewhere that breaks the order: a repeated, skipped or written-otherwise key, or a line
// that is no key. Lines of any length end in CR LF, LF or a lone CR, so that the breaks fall
// everywhere in the 64-byte blocks the search reads at once (a CR LF split between two of
// them too), and the last line may have no break.
std::string OrderedScriptFile(std::mt19937& random) {
  // Each "%d" is replaced by the number of the key where the breaker goes.
  static const std::vector<std::string> kBreakers = {
      "",         "n3=hit again", "n2000=hit", "N%d=hit",   " n%d=hit",
      "n%d =hit", "n0%d=hit",     ";n%d=hit",  "plain hit", "n%d=hit\nn%d=second hit"};
  static const std::vector<std::string> kBreaks = {"\r\n", "\n", "\r"};
  const auto lineBreak = [&random] {
    return kBreaks[std::uniform_int_distribution<std::size_t>(0, kBreaks.size() - 1)(random)];
  };
  // Up to 1200 keys, so key numbers cross 9, 99 and 999.
  const int keys = std::uniform_int_distribution<int>(0, 1200)(random);
  const int breakAt = std::uniform_int_distribution<int>(0, keys)(random);
  const std::string& breaker =
      kBreakers[std::uniform_int_distribution<std::size_t>(0, kBreakers.size() - 1)(random)];
  std::string text = "[script]" + lineBreak();
  for (int key = 0; key < keys; ++key) {
    if (key == breakAt && !breaker.empty()) {
      std::string line = breaker;
      for (std::size_t at; (at = line.find("%d")) != std::string::npos;)
        line.replace(at, 2, std::to_string(key));
      text += line + lineBreak();
      // These breakers stand in for the key itself, leaving it skipped, renumbered or written
      // twice. For the others, the normal key still follows.
      if (breaker.starts_with("n2000") || breaker.starts_with("n%d=")) continue;
    }
    // Values get 0 to 70 dashes so the lengths vary. The last line ends in a break only about half
    // the time.
    text += "n" + std::to_string(key) + "=" + (random() % 5 == 0 ? "a hit" : "line") +
            std::string(std::uniform_int_distribution<std::size_t>(0, 70)(random), '-') +
            (key + 1 < keys || random() % 2 == 0 ? lineBreak() : "");
  }
  return text;
}

TEST_P(ScriptSearch, FindsWhatReadingLineByLineFinds) {
  test::ScratchDir dir;
  std::mt19937 random(2024);
  std::vector<TScriptEntry> scripts;
  for (int i = 0; i < 200; ++i) {
    const std::string file = dir.Write("s" + std::to_string(i), MessyScriptFile(random));
    // Every fourth messy file is read as plain text, so the same generated text is also tried
    // outside the INI rules.
    scripts.push_back(i % 4 == 3 ? PlainScript(file) : IniScript(file, "script"));
  }
  for (int i = 0; i < 40; ++i)
    scripts.push_back(
        IniScript(dir.Write("o" + std::to_string(i), OrderedScriptFile(random)), "script"));
  for (const std::string term :
       {"hit", "Hit", "h.t", "^hit", "[hi]t", "t$", "hi*t", "x[", "", "0=h", "0=a", "=", " hit"}) {
    for (const TCaseMode mode : {TCaseMode::Sensitive, TCaseMode::IgnoreCase}) {
      std::vector<std::string> expected;
      for (const TScriptEntry& script : scripts) {
        const auto hits = LineByLine(script.Info, term, mode == TCaseMode::IgnoreCase ? -1 : 1);
        expected.insert(expected.end(), hits.begin(), hits.end());
      }
      // With "hit" the reference must find over 100 hits, so the comparison cannot pass on empty
      // lists.
      if (term == "hit") {
        ASSERT_GT(expected.size(), 100u) << "the files hold hits to find";
      }
      const std::atomic<bool> stop{false};
      HitRecorder recorder;
      TScriptSearch(scripts, term, mode).Run(stop, recorder, GetParam());
      ASSERT_EQ(recorder.hits, expected) << "term " << term;
    }
  }
}

// An open script's unsaved lines are matched in the encoding the entry gives, and each hit
// tells how its line reads.
TEST(ScriptSearchEncodings, MatchUnsavedLinesInTheirEncodingAndTellEachHitsEncoding) {
  test::ScratchDir dir;
  const std::string utf8File = dir.Write("u.txt", "x\n");
  // \xE9 is é in Windows-1252, so n0 reads "café" in ANSI.
  const std::string ansiFile = dir.Write("a.ini", "[script]\nn0=caf\xE9\nn1=cafe\n");
  TScriptEntry open = PlainScript(utf8File);
  // The open script's unsaved lines are searched in place of its file's text "x".
  open.UnsavedLines = std::make_shared<const std::vector<std::string>>(
      std::vector<std::string>{"caf\xC3\xA9", "cafe", "CAF\xC3\x89"});
  open.UnsavedEncoding = TTextEncoding::Utf8;
  struct EncodingRecorder : TScriptSearchListener {
    std::vector<std::string> hits;
    void ScriptStarted(const TScriptEntry&) override {}
    void ProgressDot() override {}
    // Asks the search to fill in each hit's encoding.
    bool NeedsLineEncodings() const override { return true; }
    void LineMatched(const TScriptEntry&, const TScriptHit& hit) override {
      hits.push_back(std::to_string(hit.LineNo) + " " + std::string(EncodingName(hit.Encoding)) +
                     " " + std::to_string(hit.MatchStart) + "+" + std::to_string(hit.MatchLength));
    }
  };
  const std::atomic<bool> stop{false};
  EncodingRecorder recorder;
  // Ignoring case, é takes two bytes in UTF-8, so "café" and "CAFÉ" match 5 bytes and "cafe"
  // matches 4. In the ANSI file é is one byte, so both lines match 4.
  TScriptSearch({open, IniScript(ansiFile, "script")}, TSearchTerm::Characters("caf[e\u00e9]"),
                TCaseMode::IgnoreCase)
      .Run(stop, recorder, 1);
  EXPECT_THAT(recorder.hits,
              ElementsAre("1 UTF-8 0+5", "2 UTF-8 0+4", "3 UTF-8 0+5", "1 ANSI 0+4", "2 ANSI 0+4"));
}

TEST(SearchTerm, AnArgumentIsCharactersOnlyWhenItIsUtf8BeyondAscii) {
  // Only valid UTF-8 holding a character beyond ASCII counts as characters. A lone Windows-1252
  // byte, an overlong form and pure ASCII do not.
  EXPECT_TRUE(TSearchTerm::FromArgument("caf\xC3\xA9").IsCharacters());
  EXPECT_FALSE(TSearchTerm::FromArgument("caf\xE9").IsCharacters());
  EXPECT_FALSE(TSearchTerm::FromArgument("\xC0\xA9").IsCharacters());  // an overlong form
  EXPECT_FALSE(TSearchTerm::FromArgument("cafe").IsCharacters());
  // Even built as characters, a pure ASCII term does not report IsCharacters.
  EXPECT_FALSE(TSearchTerm::Characters("cafe").IsCharacters());
}

}  // namespace
}  // namespace zolt
