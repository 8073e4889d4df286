/*
 * Tests of the script search in the main window. a.ini is listed under both [afiles] and [rfiles],
 * so it is searched twice. Under Alias its [aliases] section is searched, and under Remote its
 * [script] section. SearchFor answers the prompt with a term and waits for the worker thread. The
 * results window then holds one line per hit, and its gutter text names the script and the line.
 * The tests open hits by double click, Enter or F4, and stop a running search by closing the
 * window or by opening a main INI file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QTest>

#include "app/F_Main.h"
#include "app/ScriptTree.h"
#include "editor/SynEdit.h"
#include "editor/SynHighlighter.h"
#include "grep/D_GrepResults.h"
#include "grep/thread_Grep.h"
#include "support/MainWindowFixture.h"

namespace zolt {
namespace {

using testing::ElementsAre;

class MainWindowGrepTest : public test::MainWindowFixture {
 protected:
  MainWindowGrepTest() {
    FDir.Write("a.ini",
               "[aliases]\nn0=/x {\nn1=echo hit one\nn2=}\n"
               "[script]\nn0=on 1:TEXT:*:#:{\nn1=\nn2=notice $nick\nn3=msg hit two\nn4=}\n");
    FDir.Write("b.txt", "/y echo\n/z echo hit three\n");
    // u.ini and v.ini are never written, and a.ini appears under both nodes. Three of the tree's
    // scripts therefore hold a hit for "hit".
    OpenMainIni("[afiles]\nn0=a.ini\nn1=b.txt\n[rfiles]\nn0=u.ini\nn1=v.ini\nn2=a.ini\n");
  }
  QString Caption() const { return FWindow->GrepResults()->windowTitle(); }
  // The node as "parent/text", for example "Alias/b.txt", or "none" when nothing is selected.
  std::string CurrentNode() const {
    const QTreeWidgetItem* node = FWindow->Tree()->currentItem();
    if (node == nullptr) return "none";
    return (node->parent() ? node->parent()->text(0) + "/" : QString()).toStdString() +
           node->text(0).toStdString();
  }
  // The selected result line (1-based) of the results window, or 0 when none is selected.
  int SelectedResult() const { return Results()->SelAvail() ? Results()->BlockBegin().Line : 0; }
  void Press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(widget, key, modifiers);
  }
};

TEST_F(MainWindowGrepTest, ListsEveryHitInTreeOrderAsStoredWithWhereItIs) {
  SearchFor(QStringLiteral("hit"));
  // Remote comes before Alias in tree order, so the [script] hit of a.ini is listed ahead of its
  // [aliases] hit.
  ASSERT_EQ(ResultCount(), 3);
  EXPECT_EQ(Results()->Lines().Get(0), "msg hit two");
  EXPECT_EQ(Results()->Lines().Get(1), "echo hit one");
  EXPECT_EQ(Results()->Lines().Get(2), "/z echo hit three");
  EXPECT_TRUE(FWindow->GrepResults()->isVisible());
  // The script's text in the tree and the line number; a.ini holds two scripts.
  const TdlgGrepRslts& results = *FWindow->GrepResults();
  EXPECT_EQ(results.GutterText(1), "a.ini 4");
  EXPECT_EQ(results.GutterText(2), "a.ini 2");
  EXPECT_EQ(results.GutterText(3), "b.txt 2");
}

// An open script's unsaved text is searched in place of its file, so that a result opens the
// line it names even after edits above it.
TEST_F(MainWindowGrepTest, SearchesTheUnsavedTextOfOpenScripts) {
  FWindow->Tree()->expandAll();
  for (QTreeWidgetItem* node : FWindow->Tree()->NodesInTreeOrder()) {
    if (node->text(0) == "b.txt") FWindow->Tree()->setCurrentItem(node);
  }
  FWindow->Buff()->SetCaretXY({1, 1});
  QTest::keyClicks(FWindow->Buff(), QStringLiteral("/w echo hit new"));
  Press(FWindow->Buff(), Qt::Key_Return);
  SearchFor(QStringLiteral("hit"));
  ASSERT_EQ(ResultCount(), 4);
  EXPECT_EQ(Results()->Lines().Get(2), "/w echo hit new");
  EXPECT_EQ(Results()->Lines().Get(3), "/z echo hit three");
  // The script's name stands only on its first hit. The fourth result is the second hit in b.txt,
  // so its name is replaced by spaces.
  EXPECT_EQ(FWindow->GrepResults()->GutterText(4), "      3");
  // ChooseResult counts from 0, so index 3 is the result that GutterText(4) describes.
  ASSERT_TRUE(FWindow->GrepResults()->ChooseResult(3));
  EXPECT_EQ(FWindow->Buff()->CaretXY(), (TBufferCoord{1, 3}));
  EXPECT_EQ(FWindow->Buff()->Lines().Get(2), "/z echo hit three");
}

TEST_F(MainWindowGrepTest, NamesAScriptOnItsFirstHitAndOnTheTopLine) {
  std::string many = "[script]\n";
  for (int i = 0; i < 30; ++i)
    many += "n" + std::to_string(i) + "=msg hit " + std::to_string(i) + "\n";
  FDir.Write("a.ini", many);
  SearchFor(QStringLiteral("hit"));
  const TdlgGrepRslts& results = *FWindow->GrepResults();
  // Line numbers are padded to the widest one: 30 has two digits, so 1 becomes " 1". The name
  // takes "a.ini " on the first hit, and six spaces on later hits unless their line is the top
  // line.
  EXPECT_EQ(results.GutterText(1), "a.ini  1");
  EXPECT_EQ(results.GutterText(12), "      12");
  Results()->SetTopLine(12);
  EXPECT_EQ(results.GutterText(12), "a.ini 12");
}

TEST_F(MainWindowGrepTest, MarksTheMatchedPartOfEachLine) {
  // The dot matched the i of "hit". The highlighter then splits the line into tokens, and only the
  // matched part has an attribute, shown here as "*".
  SearchFor(QStringLiteral("h.t tw"));
  ASSERT_EQ(ResultCount(), 1);
  TSynCustomHighlighter& marks = *Results()->Highlighter();
  marks.BeginLine(Results()->Lines().Get(0), 0);
  std::vector<std::string> tokens;
  for (; !marks.AtLineEnd(); marks.NextToken())
    tokens.push_back(std::string(marks.TokenText()) + (marks.TokenAttribute() ? "*" : ""));
  EXPECT_THAT(tokens, ElementsAre("msg ", "hit tw*", "o"));
}

struct SummaryCase {
  const char* name;
  const char* term;
  const char* caption;
  // Only the no-match case also writes the caption into the window's empty text.
  bool saidInTheWindow;
};

class MainWindowGrepSummary : public MainWindowGrepTest,
                              public testing::WithParamInterface<SummaryCase> {};

TEST_P(MainWindowGrepSummary, SumsUpTheSearchWhenItEnds) {
  SearchFor(QString::fromLatin1(GetParam().term));
  EXPECT_EQ(Caption(), GetParam().caption);
  EXPECT_EQ(FWindow->GrepResults()->EmptyText(),
            GetParam().saidInTheWindow ? GetParam().caption : "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MainWindowGrepSummary,
    testing::Values(SummaryCase{"Many", "hit", "3 matches in 3 scripts for hit", false},
                    SummaryCase{"OneScript", "echo", "3 matches in 2 scripts for echo", false},
                    SummaryCase{"One", "hit three", "1 match in 1 script for hit three", false},
                    SummaryCase{"None", "nowhere", "No matches for nowhere", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowGrepTest, TheRunningCaptionShowsNoMoreDotsThanFit) {
  TdlgGrepRslts& results = *FWindow->GrepResults();
  const std::string searching = "Searching for hit in /home/me/zolt/aliases.ini";
  // The count sets how many dots follow the text. With 3 the caption ends in exactly "...", and
  // with 400 the dots are cut so the caption stays narrower than the window in the title font.
  results.ShowSearchCaption(searching, 3);
  EXPECT_EQ(Caption().toStdString(), searching + "...");
  results.ShowSearchCaption(searching, 400);  // a 20,000-line script
  EXPECT_TRUE(Caption().startsWith(QString::fromStdString(searching + "...")));
  const QFontMetrics title(QFontDatabase::systemFont(QFontDatabase::TitleFont));
  EXPECT_LT(title.horizontalAdvance(Caption()), results.width());
}

TEST_F(MainWindowGrepTest, CancelChangesNothing) {
  SearchFor(QStringLiteral("hit"));
  // A nullopt input cancels the prompt. The earlier three results stay, and no worker is started.
  FPrompts->Inputs = {std::nullopt};
  FWindow->StartScriptGrep();
  EXPECT_EQ(ResultCount(), 3);
  EXPECT_EQ(FWindow->GrepThread(), nullptr);
}

TEST_F(MainWindowGrepTest, ThePromptOffersTheWordAtTheCaretOrElseTheLastTerm) {
  SearchFor(QStringLiteral("hit"));
  EXPECT_EQ(FPrompts->OfferedTexts.back(), "");  // nothing searched yet, no script open
  EXPECT_EQ(FPrompts->Questions.back(), "Term to search for");
  SearchFor(QStringLiteral("echo"));
  EXPECT_EQ(FPrompts->OfferedTexts.back(), "hit");
  EXPECT_EQ(FPrompts->OfferedHistories.back(), QStringList{"hit"});

  // This selects b.txt, and the caret lands inside "echo" on its second line. The word at the
  // caret is then offered ahead of the last term, and the history lists the latest term first.
  FWindow->Tree()->setCurrentItem(FWindow->Tree()->topLevelItem(0)->child(2)->child(1));
  FWindow->Buff()->SetCaretXY({5, 2});  // on "echo hit three"
  SearchFor(QStringLiteral("hit"));
  EXPECT_EQ(FPrompts->OfferedTexts.back(), "echo");
  EXPECT_EQ(FPrompts->OfferedHistories.back(), (QStringList{"echo", "hit"}));
}

TEST_F(MainWindowGrepTest, TheHistoryKeepsTheLastTenTermsLatestFirst) {
  // a to k fills the history as k..b. The repeated "c" moves to the front, "C" is kept as a
  // separate term and pushes b out, and the empty term is not stored.
  for (const char* term : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "c", "C", ""})
    SearchFor(QString::fromLatin1(term));
  SearchFor(QStringLiteral("x"));
  EXPECT_EQ(FPrompts->OfferedHistories.back(),
            (QStringList{"C", "c", "k", "j", "i", "h", "g", "f", "e", "d"}));
}

TEST_F(MainWindowGrepTest, DoubleClickOpensTheScriptAtTheHitsLine) {
  SearchFor(QStringLiteral("hit"));
  // A real double click on the first result, wherever the caret was.
  Results()->SetCaretXY({1, 3});
  const QPoint onLineOne = Results()->RowColumnToPixels({5, 1}) - Results()->viewport()->pos() +
                           QPoint(1, Results()->LineHeight() / 2);
  QTest::mouseDClick(Results()->viewport(), Qt::LeftButton, {}, onLineOne);
  EXPECT_EQ(CurrentNode(), "Remote/a.ini");
  EXPECT_EQ(FWindow->Buff()->CaretXY(), (TBufferCoord{1, 4}));
  EXPECT_EQ(FWindow->Buff()->Lines().Get(3), "  msg hit two");

  Results()->SetCaretXY({1, 3});  // a plain script's hit
  // Emitting the signal opens the result at the caret, and that result stays selected.
  emit Results()->doubleClicked();
  EXPECT_EQ(CurrentNode(), "Alias/b.txt");
  EXPECT_EQ(FWindow->Buff()->CaretXY(), (TBufferCoord{1, 2}));
  EXPECT_EQ(SelectedResult(), 3);
}

TEST_F(MainWindowGrepTest, EnterOnAResultLineOpensIt) {
  SearchFor(QStringLiteral("hit"));
  Results()->SetCaretXY({3, 2});
  Press(Results(), Qt::Key_Return);
  EXPECT_EQ(CurrentNode(), "Alias/a.ini");
  EXPECT_EQ(FWindow->Buff()->CaretXY(), (TBufferCoord{1, 2}));
  EXPECT_EQ(SelectedResult(), 2);
}

TEST_F(MainWindowGrepTest, F4AndShiftF4OpenTheNextAndThePreviousResult) {
  SearchFor(QStringLiteral("hit"));
  // No result is selected yet, so the first F4 opens result 1.
  Press(FWindow->Buff(), Qt::Key_F4);
  EXPECT_EQ(CurrentNode(), "Remote/a.ini");
  EXPECT_EQ(FWindow->Buff()->CaretXY(), (TBufferCoord{1, 4}));
  EXPECT_EQ(SelectedResult(), 1);
  Press(FWindow->Buff(), Qt::Key_F4);
  Press(FWindow->Buff(), Qt::Key_F4);
  EXPECT_EQ(CurrentNode(), "Alias/b.txt");
  EXPECT_EQ(SelectedResult(), 3);
  Press(FWindow->Buff(), Qt::Key_F4);  // past the last result: nothing moves
  EXPECT_EQ(SelectedResult(), 3);
  Press(FWindow->Buff(), Qt::Key_F4, Qt::ShiftModifier);
  EXPECT_EQ(CurrentNode(), "Alias/a.ini");
  EXPECT_EQ(FWindow->Buff()->CaretXY(), (TBufferCoord{1, 2}));
  EXPECT_EQ(SelectedResult(), 2);

  // A result opens in its script's tab; edits left in another tab stay there, unasked.
  QTest::keyClicks(FWindow->Buff(), QStringLiteral("x"));
  // The x was typed into a.ini. Going to b.txt and back must neither ask a question nor drop that
  // edit.
  const std::size_t asked = FPrompts->Questions.size();
  Press(FWindow->Buff(), Qt::Key_F4);
  EXPECT_EQ(CurrentNode(), "Alias/b.txt");
  EXPECT_EQ(FPrompts->Questions.size(), asked);
  Press(FWindow->Buff(), Qt::Key_F4, Qt::ShiftModifier);
  EXPECT_EQ(CurrentNode(), "Alias/a.ini");
  EXPECT_TRUE(FWindow->Buff()->Modified());
}

TEST_F(MainWindowGrepTest, AResultWhoseScriptLeftTheTreeDoesNothing) {
  SearchFor(QStringLiteral("hit three"));
  // The reopened main INI drops b.txt, so the result still listed for it has no node to open.
  FDir.Write("zolt.ini", "[afiles]\nn0=a.ini\n");
  FWindow->OpenMainIniFile(FDir.Path("zolt.ini"));
  Results()->SetCaretXY({1, 1});
  emit Results()->doubleClicked();
  EXPECT_EQ(FWindow->Tree()->currentItem(), nullptr);
}

TEST_F(MainWindowGrepTest, ClosingDuringASearchEndsIt) {
  std::string big = "[script]\n";
  // 100000 lines keep the worker busy long enough for close() to find it still running.
  for (int i = 0; i < 100000; ++i)
    big += "n" + std::to_string(i) + "=msg $chan hello\n";
  FDir.Write("a.ini", big);
  StartSearch(QStringLiteral("hello"));
  EXPECT_NE(FWindow->GrepThread(), nullptr);
  EXPECT_TRUE(FWindow->close());
  EXPECT_EQ(FWindow->GrepThread(), nullptr);
  // The window is destroyed here, after close() has already cleared its thread.
  FWindow.reset();
}

// The worker has found everything, but the window has not been told yet: a stop must still
// show it all.
class StoppingTheSearch : public MainWindowGrepTest,
                          public testing::WithParamInterface<const char*> {};

TEST_P(StoppingTheSearch, KeepsTheResultsFoundBeforeIt) {
  StartSearch(QStringLiteral("hit"));
  ASSERT_NE(FWindow->GrepThread(), nullptr);
  // After wait() the worker is finished, but its results may still be queued for the window. Each
  // stop must show them all.
  FWindow->GrepThread()->wait();
  if (std::string_view(GetParam()) == "Open") {
    FWindow->OpenMainIniFile(FDir.Path("zolt.ini"));
  } else {
    EXPECT_TRUE(FWindow->close());
  }
  EXPECT_EQ(FWindow->GrepThread(), nullptr);
  ASSERT_EQ(ResultCount(), 3);
  EXPECT_EQ(Results()->Lines().Get(2), "/z echo hit three");
  EXPECT_EQ(Caption(), "3 matches in 3 scripts for hit");
}

INSTANTIATE_TEST_SUITE_P(Stops, StoppingTheSearch, testing::Values("Open", "Close"));

}  // namespace
}  // namespace zolt
