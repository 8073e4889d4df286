// The problems found in small scripts, rule by rule, with the forms that must pass unflagged.
#include <gtest/gtest.h>

#include "scripts/ScriptProblems.h"
#include "support/TestText.h"

namespace zolt {
namespace {

using test::LinesOf;

// "LINE:COLUMN-ENDCOLUMN: SEVERITY: MESSAGE" per problem.
std::vector<std::string> Described(TScriptKind kind, std::string_view text) {
  std::vector<std::string> described;
  for (const TScriptProblem& p : ScriptProblems(kind, LinesOf(text)))
    described.push_back(std::to_string(p.Line) + ":" + std::to_string(p.Column) + "-" +
                        std::to_string(p.EndColumn) + ": " + std::string(SeverityName(p.Severity)) +
                        ": " + p.Message);
  return described;
}

struct TCase {
  const char* name;
  TScriptKind kind;
  std::string_view text;
  std::vector<std::string> problems;
};

void ExpectProblems(const std::vector<TCase>& cases) {
  for (const TCase& c : cases)
    EXPECT_EQ(Described(c.kind, c.text), c.problems) << c.name;
}

constexpr auto kRemote = TScriptKind::Remote;
constexpr auto kAlias = TScriptKind::Alias;
constexpr auto kPopup = TScriptKind::Popup;

TEST(ScriptProblems, BracesThatAreTextOrBalanceAreNoProblem) {
  ExpectProblems({
      {"braces in text", kRemote, "alias fish echo -a <}}}%", {}},
      {"a brace in a call", kRemote, "alias cut return $left(%b,$({,%a))", {}},
      {"a one-line handler", kRemote, "on *:START:{ echo -a hi }", {}},
      {"a short block", kRemote, "alias x {\n  if (%x) { echo hi }\n}", {}},
      {"a :} in a popup item", kPopup, "Smile:say :}\n.Wink:say ;}", {}},
      {"braces on a comment line", kRemote, "alias a {\n  ; }\n}", {}},
      {"data files", TScriptKind::Users, "}\n1:*!*@a (", {}},
      {"variables", TScriptKind::Variables, "%brace {", {}},
  });
}

TEST(ScriptProblems, BracesThatDoNotBalance) {
  ExpectProblems({
      {"a } without a {", kRemote, "alias a echo\n}", {"2:1-2: error: unmatched }"}},
      {"a second } on a line", kRemote, "alias a { echo } }", {"1:18-19: error: unmatched }"}},
      {"each surplus }",
       kAlias,
       "}\na echo\n}",
       {"1:1-2: error: unmatched }", "3:1-2: error: unmatched }"}},
      // The first } closes the open block; the second closes nothing; the { stays open.
      {"a line that closes more than is open, then opens",
       kRemote,
       "alias a {\n} } {\necho",
       {"2:3-4: error: unmatched }", "3:5-5: error: unclosed { (opened on line 2)"}},
      // Reported where the script ends, naming the outermost block still open.
      {"a { open at the end",
       kRemote,
       "on 1:JOIN:#a:{\n  if ($1) {\n  }",
       {"3:4-4: error: unclosed { (opened on line 1)"}},
  });
}

TEST(ScriptProblems, ParenthesesPairWithinTheirLine) {
  ExpectProblems({
      {"paired", kRemote, "alias a if ($calc(%n + 1) > 2) echo", {}},
      {"unclosed", kRemote, "alias a echo $calc(1 + 2", {"1:19-20: warning: unclosed ("}},
      {"the outermost unclosed", kAlias, "a echo ((1)", {"1:8-9: warning: unclosed ("}},
      {"unmatched", kRemote, "alias b echo 1)", {"1:15-16: warning: unmatched )"}},
      {"in a popup", kPopup, "Smile:say :)", {"1:12-13: warning: unmatched )"}},
      {"a comment line", kRemote, "; a (\n; b )", {}},
  });
}

TEST(ScriptProblems, DefinitionHeadsNeedTheirFields) {
  ExpectProblems({
      {"on with 2 fields", kRemote, "on 1:JOIN", {"1:1-10: error: on needs LEVEL:EVENT:COMMANDS"}},
      {"on alone", kRemote, "on", {"1:1-3: error: on needs LEVEL:EVENT:COMMANDS"}},
      {"ctcp, indented",
       kRemote,
       "  ctcp 1:VERSION",
       {"1:3-17: error: ctcp needs LEVEL:WORD:COMMANDS"}},
      {"raw with 1 field", kRemote, "RAW 001", {"1:1-8: error: raw needs NUMERIC:COMMANDS"}},
      {"alias without a name", kRemote, "alias -l", {"1:1-9: error: alias needs a name"}},
      {"well formed",
       kRemote,
       "on 1:TEXT:$(a:b):#:{\n}\nctcp *:PING:*:{\n}\nraw 001:*:{\n}\nraw 372:halt\nalias -l x",
       {}},
      // Inside a block "on" is a command word like any other.
      {"not at depth 0", kRemote, "alias a {\n  raw 001\n}", {}},
      {"an alias file", kAlias, "on 1:JOIN", {}},
  });
}

TEST(ScriptProblems, AnAliasDefinedTwiceInAFile) {
  ExpectProblems({
      {"remote",
       kRemote,
       "alias hi echo 1\nalias -l HI echo 2",
       {"2:10-12: warning: alias HI is defined again (first on line 1)"}},
      {"alias file",
       kAlias,
       "/sum return 1\nx echo\n  sum {\n}",
       {"3:3-6: warning: alias sum is defined again (first on line 1)"}},
      {"different names", kRemote, "alias hi echo\nalias hid echo", {}},
      {"a comment", kAlias, "sum return 1\n; sum", {}},
  });
}

TEST(ScriptProblems, AGroupNeedsItsEnd) {
  ExpectProblems({
      {"no end", kRemote, "#away on\nalias a echo", {"1:1-6: error: group #away has no #away end"}},
      {"another group's end",
       kRemote,
       "#a off\n#b on\n#a end",
       {"2:1-3: error: group #b has no #b end"}},
      {"ended, letter case ignored", kRemote, "#Away off\nalias a echo\n#AWAY end", {}},
  });
}

TEST(ScriptProblems, AGotoNeedsItsLabelInItsDefinition) {
  ExpectProblems({
      {"found", kRemote, "alias loop {\n  :again\n  goto again\n}", {}},
      {"letter case ignored", kAlias, "loop {\n  :Again\n  /GOTO aGAIN\n}", {}},
      {"missing",
       kRemote,
       "alias loop {\n  goto done\n}",
       {"2:8-12: warning: goto done has no :done line in its definition"}},
      {"in another definition",
       kRemote,
       "alias a {\n  :x\n}\nalias b {\n  if (1) { goto x }\n  echo | goto y\n}",
       {"5:17-18: warning: goto x has no :x line in its definition",
        "6:15-16: warning: goto y has no :y line in its definition"}},
      {"a label only known when it runs", kRemote, "alias a {\n  goto %x\n  goto $1\n}", {}},
      {"not a command", kRemote, "alias a {\n  echo goto x\n  ; goto y\n}", {}},
      {"an alias named goto", kAlias, "goto echo hi", {}},
  });
}

TEST(ScriptProblems, ProblemsComeInLineAndColumnOrder) {
  EXPECT_EQ(Described(kRemote, "alias a echo )\n#g on\non 1:X (\n}"),
            (std::vector<std::string>{"1:14-15: warning: unmatched )",
                                      "2:1-3: error: group #g has no #g end",
                                      "3:1-9: error: on needs LEVEL:EVENT:COMMANDS",
                                      "3:8-9: warning: unclosed (", "4:1-2: error: unmatched }"}));
}

}  // namespace
}  // namespace zolt
