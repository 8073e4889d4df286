// What the search across scripts looks for, and its compiled forms. A term is bytes, matched as
// they are in every script, or characters, matched in each script's own encoding: as
// Windows-1252 bytes in an ANSI script, as UTF-8 sequences in a UTF-8 one. A term of ASCII only
// reads alike either way and compiles once.
#pragma once

#include <string>

#include "LiteralFinder.h"
#include "PatternMatch.h"

namespace zolt {

class TSearchTerm {
 public:
  // Bytes as they are, one character each: what the command line took before UTF-8 scripts.
  static TSearchTerm Bytes(std::string bytes);
  // Characters as UTF-8, as the window's term is typed.
  static TSearchTerm Characters(std::string utf8);
  // A command-line argument: characters when it is valid UTF-8 holding a multi-byte sequence,
  // bytes otherwise.
  static TSearchTerm FromArgument(std::string bytes);

  // The term as given: its bytes, or its characters' UTF-8.
  const std::string& Text() const { return FText; }
  // Whether it is characters beyond ASCII, compiled for each encoding.
  bool IsCharacters() const { return FCharacters; }

 private:
  TSearchTerm(std::string text, bool characters);

  std::string FText;
  bool FCharacters;
};

// The term compiled for the lines of one encoding, with its required literal.
struct TTermForm {
  TPattern Pattern;       // read for how FindPattern reads a line
  TLiteralFinder Finder;  // the literal every match contains; empty when there is none
  bool OnlyLiterals;      // the term is that literal and nothing else
};

// What tells the two forms of a term apart.
enum class TFormChoice {
  None,     // one form serves every script
  PerLine,  // the same bytes, "." and "[^...]" taking a whole character in a UTF-8 script's line
            // that holds more than ASCII
  PerFile,  // different bytes: the script's encoding decides before its file is looked at
};

class TTermForms {
 public:
  TTermForms(const TSearchTerm& term, TCaseMode caseMode);

  TFormChoice Choice() const { return FChoice; }
  const TTermForm& For(TTextEncoding encoding) const {
    return encoding == TTextEncoding::Utf8 ? FUtf8 : FAnsi;
  }
  // FindPattern's start position, +1 or -1: the case mode travels in it.
  int StartPosition() const { return FStartPosition; }

 private:
  TFormChoice FChoice;
  int FStartPosition;
  TTermForm FAnsi;
  TTermForm FUtf8;
};

}  // namespace zolt
