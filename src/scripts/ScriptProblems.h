// The problems of one script's lines that the language makes certain: blocks and parentheses
// that do not balance, definition heads without the fields of their kind, an alias defined
// twice, a group without its end, a goto without its label. Display-free, for the command line
// and the editor alike.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ScriptCatalogue.h"

namespace zolt {

struct TScriptProblem {
  enum class TSeverity { Error, Warning };
  int Line = 0;       // 1-based
  int Column = 0;     // 1-based, in characters of the line as stored
  int EndColumn = 0;  // past the last character covered; Column itself for a place between two
  TSeverity Severity = TSeverity::Error;
  std::string Message;

  friend bool operator==(const TScriptProblem&, const TScriptProblem&) = default;
};

// "error" or "warning".
std::string_view SeverityName(TScriptProblem::TSeverity severity);

// The problems in line and column order; none for the users and variables files, which are
// data.
std::vector<TScriptProblem> ScriptProblems(TScriptKind kind,
                                           std::span<const std::string_view> lines);

}  // namespace zolt
