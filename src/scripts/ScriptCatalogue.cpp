#include "ScriptCatalogue.h"

#include <array>

#include "platform/AnsiBytes.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"

namespace zolt {
namespace {

constexpr std::string_view kUsersSection = "users";
constexpr std::string_view kVariablesSection = "variables";
constexpr std::string_view kRemoteSection = "script";
constexpr std::string_view kAliasSection = "aliases";
constexpr std::array<std::string_view, 5> kPopupSections = {"mpopup", "cpopup", "qpopup", "lpopup",
                                                            "bpopup"};
constexpr std::array<std::string_view, 5> kPopupTitles = {"Status", "Channel", "Query", "Nick",
                                                          "Menu"};
constexpr std::array<std::string_view, 9> kScriptSections = {
    kUsersSection,     kVariablesSection, kRemoteSection,    kPopupSections[0], kPopupSections[1],
    kPopupSections[2], kPopupSections[3], kPopupSections[4], kAliasSection};

// The values of a file list, in file order, without empty entries.
std::vector<std::string> ListedFiles(const TIniFile& mainIni, std::string_view section) {
  std::vector<std::string> values;
  for (TIniEntry& entry : mainIni.ReadSection(section)) {
    if (!entry.Value.empty()) values.push_back(std::move(entry.Value));
  }
  return values;
}

TScriptEntry MakeEntry(const std::string& scriptDir, const std::string& value,
                       std::string_view text, std::string_view section) {
  TScriptEntry entry;
  entry.Text = text;
  entry.Info.ScriptFile = ScriptPathFor(scriptDir, value);
  entry.Info.IsPlainText = IsPlainTextFile(entry.Info.ScriptFile);
  entry.Info.SectionName = section;
  return entry;
}

TScriptGroup RemoteGroup(const TIniFile& mainIni, const std::string& scriptDir) {
  TScriptGroup group{"Remote", {}};
  const std::vector<std::string> files = ListedFiles(mainIni, "rfiles");
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (i == 0) {
      group.Scripts.push_back(MakeEntry(scriptDir, files[i], kUsersSection, kUsersSection));
    } else if (i == 1) {
      group.Scripts.push_back(MakeEntry(scriptDir, files[i], kVariablesSection, kVariablesSection));
    } else {
      group.Scripts.push_back(MakeEntry(scriptDir, files[i], files[i], kRemoteSection));
    }
  }
  return group;
}

TScriptGroup PopupGroup(const TIniFile& mainIni, const std::string& scriptDir) {
  TScriptGroup group{"Popup", {}};
  const std::vector<std::string> files = ListedFiles(mainIni, "pfiles");
  // There are five popup kinds; a sixth entry or later names no kind and gets no node.
  for (std::size_t i = 0; i < files.size() && i < kPopupSections.size(); ++i) {
    group.Scripts.push_back(MakeEntry(scriptDir, files[i], kPopupTitles[i], kPopupSections[i]));
  }
  return group;
}

TScriptGroup AliasGroup(const TIniFile& mainIni, const std::string& scriptDir) {
  TScriptGroup group{"Alias", {}};
  for (const std::string& file : ListedFiles(mainIni, "afiles")) {
    group.Scripts.push_back(MakeEntry(scriptDir, file, file, kAliasSection));
  }
  return group;
}

}  // namespace

std::span<const std::string_view> ScriptSectionNames() {
  return kScriptSections;
}

TScriptCatalogue ReadScriptCatalogue(const TIniFile& mainIni, const std::string& scriptDir) {
  TScriptCatalogue catalogue;
  catalogue.Groups.push_back(RemoteGroup(mainIni, scriptDir));
  catalogue.Groups.push_back(PopupGroup(mainIni, scriptDir));
  catalogue.Groups.push_back(AliasGroup(mainIni, scriptDir));
  return catalogue;
}

TScriptCatalogue ReadMainIniCatalogue(const std::string& mainIniFile) {
  const TIniFile mainIni(mainIniFile);
  mainIni.RequireLoaded();
  return ReadScriptCatalogue(mainIni, ScriptDirOf(mainIniFile));
}

std::vector<TScriptNodeInfo> ScriptsInTreeOrder(const TScriptCatalogue& catalogue) {
  std::vector<TScriptNodeInfo> scripts;
  for (const TScriptGroup& group : catalogue.Groups) {
    for (const TScriptEntry& script : group.Scripts)
      scripts.push_back(script.Info);
  }
  return scripts;
}

std::vector<TScriptNodeInfo> PayloadsOf(const std::vector<TScriptEntry>& entries) {
  std::vector<TScriptNodeInfo> payloads;
  payloads.reserve(entries.size());
  for (const TScriptEntry& entry : entries)
    payloads.push_back(entry.Info);
  return payloads;
}

TScriptKind ScriptKindOfSection(std::string_view sectionName) {
  if (EqualIgnoringAsciiCase(sectionName, kAliasSection)) return TScriptKind::Alias;
  if (EqualIgnoringAsciiCase(sectionName, kUsersSection)) return TScriptKind::Users;
  if (EqualIgnoringAsciiCase(sectionName, kVariablesSection)) return TScriptKind::Variables;
  for (std::string_view popup : kPopupSections) {
    if (EqualIgnoringAsciiCase(sectionName, popup)) return TScriptKind::Popup;
  }
  return TScriptKind::Remote;
}

std::string ScriptDirOf(const std::string& mainIniFile) {
  const std::size_t slash = mainIniFile.rfind('/');
  if (slash == std::string::npos) return {};
  return mainIniFile.substr(0, slash + 1);
}

std::string ScriptPathFor(const std::string& scriptDir, std::string_view entryValue) {
  std::string path = scriptDir;
  path.reserve(scriptDir.size() + entryValue.size());
  for (char c : entryValue)
    path += c == '\\' ? '/' : c;
  return path;
}

bool IsPlainTextFile(std::string_view path) {
  const std::size_t delimiter = path.find_last_of("/\\");
  const std::string_view name =
      delimiter == std::string_view::npos ? path : path.substr(delimiter + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return true;
  return !EqualIgnoringAsciiCase(name.substr(dot), ".INI");
}

std::string ScriptDescription(const TScriptNodeInfo& script) {
  if (script.IsPlainText) return "file " + script.ScriptFile;
  return FormatMessage("section %s in file %s", {script.SectionName, script.ScriptFile});
}

std::string ReadDdeService(const TIniFile& mainIni) {
  return mainIni.ReadString("DDE", "SERVICENAME").value_or(std::string());
}

}  // namespace zolt
