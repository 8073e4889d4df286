#include "ScriptProblems.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "ScriptBraces.h"
#include "ScriptOutline.h"
#include "ScriptWords.h"
#include "platform/AnsiBytes.h"

namespace zolt {
namespace {

using TSeverity = TScriptProblem::TSeverity;

class TProblems {
 public:
  // The problem covers part, a view into line number `line` (0-based).
  void Add(std::size_t line, std::string_view lineText, std::string_view part, TSeverity severity,
           std::string message) {
    AddAt(line, static_cast<std::size_t>(part.data() - lineText.data()), part.size(), severity,
          std::move(message));
  }
  void AddAt(std::size_t line, std::size_t offset, std::size_t length, TSeverity severity,
             std::string message) {
    const int column = static_cast<int>(offset) + 1;
    FProblems.push_back({static_cast<int>(line) + 1, column, column + static_cast<int>(length),
                         severity, std::move(message)});
  }
  std::vector<TScriptProblem> Sorted() && {
    std::stable_sort(FProblems.begin(), FProblems.end(),
                     [](const TScriptProblem& a, const TScriptProblem& b) {
                       return a.Line != b.Line ? a.Line < b.Line : a.Column < b.Column;
                     });
    return std::move(FProblems);
  }

 private:
  std::vector<TScriptProblem> FProblems;
};

// Every "}" without a "{" where it stands; a "{" still open at the end where the script ends,
// naming the outermost one's line, since the block runs on to there. It follows the lines'
// brace summaries, which the depth needs anyway, and reads a line's braces one by one only
// where one of them closes nothing.
class TBraceCheck {
 public:
  void AddLine(std::size_t line, std::string_view text, const TLineBraces& braces,
               TProblems& problems) {
    const auto closes = static_cast<std::size_t>(-braces.MinPrefix);
    if (closes > FOpenLines.size()) AddUnmatched(line, text, problems);
    FOpenLines.resize(FOpenLines.size() - std::min(closes, FOpenLines.size()));
    FOpenLines.insert(FOpenLines.end(), static_cast<std::size_t>(braces.MaxSuffix()), line);
  }
  void Finish(std::span<const std::string_view> lines, TProblems& problems) const {
    if (FOpenLines.empty()) return;
    problems.AddAt(lines.size() - 1, lines.back().size(), 0, TSeverity::Error,
                   "unclosed { (opened on line " + std::to_string(FOpenLines.front() + 1) + ")");
  }

 private:
  void AddUnmatched(std::size_t line, std::string_view text, TProblems& problems) const {
    std::size_t depth = FOpenLines.size();
    ForEachCountedBrace(text, [&](std::size_t offset, char brace) {
      if (brace == '{') {
        ++depth;
      } else if (depth == 0) {
        problems.AddAt(line, offset, 1, TSeverity::Error, "unmatched }");
      } else {
        --depth;
      }
    });
  }

  std::vector<std::size_t> FOpenLines;  // 0-based line of each "{" still open
};

// "(" and ")" pair within their line. Only a warning: a popup item's text or an echo may hold a
// lone one ("Smile :)").
void CheckParentheses(std::size_t line, std::string_view lineText, TProblems& problems) {
  const std::string_view text = CountedBraceText(lineText);
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '(') {
      open.push_back(i);
    } else if (text[i] == ')') {
      if (open.empty())
        problems.AddAt(line, i, 1, TSeverity::Warning, "unmatched )");
      else
        open.pop_back();
    }
  }
  if (!open.empty()) problems.AddAt(line, open.front(), 1, TSeverity::Warning, "unclosed (");
}

// A remote script's definition line whose head lacks the fields of its kind.
void CheckDefinitionHead(std::size_t line, std::string_view lineText, TProblems& problems) {
  TWordReader words(lineText);
  const std::string_view keyword = words.Next();
  const std::optional<TDefinitionKind> kind = RemoteKeywordKind(keyword);
  if (!kind) return;
  const std::string_view head = words.Rest();
  std::string_view message;
  switch (*kind) {
    case TDefinitionKind::On:
      if (HeadFieldCount(head) < 3) message = "on needs LEVEL:EVENT:COMMANDS";
      break;
    case TDefinitionKind::Ctcp:
      if (HeadFieldCount(head) < 3) message = "ctcp needs LEVEL:WORD:COMMANDS";
      break;
    case TDefinitionKind::Raw:
      if (HeadFieldCount(head) < 2) message = "raw needs NUMERIC:COMMANDS";
      break;
    case TDefinitionKind::Alias:
      if (!AliasDefinedBy(TScriptKind::Remote, lineText)) message = "alias needs a name";
      break;
    case TDefinitionKind::Menu:
    case TDefinitionKind::Dialog:
    case TDefinitionKind::Group:
    case TDefinitionKind::Item:
      break;
  }
  if (message.empty()) return;
  const std::string_view whole = TrimBlanks(lineText);
  problems.Add(line, lineText, whole, TSeverity::Error, std::string(message));
}

// Depth-0 lines: definition heads, aliases defined twice, groups and their ends.
class TTopLevelCheck {
 public:
  TTopLevelCheck(TScriptKind kind, TProblems& problems) : FKind(kind), FProblems(problems) {}

  void AddLine(std::size_t line, std::string_view text) {
    if (FKind == TScriptKind::Remote) {
      CheckDefinitionHead(line, text, FProblems);
      CheckGroup(line, text);
    }
    if (const std::optional<TAliasHead> alias = AliasDefinedBy(FKind, text)) {
      const auto [first, isNew] = FAliasLines.try_emplace(AnsiLowerCased(alias->Name), line);
      if (!isNew)
        FProblems.Add(line, text, alias->Name, TSeverity::Warning,
                      "alias " + std::string(alias->Name) + " is defined again (first on line " +
                          std::to_string(first->second + 1) + ")");
    }
  }

  void Finish() {
    for (const TOpenGroup& group : FOpenGroups)
      FProblems.Add(
          group.Line, group.Text, group.Name, TSeverity::Error,
          "group " + std::string(group.Name) + " has no " + std::string(group.Name) + " end");
  }

 private:
  struct TOpenGroup {
    std::size_t Line;
    std::string_view Text;
    std::string_view Name;
  };

  void CheckGroup(std::size_t line, std::string_view text) {
    const TLineRole role = LineRole(FKind, text);
    const std::string_view name = TWordReader(text).Next();
    if (role.Type == TLineRole::TType::GroupEnd) {
      const auto open = std::find_if(
          FOpenGroups.begin(), FOpenGroups.end(),
          [&](const TOpenGroup& g) { return AnsiLowerCased(g.Name) == AnsiLowerCased(name); });
      if (open != FOpenGroups.end()) FOpenGroups.erase(open);
    } else if (role == TLineRole{TLineRole::TType::Definition, TDefinitionKind::Group}) {
      FOpenGroups.push_back({line, text, name});
    }
  }

  TScriptKind FKind;
  TProblems& FProblems;
  std::unordered_map<std::string, std::size_t> FAliasLines;  // folded name -> first line
  std::vector<TOpenGroup> FOpenGroups;
};

struct TGoto {
  std::size_t Line;
  std::string_view Text;
  std::string_view Label;
};

// Whether "goto" stands anywhere in the line, in any letter case: most lines hold none, and
// need not be read word by word.
bool MayHoldGoto(std::string_view text) {
  for (std::size_t at = 0; at + 4 <= text.size(); ++at) {
    if ((text[at] | 0x20) == 'g' && EqualIgnoringAsciiCase(text.substr(at, 4), "goto")) return true;
  }
  return false;
}

// The labels a definition's lines hold (":LABEL" starting a line) and the gotos they make at a
// command's place: the start of a line (not of the definition's own head, whose first word is
// a keyword or the alias's name), after "|" or "{".
void CheckGotos(std::span<const std::string_view> lines, const TOutlineEntry& entry,
                TProblems& problems) {
  std::vector<std::string> labels;
  std::vector<TGoto> gotos;
  for (auto line = static_cast<std::size_t>(entry.Line - 1);
       line < static_cast<std::size_t>(entry.EndLine); ++line) {
    const std::string_view text = lines[line];
    const bool label = TrimBlanks(text).starts_with(':');
    if ((!label && !MayHoldGoto(text)) || IsCommentLine(text)) continue;
    TWordReader words(text);
    std::string_view word = words.Next();
    if (word.size() > 1 && word.front() == ':') labels.push_back(AnsiLowerCased(word.substr(1)));
    bool commandPlace = line != static_cast<std::size_t>(entry.Line - 1);
    for (; !word.empty(); word = words.Next()) {
      if (commandPlace &&
          (EqualIgnoringAsciiCase(word, "goto") || EqualIgnoringAsciiCase(word, "/goto"))) {
        const std::string_view label = words.Next();
        // A label named by a variable or an identifier is known only when the goto runs.
        if (!label.empty() && label.front() != '%' && label.front() != '$')
          gotos.push_back({line, text, label});
      }
      commandPlace = word == "|" || word == "{";
    }
  }
  for (const TGoto& jump : gotos) {
    if (std::find(labels.begin(), labels.end(), AnsiLowerCased(jump.Label)) == labels.end())
      problems.Add(jump.Line, jump.Text, jump.Label, TSeverity::Warning,
                   "goto " + std::string(jump.Label) + " has no :" + std::string(jump.Label) +
                       " line in its definition");
  }
}

bool HoldsCommands(TDefinitionKind kind) {
  return kind == TDefinitionKind::On || kind == TDefinitionKind::Ctcp ||
         kind == TDefinitionKind::Raw || kind == TDefinitionKind::Alias;
}

}  // namespace

std::string_view SeverityName(TScriptProblem::TSeverity severity) {
  return severity == TSeverity::Error ? "error" : "warning";
}

std::vector<TScriptProblem> ScriptProblems(TScriptKind kind,
                                           std::span<const std::string_view> lines) {
  if (kind == TScriptKind::Users || kind == TScriptKind::Variables) return {};
  TProblems problems;
  TBraceCheck braceCheck;
  TTopLevelCheck topLevel(kind, problems);
  int depth = 0;
  for (std::size_t line = 0; line < lines.size(); ++line) {
    const TLineBraces braces = ScanLineBraces(lines[line]);
    braceCheck.AddLine(line, lines[line], braces, problems);
    CheckParentheses(line, lines[line], problems);
    if (depth == 0 && !IsCommentLine(lines[line])) topLevel.AddLine(line, lines[line]);
    depth = ClampedDepthAfter(depth, braces);
  }
  braceCheck.Finish(lines, problems);
  topLevel.Finish();
  if (kind != TScriptKind::Popup) {
    const TOutline outline = ScriptOutline(kind, lines);
    for (int i = 0; i < outline.Size(); ++i) {
      if (HoldsCommands(outline.Entry(i).Kind)) CheckGotos(lines, outline.Entry(i), problems);
    }
  }
  return std::move(problems).Sorted();
}

}  // namespace zolt
