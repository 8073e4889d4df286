// The completion list without a display: the words a script writer may want at the caret, from
// the help file's topics, the highlighter's word lists, the catalogue's aliases and variables
// and the script being edited, narrowed to what has been typed. The editor's popup and
// "zoltscript complete" both show a TCompletionList.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextEncoding.h"

namespace zolt {

class HelpFile;
class TDefinitionIndex;
class TScriptNodeInfo;

enum class TCompletionKind : std::uint8_t { Command, Identifier, Alias, Variable, ScriptWord };

// "command", "identifier", "alias", "variable", "word of this script".
std::string_view CompletionKindName(TCompletionKind kind);

// A word as its source writes it ("/msg", "$chan", "%count", "if"), in Windows-1252.
struct TCompletionWord {
  std::string Word;
  TCompletionKind Kind = TCompletionKind::Command;
  std::string Title;  // UTF-8: the title of the help topic that names the word; empty for none

  friend bool operator==(const TCompletionWord&, const TCompletionWord&) = default;
};

// The words that need no catalogue: the topic words of the help file that a script can hold
// ("/msg", "$chan"; not "Ctrl+F"), a word without "/", "$" or "%" only when an indented line
// of its topic starts with it ("if" in "  if (condition) { commands }"), then the
// highlighter's reserved words and IRC commands. A word's first character gives its kind: "$" an
// identifier, "%" a variable, anything else a command.
std::vector<TCompletionWord> BuiltInCompletionWords(const HelpFile& help,
                                                    std::span<const std::string> keyWords,
                                                    std::span<const std::string> ircCommands);

// The help file's words as BuiltInCompletionWords takes them, from the file at that path; none
// when it cannot be read (the help file is optional).
std::vector<std::string> HelpFileWords(const std::string& helpFile);

// The word that ends at the caret: letters, digits and "_.-#", with the "/", "$" or "%" that
// starts it ("dir/file" is one word's end, not a command). Offsets are 0-based bytes; in UTF-8
// a letter is a character of any alphabet.
struct TTypedWord {
  std::size_t Start = 0;
  std::string_view Text;  // from Start to the caret
};
TTypedWord TypedWordAt(std::string_view line, std::size_t caret,
                       TTextEncoding encoding = TTextEncoding::Ansi);

struct TCompletionSources {
  std::span<const TCompletionWord> BuiltIn;
  const TDefinitionIndex* Index = nullptr;  // none: no aliases or variables of the catalogue
  // An alias defined with "alias -l", and a variable that "var" declares, is offered only in its
  // own file; none: every one.
  const TScriptNodeInfo* EditedScript = nullptr;
  std::span<const std::string> ScriptLines;
  TTextEncoding ScriptEncoding = TTextEncoding::Ansi;
  // Where the word being typed starts (0-based line and offset): that is no word of the script.
  int TypedLine = -1;
  std::size_t TypedStart = 0;
};

struct TCompletionCandidate {
  std::string Word;  // as it is inserted
  TCompletionKind Kind = TCompletionKind::Command;
  std::string Title;
};

class TCompletionList {
 public:
  // The candidates of the form the typed word has: "/" asks for commands and aliases written
  // with "/", "$" for identifiers and aliases as "$name", "%" for variables, anything else for
  // commands and aliases without "/" and the script's own words. Filtered for typed.
  TCompletionList(const TCompletionSources& sources, std::string_view typed);

  // Narrows or widens the matches to typed: first the candidates that start with it, then
  // those that contain it, letter case ignored, each group in alphabetical order. False (and
  // no matches) when typed has lost the form the list was made for.
  bool Filter(std::string_view typed);

  std::size_t MatchCount() const { return FMatches.size(); }
  const TCompletionCandidate& Match(std::size_t index) const {
    return FCandidates[FMatches[index]];
  }

 private:
  void Offer(std::string word, TCompletionKind kind, std::string_view title = {});

  char FSigil;                                    // the form's first character, or 0
  std::vector<TCompletionCandidate> FCandidates;  // as offered, repeats included
  std::vector<std::string> FFoldedStems;          // parallel: without the sigil, in lower case
  std::vector<std::uint32_t> FOrder;              // each stem's first candidate, by stem
  std::vector<std::uint32_t> FMatches;            // candidates, in the order shown
};

}  // namespace zolt
