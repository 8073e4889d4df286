// The problems of a long script, checked on a thread of their own: what the check finds shows
// at its line, a result for lines since edited is not shown, and asking for a problem at once
// waits for no pause.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "app/EditorProblems.h"
#include "editor/SynEdit.h"

namespace zolt {
namespace {

class EditorProblemsOfALongScript : public testing::Test {
 protected:
  EditorProblemsOfALongScript() {
    std::vector<std::string> lines;
    for (int i = 0; i < TEditorProblems::kLinesCheckedInPlace + 10; ++i)
      lines.push_back(i % 3 == 0   ? "alias a" + std::to_string(i) + " {"
                      : i % 3 == 1 ? "  echo"
                                   : "}");
    lines.push_back("}");  // one too many, on the last line
    Editor.Lines().Assign(std::move(lines));
  }

  int LastLine() const { return Editor.Lines().Count(); }
  bool MarksShown() {
    return QTest::qWaitFor([this] { return !Editor.ProblemMarks().empty(); }, 10000);
  }

  TSynEdit Editor;
  TEditorProblems Problems{Editor, [] { return TScriptKind::Remote; }};
};

TEST_F(EditorProblemsOfALongScript, AreShownAtTheirLineOnceChecked) {
  ASSERT_TRUE(MarksShown());
  ASSERT_EQ(Problems.Problems().size(), 1u);
  EXPECT_EQ(Problems.Problems()[0].Line, LastLine());
  EXPECT_EQ(Editor.ProblemMarks()[0].Begin.Line, LastLine());
}

TEST_F(EditorProblemsOfALongScript, AreCheckedAgainForLinesEditedDuringACheck) {
  QSignalSpy checks(&Problems, &TEditorProblems::checked);
  // The check of the loaded lines starts in this turn; the fix comes while it runs.
  QCoreApplication::processEvents();
  Editor.Lines().Delete(LastLine() - 1);
  ASSERT_TRUE(checks.wait(10000));
  EXPECT_TRUE(Problems.Problems().empty()) << "a result for lines since edited was shown";
  EXPECT_TRUE(Editor.ProblemMarks().empty());
}

TEST_F(EditorProblemsOfALongScript, GoingToAProblemChecksAtOnce) {
  // No turn of the event loop has let the check start: going to the next problem checks here.
  EXPECT_EQ(Problems.GoToNext(false), "unmatched }");
  EXPECT_EQ(Editor.CaretXY().Line, LastLine());
}

}  // namespace
}  // namespace zolt
