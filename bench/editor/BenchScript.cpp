/*
 * Makes sample script lines from a fixed cycle of templates, and a highlighter that splits one
 * line into tokens, choosing each token's kind by its first character. BeginLine keeps a view of
 * the line and scans the first token. Each NextToken call scans from FRun and sets FKind, which
 * TokenText and TokenAttribute then read. Since only a view is kept, the caller's line must
 * outlive its scan. Words are looked up by binary search, ignoring case, in the upper-case keyword
 * and command lists.
 */
#include "BenchScript.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

namespace zolt::bench {
namespace {

// Line i uses template i % 16, filled with i and i % 97; "%%" prints "%", and templates without
// "%d" ignore the arguments. For example, i = 4 gives "  set %count4 $calc(%count + 4)".
constexpr std::array<const char*, 16> kTemplates = {
    "alias greet%d {",
    "  ; say hello to everyone on %%chan",
    "  if ($nick == %%owner) { msg $chan \"Welcome back!\" }",
    "  else { /notice $nick Hello $nick }",
    "  set %%count%d $calc(%%count + %d)",
    "}",
    "on *:TEXT:!seen*:#:{",
    "  var %%who = $2",
    "  if (%%who ison $chan) /msg $chan %%who is here",
    "  elseif ($readini(seen.ini,%%who,time)) {",
    "    /msg $chan %%who was seen $duration(%d) ago",
    "  }",
    "  else /msg $chan I have not seen %%who",
    "}",
    "",
    "; ---- block %d ----",
};

// Word characters as the script scanner has them: "/", digits, letters and "_".
constexpr std::array<bool, 256> kWordChars = [] {
  std::array<bool, 256> chars{};
  for (int c = 0; c < 256; ++c)
    chars[static_cast<std::size_t>(c)] = c == '/' || c == '_' || (c >= '0' && c <= '9') ||
                                         (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  return chars;
}();

char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// Orders a word against an upper-case list entry, ignoring ASCII letter case, without copying.
bool LessIgnoringCase(std::string_view a, std::string_view b) {
  // Only the shared prefix is compared; if it matches, the shorter word sorts first, so "IF"
  // orders before "IFS".
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const char x = AsciiUpper(a[i]);
    const char y = AsciiUpper(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

bool Contains(const std::vector<std::string>& sortedUpper, std::string_view word) {
  // The list must be sorted in this same case-blind order, as the constructor's literals are ("/"
  // sorts before letters). lower_bound finds the first entry not below the word, and the second
  // test confirms that entry is not above it either.
  const auto at = std::lower_bound(
      sortedUpper.begin(), sortedUpper.end(), word,
      [](const std::string& entry, std::string_view w) { return LessIgnoringCase(entry, w); });
  return at != sortedUpper.end() && !LessIgnoringCase(word, *at);
}

}  // namespace

std::vector<std::string> SampleScript(int count) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(count));
  char buffer[128];
  for (int i = 0; i < count; ++i) {
    std::snprintf(buffer, sizeof buffer,
                  kTemplates[static_cast<std::size_t>(i) % kTemplates.size()], i, i % 97);
    lines.emplace_back(buffer);
  }
  return lines;
}

TBenchHighlighter::TBenchHighlighter()
    : FKeyWords{"ALIAS", "ELSE", "ELSEIF", "IF", "ISON", "ON", "SET", "VAR", "WHILE"},
      FCommands{"/ECHO", "/JOIN", "/MSG", "/NOTICE", "/PART", "MSG"} {
  // Each attribute is handed to AddAttribute, and the returned pointer is kept in the public
  // fields that DefaultAttribute and Attribute return.
  const auto add = [this](const char* name, TColor fore, TFontStyles style) {
    TSynHighlighterAttributes* attribute =
        AddAttribute(std::make_unique<TSynHighlighterAttributes>(name));
    attribute->SetForeground(fore);
    attribute->SetStyle(style);
    return attribute;
  };
  Comment = add("Comment", clGreen, fsItalic);
  Identifier = add("Identifier", clNone, 0);
  Key = add("Reserved Word", clNavy, fsBold);
  Number = add("Number", clRed, 0);
  Space = add("Space", clNone, 0);
  String = add("String", clPurple, 0);
  Symbol = add("Symbol", clMaroon, 0);
  Variable = add("Variable", clTeal, 0);
  Command = add("IRC Command", clBlue, fsBold);
}

TSynHighlighterAttributes* TBenchHighlighter::DefaultAttribute(int index) const {
  switch (index) {
    case SYN_ATTR_COMMENT:
      return Comment;
    case SYN_ATTR_IDENTIFIER:
      return Identifier;
    case SYN_ATTR_KEYWORD:
      return Key;
    case SYN_ATTR_STRING:
      return String;
    case SYN_ATTR_WHITESPACE:
      return Space;
    default:
      return nullptr;
  }
}

TSynIdentChars TBenchHighlighter::WordCharSet() const {
  TSynIdentChars chars;
  // Every byte from 33 upward counts as a word character here, a wider set than the one NextToken
  // scans with.
  for (int c = 33; c < 256; ++c)
    chars[static_cast<std::size_t>(c)] = true;
  return chars;
}

std::string_view TBenchHighlighter::TokenText() const {
  return FLine.substr(static_cast<std::size_t>(FTokenStart),
                      static_cast<std::size_t>(FRun - FTokenStart));
}

TSynHighlighterAttributes* TBenchHighlighter::TokenAttribute() const {
  return Attribute(FKind);
}

TSynHighlighterAttributes* TBenchHighlighter::Attribute(Kind kind) const {
  switch (kind) {
    case Kind::Comment:
      return Comment;
    case Kind::Identifier:
      return Identifier;
    case Kind::Key:
      return Key;
    case Kind::Number:
      return Number;
    case Kind::Variable:
      return Variable;
    case Kind::Space:
      return Space;
    case Kind::String:
      return String;
    case Kind::Symbol:
      return Symbol;
    case Kind::Command:
      return Command;
    case Kind::LineEnd:
      break;
  }
  return nullptr;
}

bool TBenchHighlighter::IsWordChar(unsigned char c) const {
  return kWordChars[c];
}

TBenchHighlighter::Kind TBenchHighlighter::ClassifyWord(std::string_view word) const {
  if (Contains(FKeyWords, word)) return Kind::Key;
  if (Contains(FCommands, word)) return Kind::Command;
  return Kind::Identifier;
}

void TBenchHighlighter::BeginLine(std::string_view line, int) {
  FLine = line;
  FRun = 0;
  NextToken();
}

void TBenchHighlighter::NextToken() {
  FTokenStart = FRun;
  const int length = static_cast<int>(FLine.size());
  const auto at = [this](int i) {
    return static_cast<unsigned char>(FLine[static_cast<std::size_t>(i)]);
  };
  // Once the line is used up, FKind stays LineEnd and the token is empty, so calling again is
  // harmless.
  if (FRun >= length) {
    FKind = Kind::LineEnd;
    return;
  }
  // FRun already points past the first character here, so each branch below scans only the rest.
  const unsigned char first = at(FRun++);
  if (first <= ' ') {
    FKind = Kind::Space;
    while (FRun < length && at(FRun) <= ' ')
      ++FRun;
  } else if (first == ';') {
    FKind = Kind::Comment;
    FRun = length;
  } else if (first == '"') {
    FKind = Kind::String;
    // The post-increment also consumes the closing quote; with no closing quote, the string runs
    // to the end of the line.
    while (FRun < length && at(FRun++) != '"') {
    }
  } else if (first == '$' || first == '%') {
    FKind = Kind::Variable;
    // "%count4" is one Variable token, while "$calc(" stops before the "(", which then becomes a
    // one-character Symbol.
    while (FRun < length && IsWordChar(at(FRun)))
      ++FRun;
  } else if (first >= '0' && first <= '9') {
    FKind = Kind::Number;
    while (FRun < length && ((at(FRun) >= '0' && at(FRun) <= '9') || at(FRun) == '.'))
      ++FRun;
  } else if (IsWordChar(first)) {
    while (FRun < length && IsWordChar(at(FRun)))
      ++FRun;
    // Only words that start with a word character other than a digit reach this point. For
    // example, "msg" matches "MSG" and becomes a Command, and "/notice" matches "/NOTICE".
    FKind = ClassifyWord(TokenText());
  } else {
    FKind = Kind::Symbol;
  }
}

}  // namespace zolt::bench
