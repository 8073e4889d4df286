// The script structure in the main window: brace marks and the brace check as the user types,
// the caret's place, go to line, the outline, go to definition across the fixture catalogue
// in tests/data/structure, the problems of the script in the editor and in the problems list,
// the tree's marks on scripts with errors and the background index.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <filesystem>

#include "app/EditorStructure.h"
#include "app/F_Main.h"
#include "app/OutlineBox.h"
#include "app/ScriptTree.h"
#include "app/TreeWarningMarks.h"
#include "editor/SynEdit.h"
#include "grep/D_GrepResults.h"
#include "scripts/DefinitionIndex.h"
#include "support/MainWindowFixture.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

using testing::ElementsAre;
using Lines = std::vector<std::string>;

// A window over a copy of the fixture catalogue, so that saving changes only the copy.
class MainWindowStructureTest : public test::MainWindowFixture {
 protected:
  // The catalogue is copied into the temporary folder first, so saves and disk writes touch only
  // the copy. The fixed 800 by 600 size makes LinesInWindow the same in every run.
  MainWindowStructureTest() {
    std::filesystem::copy(test::DataFile("structure"), FDir.Path("client"),
                          std::filesystem::copy_options::recursive);
    OpenWindow();
    FWindow->resize(800, 600);
    FWindow->show();
    Settle();  // shown and focused before OPEN, which leaves the index to the event loop
    FWindow->OpenMainIniFile(FDir.Path("client/zolt.ini"));
  }

  void WaitForTheIndex() {
    // The wait allows up to 60 seconds. An ASSERT inside a void helper returns only from the
    // helper, so callers go on even after this failure is recorded.
    ASSERT_TRUE(QTest::qWaitFor([this] { return FWindow->DefinitionIndex() != nullptr; }, 60000))
        << "the definition index was not built";
  }
  // The index reads a saved script again in the background.
  bool MarkBecomes(const QString& script, const QString& mark) {
    // Polls the tree node's warning mark for up to five seconds, since the index rereads saved
    // scripts in the background.
    return QTest::qWaitFor([&] { return WarningMarkOf(Node(script)) == mark; }, 5000);
  }
  // Runs what waits for the next turn of the event loop: the brace check and marks.
  static void Settle() { QCoreApplication::processEvents(); }

  // Returns the first node in tree order that has a payload and the given text. Nodes without a
  // payload are passed over. A missing node is recorded as a failure and null is returned.
  QTreeWidgetItem* Node(const QString& text) const {
    for (QTreeWidgetItem* node : FWindow->Tree()->NodesInTreeOrder()) {
      if (PayloadOf(node) != nullptr && node->text(0) == text) return node;
    }
    ADD_FAILURE() << "no node " << text.toStdString();
    return nullptr;
  }
  // Selecting a node in the tree opens its script in the editor.
  void Select(const QString& text) { FWindow->Tree()->setCurrentItem(Node(text)); }
  QString Current() const { return FWindow->Tree()->currentItem()->text(0); }

  TSynEdit* Buff() const { return FWindow->Buff(); }
  // Every key is followed by a turn of the event loop, so the brace check, marks and status bar
  // are up to date when the test reads them.
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Buff(), static_cast<Qt::Key>(key), modifiers);
    Settle();
  }
  void Type(const char* text) {
    QTest::keyClicks(Buff(), text);
    Settle();
  }
  // Looks the label up by object name. A missing label is a null dereference, not a test failure.
  QString Label(const char* name) const {
    return FWindow->findChild<QLabel*>(QString::fromLatin1(name))->text();
  }
  TOutlineBox* OutlineBox() const { return FWindow->findChild<TOutlineBox*>(); }
  // Reads the outline combo box's texts in their shown order.
  QStringList OutlineItems() const {
    QStringList items;
    for (int i = 0; i < OutlineBox()->count(); ++i)
      items.push_back(OutlineBox()->itemText(i));
    return items;
  }
};

// ---- brace marks ----------------------------------------------------------------------------

struct TMarkCase {
  // Used as the test's name suffix by the instantiation below.
  const char* Name;
  Lines Text;
  TBufferCoord Caret;
  // The spans expected after one event-loop turn, each a position, a length and a style. Empty
  // when no brace should be marked.
  std::vector<TSynMarkedSpan> Marks;
};

class BraceMarks : public MainWindowStructureTest, public testing::WithParamInterface<TMarkCase> {};

TEST_P(BraceMarks, MarkTheBraceBesideTheCaretAndItsPartner) {
  const TMarkCase& c = GetParam();
  Select("scripts\\tools.txt");  // a remote script's editor
  // The text is replaced in a remote script's editor, then the caret is placed, then the marks are
  // computed on the next event-loop turn.
  Buff()->Lines().Assign(c.Text);
  Buff()->SetCaretXY(c.Caret);
  Settle();
  EXPECT_EQ(Buff()->MarkedSpans(), c.Marks);
}

// From the cases below: Frame marks a brace with its partner, and Inverse marks a brace that has
// none.
constexpr auto kFrame = TSynMarkStyle::Frame;
constexpr auto kInverse = TSynMarkStyle::Inverse;

// A brace on either side of the caret counts. In "if ($calc(1 + 2) > 2) echo" the caret at column
// 16 stands before the ")" there, whose partner "(" is at column 10. In "echo {x}" column 5 lies
// between "o" and a space, so nothing is marked. Braces in strings and after a ";" comment are not
// marked.
INSTANTIATE_TEST_SUITE_P(
    Cases, BraceMarks,
    testing::Values(
        TMarkCase{"AfterAnOpeningBrace",
                  {"alias a {", "  echo (x)", "}"},
                  {10, 1},
                  {{{9, 1}, 1, kFrame}, {{1, 3}, 1, kFrame}}},
        TMarkCase{"BeforeAClosingBraceAcrossANestedBlock",
                  {"alias a {", "  if (x) { echo }", "}"},
                  {1, 3},
                  {{{1, 3}, 1, kFrame}, {{9, 1}, 1, kFrame}}},
        TMarkCase{"ParenthesesWithinTheLine",
                  {"if ($calc(1 + 2) > 2) echo"},
                  {16, 1},
                  {{{16, 1}, 1, kFrame}, {{10, 1}, 1, kFrame}}},
        TMarkCase{"UnmatchedClosingBrace", {"echo }"}, {7, 1}, {{{6, 1}, 1, kInverse}}},
        TMarkCase{"UnclosedOpeningBrace", {"alias a {", "echo"}, {10, 1}, {{{9, 1}, 1, kInverse}}},
        TMarkCase{"InsideAString", {"echo \"{\" }"}, {8, 1}, {}},
        TMarkCase{"OnACommentLine", {"  ; {", "}"}, {5, 1}, {}},
        TMarkCase{"AfterACommentStartsInTheLine", {"echo x ; {", "}"}, {11, 1}, {}},
        TMarkCase{"NoBraceBesideTheCaret", {"echo {x}"}, {5, 1}, {}}),
    [](const testing::TestParamInfo<TMarkCase>& info) { return info.param.Name; });

TEST_F(MainWindowStructureTest, CtrlShiftBJumpsToThePartnerAndBack) {
  Select("scripts\\greet.ini");
  Buff()->SetCaretXY({20, 1});  // after "on 1:JOIN:#lounge:{"
  Key(Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Buff()->CaretXY(), (TBufferCoord{4, 4}));  // after the "}" (indented)
  Key(Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Buff()->CaretXY(), (TBufferCoord{20, 1}));
  Buff()->SetCaretXY({1, 2});  // no brace: the caret stays
  Key(Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Buff()->CaretXY(), (TBufferCoord{1, 2}));
}

// ---- status bar -----------------------------------------------------------------------------

TEST_F(MainWindowStructureTest, TheBraceCheckAndTheCaretsPlaceFollowTyping) {
  // The status text is kept to check that the brace and caret labels change while the status text
  // does not.
  Select("scripts\\greet.ini");
  Settle();
  const QString editing = FWindow->StatusText();
  EXPECT_EQ(Label("lblBraces"), "");
  EXPECT_EQ(Label("lblCaret"), "Ln 1, Col 1");

  Buff()->SetCaretXY({1, 2});
  Type("{");
  EXPECT_EQ(Label("lblBraces"), "Braces do not balance: unclosed { on line 1");
  EXPECT_EQ(Label("lblCaret"), "Ln 2, Col 2");
  // Removing the brace with Backspace clears the message at once. An undo does the same after "}"
  // is typed.
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Label("lblBraces"), "");
  Type("}");
  EXPECT_EQ(Label("lblBraces"), "Braces do not balance: unmatched } on line 4");
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Label("lblBraces"), "");
  // The status text of the script stays where it was.
  EXPECT_EQ(FWindow->StatusText(), editing);
}

// "users" is a data file listed under [rfiles], and typing a stray "}" there leaves the brace
// label empty.
TEST_F(MainWindowStructureTest, DataFilesAreNotBraceChecked) {
  Select("users");
  Type("}");
  EXPECT_EQ(Label("lblBraces"), "");
}

// ---- go to line -----------------------------------------------------------------------------

struct TLineCase {
  const char* Name;
  // No value stands for a cancelled prompt.
  std::optional<QString> Answer;
  int Line;  // where the caret ends; 0: where it was
};

class GoToLine : public MainWindowStructureTest, public testing::WithParamInterface<TLineCase> {};

TEST_P(GoToLine, CtrlLPutsTheCaretOnTheLineCentredInTheView) {
  Select("scripts\\greet.ini");
  // 300 lines give room for the view to centre the line, and for the clamp at both ends.
  Lines text(300, "echo");
  Buff()->Lines().Assign(text);
  Buff()->SetCaretXY({3, 7});
  // The answer is queued in the fake prompts before Ctrl+L asks for it.
  FPrompts->Inputs = {GetParam().Answer};
  Key(Qt::Key_L, Qt::ControlModifier);
  EXPECT_EQ(FPrompts->Questions.back(), "Go to line");
  const int line = GetParam().Line;
  if (line == 0) {
    EXPECT_EQ(Buff()->CaretXY(), (TBufferCoord{3, 7}));
    return;
  }
  EXPECT_EQ(Buff()->CaretXY(), (TBufferCoord{1, line}));
  const int top =
      std::clamp(line - Buff()->LinesInWindow() / 2, 1, 300 - Buff()->LinesInWindow() + 1);
  EXPECT_EQ(Buff()->TopLine(), top);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, GoToLine,
    testing::Values(TLineCase{"InTheMiddle", QStringLiteral(" 150 "), 150},
                    TLineCase{"First", QStringLiteral("1"), 1},
                    TLineCase{"PastTheEnd", QStringLiteral("301"), 300},
                    TLineCase{"Huge", QStringLiteral("99999999999999999999999"), 300},
                    TLineCase{"Zero", QStringLiteral("0"), 1},
                    TLineCase{"Negative", QStringLiteral("-4"), 1},
                    TLineCase{"NotANumber", QStringLiteral("ten"), 0},
                    TLineCase{"Cancelled", std::nullopt, 0}),
    [](const testing::TestParamInfo<TLineCase>& info) { return info.param.Name; });

TEST_F(MainWindowStructureTest, AnswerThatIsNoNumberIsSaidInTheStatusBarUntilTheNextAction) {
  Select("scripts\\greet.ini");
  const QString editing = FWindow->StatusText();
  FPrompts->Inputs = {QStringLiteral("ten")};
  Key(Qt::Key_L, Qt::ControlModifier);
  // The status bar keeps this message until the next action, here a Right key, brings back the
  // script's status text.
  EXPECT_EQ(FWindow->StatusText(), "ten is not a line number");
  Key(Qt::Key_Right);
  EXPECT_EQ(FWindow->StatusText(), editing);
}

// ---- outline --------------------------------------------------------------------------------

TEST_F(MainWindowStructureTest, TheOutlineListsTheDefinitionsAndShowsTheCaretsOne) {
  // The outline lists greet.ini's definitions in text order, the event first and then the aliases.
  Select("scripts\\greet.ini");
  EXPECT_EQ(OutlineItems(), QStringList({"JOIN #lounge", "alias hello", "alias Shout"}));
  Buff()->SetCaretXY({1, 6});
  Settle();
  EXPECT_EQ(OutlineBox()->currentText(), "alias hello");
  emit OutlineBox()->activated(2);  // as the user chooses "alias Shout"
  EXPECT_EQ(Buff()->CaretXY(), (TBufferCoord{1, 8}));

  Select("more.txt");
  EXPECT_EQ(OutlineItems(), QStringList({"away"}));
}

TEST_F(MainWindowStructureTest, TheOutlineFollowsEditsAfterAPause) {
  Select("scripts\\greet.ini");
  Buff()->SetCaretXY({1, 8});
  Key(Qt::Key_End);
  Key(Qt::Key_Return);
  Type("alias late echo");
  // Typing goes on: nothing yet.
  EXPECT_EQ(OutlineBox()->count(), 3);
  // The wait allows ten times the outline pause before counting it as a failure.
  EXPECT_TRUE(QTest::qWaitFor([this] { return OutlineBox()->count() == 4; },
                              10 * TEditorStructure::kOutlinePauseMs));
  EXPECT_EQ(OutlineItems().back(), "alias late");
  EXPECT_EQ(OutlineBox()->currentText(), "alias late");
  // The caret now sits on a new empty line that no definition covers, so no outline item is
  // current.
  Key(Qt::Key_Return);  // between definitions
  EXPECT_EQ(OutlineBox()->currentIndex(), -1);
}

// ---- go to definition -----------------------------------------------------------------------

TEST_F(MainWindowStructureTest, F12OnAnAliasWithOneDefinitionOpensItsScriptThere) {
  WaitForTheIndex();
  Select("scripts\\tools.txt");
  // The caret at column 3 is inside "away". That alias has one definition, in more.txt, so F12
  // opens it with no list of choices.
  Buff()->Lines().Assign({"away now"});
  Buff()->SetCaretXY({3, 1});
  Key(Qt::Key_F12);
  EXPECT_EQ(Current(), "more.txt");
  EXPECT_EQ(Buff()->CaretXY(), (TBufferCoord{1, 1}));
  EXPECT_TRUE(FPrompts->ChoiceLists.empty());
}

TEST_F(MainWindowStructureTest, SeveralDefinitionsAreOfferedInTreeOrder) {
  WaitForTheIndex();
  Select("Status");  // popups.ini: "Hello:/hello $me"
  // Choice 1 picks the second line of the list. Names match regardless of case, so "HELLO" in
  // tools.txt is offered with "hello".
  FPrompts->Choices = {1};
  Buff()->SetCaretXY({9, 1});
  Key(Qt::Key_F12);
  ASSERT_EQ(FPrompts->ChoiceLists.size(), 1u);
  EXPECT_EQ(FPrompts->Questions.back(), "Definitions of hello");
  // Each entry gives the script path, the section, the line and the line's text, in tree order.
  EXPECT_EQ(FPrompts->ChoiceLists[0],
            QStringList({"scripts/greet.ini [script] line 5: alias hello {",
                         "scripts/tools.txt [script] line 2: alias HELLO /notice $1 Hi",
                         "aliases.ini [aliases] line 4: hello echo -a local hello"}));
  EXPECT_EQ(Current(), "scripts\\tools.txt");
  EXPECT_EQ(Buff()->CaretXY(), (TBufferCoord{1, 2}));

  // A definition in an alias block of a remote script, reached by Ctrl+click on a command.
  Select("scripts\\greet.ini");
  FPrompts->Choices = {0};
  // RowColumnToPixels gives editor coordinates, while the click goes to the viewport. The
  // viewport's offset is subtracted, and one or two pixels are added to land inside the character.
  const QPoint hello = Buff()->RowColumnToPixels({4, 3}) - Buff()->viewport()->pos();
  QTest::mouseClick(Buff()->viewport(), Qt::LeftButton, Qt::ControlModifier, hello + QPoint(1, 2));
  EXPECT_EQ(FPrompts->ChoiceLists.size(), 2u);
  EXPECT_EQ(Buff()->CaretXY(), (TBufferCoord{1, 5}));

  FPrompts->Choices = {std::nullopt};  // cancelled: the caret stays
  Buff()->SetCaretXY({4, 3});
  Key(Qt::Key_F12);
  EXPECT_EQ(Buff()->CaretXY(), (TBufferCoord{4, 3}));
}

TEST_F(MainWindowStructureTest, WhatNamesNoDefinitionIsSaidInTheStatusBar) {
  WaitForTheIndex();
  Select("scripts\\greet.ini");
  // The word under the caret is looked up without its "$", so the message names nick.
  Buff()->SetCaretXY({12, 3});  // "$nick"
  Key(Qt::Key_F12);
  EXPECT_EQ(FWindow->StatusText(), "No definition of nick");
  // On a brace there is no name to look up. The status bar says so, and the selected script stays
  // the same.
  Buff()->SetCaretXY({3, 4});  // "}"
  Key(Qt::Key_F12);
  EXPECT_EQ(FWindow->StatusText(), "No alias name at the caret");
  EXPECT_EQ(Current(), "scripts\\greet.ini");
}

TEST_F(MainWindowStructureTest, GoingToADefinitionLeavesUnsavedEditsInTheirTab) {
  WaitForTheIndex();
  Select("scripts\\tools.txt");
  Buff()->SetCaretXY({1, 1});
  // Typing leaves tools.txt modified. F12 on "away" then opens more.txt without asking to save.
  Type("away ");
  Buff()->SetCaretXY({1, 1});
  Key(Qt::Key_F12);
  EXPECT_TRUE(FPrompts->Questions.empty());
  EXPECT_EQ(Current(), "more.txt");
  EXPECT_EQ(Buff()->CaretXY().Line, 1);
  Select("scripts\\tools.txt");
  // Back in tools.txt, the typed text is still there and the editor is still modified.
  EXPECT_EQ(Buff()->Lines().Get(0).substr(0, 5), "away ");
  EXPECT_TRUE(Buff()->Modified());
}

// ---- the index and the tree's marks ---------------------------------------------------------

TEST_F(MainWindowStructureTest, TheIndexIsBuiltInTheBackgroundAfterOpen) {
  // Installed only by the event loop: OPEN returned without waiting for it.
  EXPECT_EQ(FWindow->DefinitionIndex(), nullptr);
  // F12 before the index is installed reports in the status bar that the definitions are still
  // being read.
  Select("Status");
  Buff()->SetCaretXY({9, 1});
  Key(Qt::Key_F12);
  EXPECT_THAT(FWindow->StatusText().toStdString(),
              testing::StartsWith("The definitions are still being read"));
  WaitForTheIndex();
  EXPECT_EQ(FWindow->DefinitionIndex()->Find("sum").size(), 1u);

  // Another OPEN forgets the index until the new one is built.
  FDir.Write("client/other.ini", "[afiles]\r\nn0=more.txt\r\n");
  // Opening other.ini, which lists only more.txt, drops the old index at once. The rebuilt one
  // finds "away" and no longer "sum".
  FWindow->OpenMainIniFile(FDir.Path("client/other.ini"));
  EXPECT_EQ(FWindow->DefinitionIndex(), nullptr);
  WaitForTheIndex();
  EXPECT_TRUE(FWindow->DefinitionIndex()->Find("sum").empty());
  EXPECT_EQ(FWindow->DefinitionIndex()->Find("away").size(), 1u);
}

TEST_F(MainWindowStructureTest, ScriptsWithErrorsAreMarkedInTheTree) {
  WaitForTheIndex();
  std::vector<std::pair<QString, QString>> marks;
  // Marks are gathered in tree order. Only tools.txt and Status carry one.
  for (QTreeWidgetItem* node : FWindow->Tree()->NodesInTreeOrder()) {
    if (!WarningMarkOf(node).isEmpty()) marks.emplace_back(node->text(0), WarningMarkOf(node));
  }
  EXPECT_THAT(
      marks,
      ElementsAre(std::pair<QString, QString>("scripts\\tools.txt",
                                              "Error on line 6: unclosed { (opened on line 3)"),
                  std::pair<QString, QString>("Status", "Error on line 2: unmatched }")));

  // Saving brings the mark up to date, and the index with it.
  Select("scripts\\tools.txt");
  Buff()->SetCaretXY({1, 6});
  Key(Qt::Key_End);
  Key(Qt::Key_Return);
  Type("}");
  // The save asks a question, and Yes is queued for it. The background reread then clears the
  // mark.
  FPrompts->Answers = {TPromptAnswer::Yes};
  FWindow->ConfirmAndSave();
  EXPECT_TRUE(MarkBecomes("scripts\\tools.txt", ""));
  Select("more.txt");
  Buff()->SetCaretXY({1, 1});
  Type("} ");  // a brace counts only standing alone
  FPrompts->Answers = {TPromptAnswer::Yes};
  FWindow->ConfirmAndSave();
  EXPECT_TRUE(MarkBecomes("more.txt", "Error on line 1: unmatched }"));
  EXPECT_TRUE(FWindow->DefinitionIndex()->Find("away").empty());
}

TEST_F(MainWindowStructureTest, TheMarkOfTheScriptBeingEditedFollowsItsFileOnDisk) {
  WaitForTheIndex();
  Select("Status");
  // Writing the file on disk without the stray brace clears Status's mark without any save from
  // the editor.
  test::WriteBytes(FDir.Path("client/popups.ini"), "[mpopup]\r\nn0=Hello:/hello $me\r\n");
  ASSERT_TRUE(QTest::qWaitFor([&] { return WarningMarkOf(Node("Status")).isEmpty(); }, 5000));
  // Broken on disk while edits are unsaved: the mark tells of the file, the editor keeps them.
  Type("x");
  // The file on disk is broken again while the editor holds an unsaved "x". The mark comes from
  // the file, and the editor stays modified.
  test::WriteBytes(FDir.Path("client/popups.ini"), "[mpopup]\r\nn0=}\r\n");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !WarningMarkOf(Node("Status")).isEmpty(); }, 5000));
  EXPECT_EQ(WarningMarkOf(Node("Status")), "Error on line 1: unmatched }");
  EXPECT_TRUE(Buff()->Modified());
}

TEST_F(MainWindowStructureTest, AScriptSavedWhileTheIndexIsBuiltCountsAsSaved) {
  // Nothing runs the event loop, which lets the worker's result in, before the save.
  Select("Status");
  Buff()->SetCaretXY({1, 2});
  QTest::keyClick(Buff(), Qt::Key_Delete);
  FPrompts->Answers = {TPromptAnswer::Yes};
  FWindow->ConfirmAndSave();
  WaitForTheIndex();
  // Once the index arrives, Status counts as saved and has no mark, while tools.txt keeps its
  // error.
  EXPECT_TRUE(MarkBecomes("Status", ""));
  EXPECT_EQ(WarningMarkOf(Node("scripts\\tools.txt")),
            "Error on line 6: unclosed { (opened on line 3)");
}

// ---- problems ---------------------------------------------------------------------------------

TEST_F(MainWindowStructureTest, ProblemsAreMarkedAfterAPauseAndF8GoesFromOneToTheNext) {
  Select("scripts\\tools.txt");
  Settle();  // a script just loaded is checked at once
  // Collects each problem mark's start and message from the editor.
  const auto places = [this] {
    std::vector<std::pair<TBufferCoord, std::string>> found;
    for (const TSynProblemMark& mark : Buff()->ProblemMarks())
      found.emplace_back(mark.Begin, mark.Message);
    return found;
  };
  using Place = std::pair<TBufferCoord, std::string>;
  EXPECT_THAT(places(), ElementsAre(Place{{4, 6}, "unclosed { (opened on line 3)"}));

  Buff()->SetCaretXY({1, 2});
  Type("} ");
  ASSERT_TRUE(QTest::qWaitFor([&] { return places().size() == 2; }, 5000));
  EXPECT_THAT(places(), ElementsAre(Place{{1, 2}, "unmatched }"},
                                    Place{{4, 6}, "unclosed { (opened on line 3)"}));
  Buff()->SetCaretXY({1, 1});
  // F8 goes to the next problem after the caret and shows its message in the status bar.
  Key(Qt::Key_F8);
  EXPECT_EQ(Buff()->CaretXY(), (TBufferCoord{1, 2}));
  EXPECT_EQ(FWindow->StatusText(), "unmatched }");
  Key(Qt::Key_F8);
  EXPECT_EQ(Buff()->CaretXY(), (TBufferCoord{4, 6}));
  // From the last problem, F8 goes back to the first. Shift+F8 goes the other way round.
  Key(Qt::Key_F8);  // round the end
  EXPECT_EQ(Buff()->CaretXY(), (TBufferCoord{1, 2}));
  Key(Qt::Key_F8, Qt::ShiftModifier);
  EXPECT_EQ(Buff()->CaretXY(), (TBufferCoord{4, 6}));

  // F8 right after typing sees what was typed, without waiting for the pause.
  Buff()->SetCaretXY({1, 2});
  // Two Deletes remove the "} " typed earlier. F8 from {1, 2} then skips to {4, 6}, which shows
  // the check ran without waiting for the pause.
  Key(Qt::Key_Delete);
  Key(Qt::Key_Delete);  // the stray "}" is gone
  Key(Qt::Key_F8);
  EXPECT_EQ(Buff()->CaretXY(), (TBufferCoord{4, 6}));
}

TEST_F(MainWindowStructureTest, TheProblemsListShowsEveryScriptAndOpensAProblem) {
  WaitForTheIndex();
  Select("Status");
  Buff()->SetCaretXY({1, 2});
  Key(Qt::Key_Delete);  // mended, not saved: the list shows the script as it is being edited
  // Ctrl+Shift+M opens the problems list over every script. Status's unsaved edit removed its only
  // problem, leaving one in tools.txt.
  Key(Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
  TdlgGrepRslts* results = FWindow->GrepResults();
  EXPECT_TRUE(results->isVisible());
  EXPECT_EQ(results->windowTitle(), "1 problem in 1 script");
  ASSERT_EQ(results->Messages()->Lines().Count(), 1);
  EXPECT_EQ(results->Messages()->Lines().Get(0), "error: unclosed { (opened on line 3)");
  EXPECT_EQ(results->GutterText(1), "scripts\\tools.txt 6");

  FPrompts->Answers = {TPromptAnswer::No};  // leaving Status: its edit is dropped
  ASSERT_TRUE(results->ChooseResult(0));
  EXPECT_EQ(Current(), "scripts\\tools.txt");
  EXPECT_EQ(Buff()->CaretXY(), (TBufferCoord{4, 6}));  // at the problem, not the line's start
}

TEST_F(MainWindowStructureTest, ClosingDuringTheBuildEndsIt) {
  // 100000 alias lines make greet.ini large enough that building the index is still running when
  // the window closes.
  std::string big = "[script]\n";
  for (int i = 0; i < 100000; ++i)
    big += "n" + std::to_string(i) + "=alias a" + std::to_string(i) + " { echo }\n";
  FDir.Write("client/scripts/greet.ini", big);
  FWindow->OpenMainIniFile(FDir.Path("client/zolt.ini"));
  // Closing during the build ends it, and no index is installed afterwards.
  EXPECT_TRUE(FWindow->close());
  EXPECT_EQ(FWindow->DefinitionIndex(), nullptr);
  FWindow.reset();
}

}  // namespace
}  // namespace zolt
