// Where small scripts of each kind call or define an alias, row by row, with the look-alikes
// that are no call.
#include <gtest/gtest.h>

#include "scripts/AliasUses.h"
#include "support/TestText.h"

namespace zolt {
namespace {

using test::LinesOf;

// "LINE:COLUMN" per call, "LINE:COLUMN def" for a definition.
std::vector<std::string> Described(TScriptKind kind, std::string_view text) {
  std::vector<std::string> described;
  for (const TAliasUse& use : AliasUses(kind, LinesOf(text), "greet"))
    described.push_back(std::to_string(use.Line) + ":" + std::to_string(use.Column) +
                        (use.Definition ? " def" : ""));
  return described;
}

// name only labels a failing row. uses is the exact Described list in the order AliasUses returns
// it, and an empty list means no use at all.
struct TCase {
  const char* name;
  TScriptKind kind;
  std::string_view text;
  std::vector<std::string> uses;
};

TEST(AliasUses, CallsAndDefinitionsByKindOfScript) {
  constexpr auto kRemote = TScriptKind::Remote;
  constexpr auto kAlias = TScriptKind::Alias;
  constexpr auto kPopup = TScriptKind::Popup;
  const std::vector<TCase> cases = {
      {"a command word, with and without /",
       kRemote,
       "on 1:JOIN:#:{\n  greet\n  /GREET $1\n}",
       {"2:3", "3:4"}},
      {"after | and {", kRemote, "alias a { echo | greet | if (1) { greet } }", {"1:18", "1:35"}},
      {"as an identifier",
       kRemote,
       "alias a echo $greet $greet($1) $+ $greet",
       {"1:15", "1:22", "1:36"}},
      {"look-alikes", kRemote, "alias a echo %greet $greetx greet $mygreet greet.x dir/greet", {}},
      {"a comment line", kRemote, "; greet\n  ;greet", {}},
      {"a comment line inside a block",
       kRemote,
       "alias a {\n  ; greet $greet\n  greet\n}",
       {"3:3"}},
      {"letter case ignored, arguments in parentheses",
       kRemote,
       "alias a return $GREET($1, $greet) $+ $Greet",
       {"1:17", "1:28", "1:39"}},
      {"a remote alias head",
       kRemote,
       "alias greet echo hi\nalias -l x greet",
       {"1:7 def", "2:12"}},
      {"an alias file's head and its command",
       kAlias,
       "/greet /msg $1 hi\ngreet2 greet\n/x {\ngreet\n}",
       {"1:2 def", "2:8", "4:1"}},
      {"a definition only at depth 0", kAlias, "/x {\n/greet hi\n}", {"2:2"}},
      {"a popup's label is no call, its command is",
       kPopup,
       "greet:greet $1\n.Hi $greet:/greet\ngreet",
       {"1:7", "2:6", "2:13"}},
      {"data files hold no calls", TScriptKind::Variables, "%x greet", {}},
  };
  // The row name streams into the failure message, so a broken row is reported by name and the
  // rows after it still run.
  for (const TCase& c : cases)
    EXPECT_EQ(Described(c.kind, c.text), c.uses) << c.name;
}

// What Shift+F12 looks for: the alias a call names, or on a definition's head the one it
// defines.
TEST(AliasUses, TheNameAtAPlaceInALine) {
  // offset is a 0-based byte offset into line, unlike the 1-based columns above. In "echo
  // $greet($1)", offset 11 is the "(" just past the name and still yields greet.
  struct TRow {
    const char* name;
    TScriptKind kind;
    std::string_view line;
    std::size_t offset;
    // definesAlias is expected true for any row whose line is a definition head, even where the
    // name found is a command after the head, as the "msg" row shows. An empty named means there
    // is no alias name at that place.
    bool definesAlias;
    std::string_view named;
  };
  constexpr auto kRemote = TScriptKind::Remote;
  constexpr auto kAlias = TScriptKind::Alias;
  for (const TRow& row : {
           TRow{"a command", kRemote, "  greet $1", 4, false, "greet"},
           TRow{"an identifier's end", kRemote, "echo $greet($1)", 11, false, "greet"},
           TRow{"a remote head's name", kRemote, "alias -l greet {", 10, true, "greet"},
           TRow{"an alias file's head", kAlias, "/greet echo", 1, true, "greet"},
           TRow{"a head's start", kRemote, "alias -l greet {", 0, true, "greet"},
           TRow{"an alias file's head's /", kAlias, "/greet echo", 0, true, "greet"},
           TRow{"a command after the head", kAlias, "/greet /msg $1", 9, true, "msg"},
           TRow{"the head of another kind", kRemote, "on 1:JOIN:#:greet", 0, false, "on"},
           TRow{"a line inside a block", kAlias, "  %greet $1", 4, false, ""},
           TRow{"a command's argument", kRemote, "echo greet", 7, false, ""},
           TRow{"a variable", kRemote, "echo %greet", 8, false, ""},
       })
    EXPECT_EQ(AliasNameAt(row.kind, row.line, row.offset, row.definesAlias), row.named) << row.name;
}

// The test checks containment over the whole text, so the "n1=" before the name does not matter. A
// sought name longer than what the text holds fails, and both an empty text and an empty sought
// name give false.
TEST(AliasUses, HoldsANameInAnyLetterCase) {
  struct TRow {
    const char* name;
    std::string_view text;
    std::string_view sought;
    bool holds;
  };
  for (const TRow& row : {
           TRow{"the same case", "n1=/greet hi", "greet", true},
           TRow{"another case", "n1=/GrEeT hi", "gReet", true},
           TRow{"Windows-1252 letters", "n1=/CAF\xC9 hi", "caf\xE9", true},
           TRow{"a first character without case", "n1=$1- x", "$1-", true},
           TRow{"a part only", "n1=/gree", "greet", false},
           TRow{"nowhere", "", "greet", false},
           TRow{"an empty name", "greet", "", false},
       })
    EXPECT_EQ(HoldsIgnoringCase(row.text, row.sought), row.holds) << row.name;
}

}  // namespace
}  // namespace zolt
