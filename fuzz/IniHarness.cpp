// Any bytes as an INI file: as the client's main INI file (the catalogue and the DDE service)
// and as a script file, every section of interest read with both rules: the profile rule
// (trimmed, unquoted, cut values) and the script-line rule (the n0, n1, ... keys). The one-pass
// script reader must agree with key-by-key look-ups, and rewriting one section must give back
// its lines while every other section reads as before.
#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FuzzHarness.h"
#include "platform/IniFile.h"
#include "scripts/ScriptCatalogue.h"
#include "scripts/ScriptCodec.h"

namespace zolt::fuzz {
namespace {

// The sections the program reads; "" stands for a header "[]".
constexpr std::array<std::string_view, 14> kSections = {
    "script", "aliases", "users",  "variables", "mpopup", "cpopup", "qpopup",
    "lpopup", "bpopup",  "afiles", "pfiles",    "rfiles", "DDE",    ""};

constexpr std::array<std::string_view, 9> kScriptSections = {
    "users", "variables", "script", "mpopup", "cpopup", "qpopup", "lpopup", "bpopup", "aliases"};

using TEntries = std::vector<std::pair<std::string, std::string>>;

struct TSectionReading {
  TEntries Entries;    // profile rule
  TScriptLines Lines;  // script-line rule
  friend bool operator==(const TSectionReading&, const TSectionReading&) = default;
};

void CheckCatalogue(const TIniFile& ini, const std::string& scriptDir) {
  const TScriptCatalogue catalogue = ReadScriptCatalogue(ini, scriptDir);
  Check(catalogue.Groups.size() == 3 && catalogue.Groups[0].Text == "Remote" &&
            catalogue.Groups[1].Text == "Popup" && catalogue.Groups[2].Text == "Alias",
        "the three groups in tree order");
  Check(catalogue.Groups[1].Scripts.size() <= 5, "at most the five popup kinds");
  for (const TScriptGroup& group : catalogue.Groups) {
    for (const TScriptEntry& script : group.Scripts) {
      Check(std::find(kScriptSections.begin(), kScriptSections.end(), script.Info.SectionName) !=
                kScriptSections.end(),
            "a script's section comes from the tables");
      Check(script.Info.ScriptFile.starts_with(scriptDir) &&
                script.Info.ScriptFile.size() > scriptDir.size(),
            "a script's file lies in the main INI file's folder");
    }
  }
  Check(ReadDdeService(ini).size() <= TIniFile::kMaxValueLength, "the service name is cut");
}

TSectionReading ReadWithBothRules(const TIniFile& ini, std::string_view section) {
  TSectionReading reading;
  std::set<std::string> keys;
  for (const TIniEntry& entry : ini.ReadSection(section)) {
    Check(keys.insert(FoldIniName(entry.Key)).second, "a repeated key counts once");
    Check(entry.Value.size() <= TIniFile::kMaxValueLength, "values are cut");
    Check(ini.ReadString(section, entry.Key) == entry.Value, "a key reads its first value");
    reading.Entries.emplace_back(entry.Key, entry.Value);
  }
  reading.Lines = ReadIniScript(ini, section);
  for (std::size_t i = 0; i < reading.Lines.size(); ++i) {
    const std::string& line = reading.Lines[i];
    Check(line.find_first_of("\r\n") == std::string::npos, "a script line holds no line end");
    Check(line.empty() || (line.front() != ' ' && line.front() != '\t'),
          "a script line has no leading blanks");
    Check(ini.ReadScriptLine(section, ScriptLineKey(i)) == line,
          "the one-pass reader agrees with the key look-up");
  }
  Check(!ini.ReadScriptLine(section, ScriptLineKey(reading.Lines.size())),
        "the script ends at the first absent key");
  return reading;
}

// Saving the chosen section, as SAVE does, with one line more than it had.
void CheckRewrite(const std::string& path, std::size_t chosen,
                  const std::vector<TSectionReading>& before) {
  const std::string_view section = kSections[chosen];
  TScriptLines lines = before[chosen].Lines;
  lines.push_back("echo written");
  {
    TIniFile ini(path);
    WriteIniScript(ini, section, lines);
  }
  const TIniFile reread(path);
  Check(ReadIniScript(reread, section) == lines, "the saved section reads back as saved");
  for (std::size_t i = 0; i < kSections.size(); ++i) {
    if (FoldIniName(kSections[i]) == FoldIniName(section)) continue;
    Check(ReadWithBothRules(reread, kSections[i]) == before[i],
          "saving a section leaves the others as they were");
  }
}

}  // namespace

void FuzzIniFile(std::string_view bytes) {
  const std::string path = WriteScratch("zolt.ini", bytes);
  std::vector<TSectionReading> before;
  {
    const TIniFile ini(path);
    CheckCatalogue(ini, ScriptDirOf(path));
    for (const std::string_view section : kSections)
      before.push_back(ReadWithBothRules(ini, section));
  }
  const std::size_t chosen = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]);
  CheckRewrite(path, chosen % kSections.size(), before);
}

}  // namespace zolt::fuzz
