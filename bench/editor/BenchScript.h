// Shared by the editor benchmarks: a generated script of realistic lines and a highlighter
// that scans it the way the script highlighter does (a rule per first character, sorted word
// lists), so that figures include a real scanning cost.
#pragma once

#include <string>
#include <vector>

#include "platform/SynHighlighter.h"

namespace zolt::bench {

// count lines of script text, about 29 bytes a line on average.
std::vector<std::string> SampleScript(int count);

class TBenchHighlighter : public TSynCustomHighlighter {
 public:
  TBenchHighlighter();

  TSynHighlighterAttributes* DefaultAttribute(int index) const override;
  TSynIdentChars WordCharSet() const override;
  std::string LanguageLabel() const override { return "General"; }
  bool AtLineEnd() const override { return FKind == Kind::LineEnd; }
  int CurrentRange() const override { return 4; }
  std::string_view TokenText() const override;
  TSynHighlighterAttributes* TokenAttribute() const override;
  int TokenKind() const override { return static_cast<int>(FKind); }
  int TokenStart() const override { return FTokenStart; }
  void NextToken() override;
  void BeginLine(std::string_view line, int lineNumber) override;
  void RestoreRange(int) override {}
  void ClearRange() override {}

  TSynHighlighterAttributes* Comment;
  TSynHighlighterAttributes* Identifier;
  TSynHighlighterAttributes* Key;
  TSynHighlighterAttributes* Number;
  TSynHighlighterAttributes* Space;
  TSynHighlighterAttributes* String;
  TSynHighlighterAttributes* Symbol;
  TSynHighlighterAttributes* Variable;
  TSynHighlighterAttributes* Command;

  // Tells the editors that the settings changed, as a scheme change does.
  void Changed() { NotifyClients(); }

 private:
  enum class Kind {
    Comment,
    Identifier,
    Key,
    LineEnd,
    Number,
    Variable,
    Space,
    String,
    Symbol,
    Command
  };
  TSynHighlighterAttributes* Attribute(Kind kind) const;
  bool IsWordChar(unsigned char c) const;
  Kind ClassifyWord(std::string_view word) const;

  std::string_view FLine;
  int FRun = 0;
  int FTokenStart = 0;
  Kind FKind = Kind::LineEnd;
  std::vector<std::string> FKeyWords;
  std::vector<std::string> FCommands;
};

}  // namespace zolt::bench
