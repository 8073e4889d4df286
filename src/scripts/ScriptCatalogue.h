// The client's scripts as its main INI file lists them: alias files, the five popup menus
// and the remote files, with the file and section that hold each script.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextEncoding.h"
#include "zoltscript_Classes.h"

namespace zolt {

class TIniFile;

struct TScriptEntry {
  std::string Text;  // the node's text in the tree
  TScriptNodeInfo Info;
  // The lines of an open script with unsaved edits, as the editor holds them: searched in place
  // of its file. Null: the file.
  std::shared_ptr<const std::vector<std::string>> UnsavedLines = nullptr;
  // The encoding those lines are in.
  TTextEncoding UnsavedEncoding = TTextEncoding::Ansi;
};

struct TScriptGroup {
  std::string Text;  // "Remote", "Popup" or "Alias"
  std::vector<TScriptEntry> Scripts;
};

// The groups in the order the tree shows them: Remote, Popup, Alias.
struct TScriptCatalogue {
  std::vector<TScriptGroup> Groups;
};

inline constexpr std::string_view kRootNodeText = "ZOLT SCRIPTS";

// What a script holds, which decides what counts as a definition in it. Users and Variables
// are the data files of the Remote group.
enum class TScriptKind { Remote, Alias, Popup, Users, Variables };

// The kind of the script a catalogue entry with that section name holds (letter case
// ignored); a section the catalogue never names holds a remote script.
TScriptKind ScriptKindOfSection(std::string_view sectionName);

// The sections that hold the client's scripts: "users", "variables", "script", "aliases" and the
// five popup sections, in the order the tree shows them.
std::span<const std::string_view> ScriptSectionNames();

TScriptCatalogue ReadScriptCatalogue(const TIniFile& mainIni, const std::string& scriptDir);

// The catalogue of a main INI file, as the tree shows it; "Cannot open file %s: REASON" when
// the file does not exist or cannot be read.
TScriptCatalogue ReadMainIniCatalogue(const std::string& mainIniFile);

// The payloads of every script, in tree order.
std::vector<TScriptNodeInfo> ScriptsInTreeOrder(const TScriptCatalogue& catalogue);
// The payloads of the entries, in their order.
std::vector<TScriptNodeInfo> PayloadsOf(const std::vector<TScriptEntry>& entries);

// The folder of the main INI file with a trailing separator; empty for a bare file name.
std::string ScriptDirOf(const std::string& mainIniFile);

// scriptDir followed by the entry's value; the value comes from Windows, so on this system its
// backslashes are path separators.
std::string ScriptPathFor(const std::string& scriptDir, std::string_view entryValue);

// Every file whose extension, upper-cased, is not ".INI" holds plain text.
bool IsPlainTextFile(std::string_view path);

// How messages name a script: "section SECTION in file FILE", or "file FILE" for a plain
// script, whose section only names its kind.
std::string ScriptDescription(const TScriptNodeInfo& script);

// "SERVICENAME" of section "DDE", or empty.
std::string ReadDdeService(const TIniFile& mainIni);

}  // namespace zolt
