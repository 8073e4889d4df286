// Every use of an alias in the main window: Shift+F12 lists the calls across the catalogue in
// the results window, unsaved text included, each opened by F4 with the caret on its call; and
// F12's choice among several definitions, the local aliases of other files last.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTest>

#include "app/F_Main.h"
#include "app/ScriptTree.h"
#include "editor/SynEdit.h"
#include "editor/SynHighlighter.h"
#include "grep/D_GrepResults.h"
#include "support/MainWindowFixture.h"

namespace zolt {
namespace {

using testing::ElementsAre;

class MainWindowUsesTest : public test::MainWindowFixture {
 protected:
  MainWindowUsesTest() {
    FDir.Write("r.ini",
               "[script]\nn0=alias -l greet echo local\nn1=on 1:JOIN:#:{\n"
               "n2=greet $nick | echo $greet\nn3=}\nn4=; greet\n");
    FDir.Write("a.txt", "/greet /msg $chan hi $1\n/x {\n  %greet $greetx\n  greet\n}\n");
    OpenMainIni("[rfiles]\nn0=u.ini\nn1=v.ini\nn2=r.ini\n[afiles]\nn0=a.txt\n");
    FWindow->resize(800, 600);
    FWindow->show();
  }

  void Open(const QString& group, const QString& text) { Select(Node(group, text)); }
  TSynEdit* Buff() const { return FWindow->Buff(); }
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Buff(), key, modifiers);
  }
  // Shift+F12 with the caret there, and the list once the worker is done.
  void ListUsesAt(TBufferCoord caret) {
    Buff()->SetCaretXY(caret);
    Press(Qt::Key_F12, Qt::ShiftModifier);
    WaitForTheSearch();
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int line = 1; line <= ResultCount(); ++line)
      rows.push_back(FWindow->GrepResults()->GutterText(line) + "|" +
                     Results()->Lines().Get(line - 1));
    return rows;
  }
  // The tokens of the result row at index (0-based), each marked one with a "*".
  std::vector<std::string> MarkedTokens(int index) const {
    TSynCustomHighlighter& marks = *Results()->Highlighter();
    marks.BeginLine(Results()->Lines().Get(index), index);
    std::vector<std::string> tokens;
    for (; !marks.AtLineEnd(); marks.NextToken())
      tokens.push_back(std::string(marks.TokenText()) + (marks.TokenAttribute() ? "*" : ""));
    return tokens;
  }
  std::string CurrentNode() const { return Current()->text(0).toStdString(); }
};

TEST_F(MainWindowUsesTest, ShiftF12ListsEveryCallInTreeOrderLikeSearchResults) {
  Open("Remote", "r.ini");
  ListUsesAt({3, 3});  // "  greet $nick", indented by the editor
  EXPECT_TRUE(FWindow->GrepResults()->isVisible());
  EXPECT_THAT(Rows(), ElementsAre("r.ini 3|greet $nick | echo $greet",
                                  "      3|greet $nick | echo $greet", "a.txt 4|  greet"));
  EXPECT_EQ(FWindow->GrepResults()->windowTitle(), "3 uses of greet in 2 scripts");
  // The call is marked as a search marks its match.
  EXPECT_THAT(MarkedTokens(1), ElementsAre("greet $nick | echo $", "greet*"));
}

// A UTF-8 script's line shows its characters, its call marked where it is.
TEST_F(MainWindowUsesTest, AUtf8LineShowsItsCharacters) {
  FDir.Write("a.txt", "/x {\n  caf\xC3\xA9 \xD0\xB6 | greet\n}\n");
  Open("Remote", "r.ini");
  ListUsesAt({3, 3});
  EXPECT_THAT(Rows(),
              ElementsAre("r.ini 3|greet $nick | echo $greet", "      3|greet $nick | echo $greet",
                          "a.txt 2|  caf\xC3\xA9 \xD0\xB6 | greet"));
  EXPECT_THAT(MarkedTokens(2), ElementsAre("  caf\xC3\xA9 \xD0\xB6 | ", "greet*"));
}

// F4 and Shift+F4 open each call with the caret on its name, in the editor's indentation.
TEST_F(MainWindowUsesTest, F4OpensEachCallAtItsName) {
  Open("Alias", "a.txt");
  ListUsesAt({1, 1});  // the head "/greet" names the alias it defines, from the line's start on
  ASSERT_EQ(ResultCount(), 3);
  Press(Qt::Key_F4);
  EXPECT_EQ(CurrentNode(), "r.ini");
  EXPECT_EQ(Buff()->CaretXY(), (TBufferCoord{3, 3}));
  Press(Qt::Key_F4);
  EXPECT_EQ(Buff()->CaretXY(), (TBufferCoord{23, 3}));
  Press(Qt::Key_F4);
  EXPECT_EQ(CurrentNode(), "a.txt");
  EXPECT_EQ(Buff()->CaretXY(), (TBufferCoord{3, 4}));
  Press(Qt::Key_F4, Qt::ShiftModifier);
  EXPECT_EQ(CurrentNode(), "r.ini");
  EXPECT_EQ(Buff()->CaretXY(), (TBufferCoord{23, 3}));
}

TEST_F(MainWindowUsesTest, TheUnsavedTextOfOpenScriptsCounts) {
  Open("Alias", "a.txt");
  Buff()->SetCaretXY({1, 1});
  TypeInEditor(QStringLiteral("/y greet"));
  Press(Qt::Key_Return);
  Open("Remote", "r.ini");
  ListUsesAt({3, 3});
  EXPECT_THAT(Rows(),
              ElementsAre("r.ini 3|greet $nick | echo $greet", "      3|greet $nick | echo $greet",
                          "a.txt 1|/y greet", "      5|  greet"));
}

TEST_F(MainWindowUsesTest, WhatNamesNoAliasOrHasNoCallIsSaid) {
  Open("Alias", "a.txt");
  Buff()->SetCaretXY({3, 3});  // "%greet"
  Press(Qt::Key_F12, Qt::ShiftModifier);
  EXPECT_EQ(FWindow->StatusText(), "No alias name at the caret");
  EXPECT_EQ(FWindow->GrepThread(), nullptr);
  ListUsesAt({2, 2});  // "/x", called nowhere
  EXPECT_EQ(ResultCount(), 0);
  EXPECT_EQ(FWindow->GrepResults()->EmptyText(), "No uses of x");
}

// A search started meanwhile takes the results window over: one walk at a time.
TEST_F(MainWindowUsesTest, ASearchAfterTheListIsASearchAgain) {
  Open("Remote", "r.ini");
  ListUsesAt({3, 3});
  SearchFor(QStringLiteral("greet"));
  EXPECT_EQ(FWindow->GrepResults()->windowTitle(), "6 matches in 2 scripts for greet");
  Press(Qt::Key_F4);
  EXPECT_EQ(Buff()->CaretXY(), (TBufferCoord{1, 1}));
}

// The problems list takes the window over too: what the stopped list found is not added to it.
TEST_F(MainWindowUsesTest, TheProblemsListStopsTheListOfUses) {
  ASSERT_TRUE(QTest::qWaitFor([this] { return FWindow->DefinitionIndex() != nullptr; }, 60000));
  Open("Remote", "r.ini");
  Buff()->SetCaretXY({3, 3});
  Press(Qt::Key_F12, Qt::ShiftModifier);
  Press(Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(FWindow->GrepThread(), nullptr);
  QTest::qWait(50);  // what a running walk would still hand over
  EXPECT_EQ(ResultCount(), 0);
  EXPECT_EQ(FWindow->GrepResults()->EmptyText(), "No problems");
}

TEST_F(MainWindowUsesTest, F12OffersTheLocalAliasOfAnotherFileLast) {
  ASSERT_TRUE(QTest::qWaitFor([this] { return FWindow->DefinitionIndex() != nullptr; }, 60000));
  Open("Alias", "a.txt");
  FPrompts->Choices = {1};
  Buff()->SetCaretXY({3, 4});
  Press(Qt::Key_F12);
  ASSERT_EQ(FPrompts->ChoiceLists.size(), 1u);
  EXPECT_EQ(FPrompts->ChoiceLists[0],
            QStringList({"a.txt [aliases] line 1: /greet /msg $chan hi $1",
                         "r.ini [script] line 1, local to its file: alias -l greet echo local"}));
  EXPECT_EQ(CurrentNode(), "r.ini");
  EXPECT_EQ(Buff()->CaretXY(), (TBufferCoord{1, 1}));
  // From its own file the local alias is one of those a call reaches, in tree order.
  FPrompts->Choices = {std::nullopt};
  Buff()->SetCaretXY({3, 3});
  Press(Qt::Key_F12);
  EXPECT_EQ(FPrompts->ChoiceLists[1],
            QStringList({"r.ini [script] line 1: alias -l greet echo local",
                         "a.txt [aliases] line 1: /greet /msg $chan hi $1"}));
}

}  // namespace
}  // namespace zolt
