// What the catalogue defines, script by script: the aliases (for going to a definition), the
// variables the scripts assign (for completion) and each script's problems (for the tree's
// marks and the problems list). Built from copies of the tree's payloads, so it can be built in
// a worker thread while the window goes on, and brought up to date one script at a time.
#pragma once

#include <atomic>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ScriptProblems.h"
#include "zoltscript_Classes.h"

namespace zolt {

struct TAliasDefinition {
  int Line = 0;      // 1-based
  std::string Name;  // as written
  std::string Text;  // the line as stored
  bool Local = false;

  friend bool operator==(const TAliasDefinition&, const TAliasDefinition&) = default;
};

// One script's share of the index.
struct TIndexedScript {
  TScriptNodeInfo Script;
  std::vector<TAliasDefinition> Aliases;
  // Global "%name"s: those that set, inc or dec assign, or that the variables file holds; each
  // once (letter case ignored), as first written.
  std::vector<std::string> Variables;
  // The "%name"s that var declares, local to the call (set, inc and dec of them in the same
  // definition included): completion offers them only in this script. Each once, as above.
  std::vector<std::string> LocalVariables;
  // In line order, at places in the lines as stored; none for the users and variables files,
  // which are data.
  std::vector<TScriptProblem> Problems;
  // Why the script's file could not be read (FileErrorText), 0 when it could.
  int ReadError = 0;
};

// Reads the script in its own layout (a file that cannot be read has no lines, and its
// ReadError says why). Safe in any
// thread: it touches nothing but the file.
TIndexedScript IndexScript(const TScriptNodeInfo& script);
// The same from lines as stored (for an INI-layout script: without the editor's indentation).
TIndexedScript IndexScriptLines(const TScriptNodeInfo& script,
                                std::span<const std::string_view> lines);

struct TDefinitionLocation {
  TScriptNodeInfo Script;
  int Line = 0;  // 1-based
  std::string Text;
  bool Local = false;  // "alias -l": callable from its own file only

  friend bool operator==(const TDefinitionLocation&, const TDefinitionLocation&) = default;
};

class TDefinitionIndex {
 public:
  TDefinitionIndex() = default;
  explicit TDefinitionIndex(std::vector<TIndexedScript> scripts) : FScripts(std::move(scripts)) {}

  // Indexes the scripts in the order given (the tree's). Checks stop before each script and
  // gives nullopt once it is set.
  static std::optional<TDefinitionIndex> Build(const std::vector<TScriptNodeInfo>& scripts,
                                               const std::atomic<bool>& stop);

  const std::vector<TIndexedScript>& Scripts() const { return FScripts; }

  // Replaces what the index holds for that script (after a save), wherever the tree lists it.
  void Update(TIndexedScript script);

  // Every definition of the alias, letter case ignored, in tree order.
  std::vector<TDefinitionLocation> Find(std::string_view name) const;
  // The same as a call from a script in callerFile sees them: first, in tree order, those it
  // can call, then the local aliases of other files, which it cannot.
  std::vector<TDefinitionLocation> FindFrom(std::string_view name,
                                            std::string_view callerFile) const;

  // Each name once, letter case ignored, as first written, in tree order; the global variables
  // only (a script's locals are its LocalVariables).
  std::vector<std::string> AliasNames() const;
  std::vector<std::string> VariableNames() const;

 private:
  std::vector<TIndexedScript> FScripts;
};

// The alias name that the word at offset (0-based) of a line would call: "/name" and "name"
// at the start of a command (the line's start, after "|" or "{"), "$name" and "$name(...)".
// Empty when the word there calls nothing.
std::string_view AliasCallAt(std::string_view line, std::size_t offset);

}  // namespace zolt
