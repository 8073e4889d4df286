/*
 * Tests of the script editor's main window, each run against a client folder written by the
 * fixture constructor. Tests select tree nodes, type or press keys on the editor, and then read
 * the editor's lines, status text, title, tab bar and the bytes on disk. FPrompts records every
 * question and error and hands back queued answers, so a confirmation has the reply the test set
 * beforehand. Several tests open the window again with OpenWindow and OpenMainIniFile so that each
 * case starts with no tabs and no edits.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "app/F_Main.h"
#include "app/ScriptTree.h"
#include "editor/SynEdit.h"
#include "support/MainWindowFixture.h"
#include "support/TestFiles.h"
#include "widgets/HelpViewer.h"

namespace zolt {
namespace {

using test::ReadBytes;
using testing::ElementsAre;

// A main window over a small client folder of its own.
class MainWindowTest : public test::MainWindowFixture {
 protected:
  MainWindowTest() {
    FDir.Write("aliases.ini", "[aliases]\nn0=/a {\nn1=echo a\nn2=}\n");
    // r.ini has an [other] section before [script], so a save can be checked to rewrite only the
    // [script] section and leave [other] as it was, LF endings included.
    FDir.Write("r.ini", "[other]\nk=v\n[script]\nn0=on 1:TEXT:*:#:{\nn1=echo x\nn2=}\n");
    FDir.Write("plain.txt", "/p echo plain\n");
    // The main INI lists the groups in the order afiles, pfiles, rfiles. r.ini is the third rfiles
    // entry. The DDE service name is read back through DdeService.
    OpenMainIni(
        "[DDE]\nServiceName=zoltsvc\n[afiles]\nn0=aliases.ini\nn1=plain.txt\n"
        "[pfiles]\nn0=pop.ini\n[rfiles]\nn0=users.ini\nn1=vars.ini\nn2=r.ini\n");
  }
};

TEST_F(MainWindowTest, OpeningBuildsTheTreeWithOnlyTheRootExpanded) {
  QTreeWidget* tree = FWindow->Tree();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree->topLevelItem(0);
  EXPECT_EQ(root->text(0), "ZOLT SCRIPTS");
  EXPECT_TRUE(root->isExpanded());
  // The groups come out as Remote, Popup, Alias even though afiles comes first in the INI, so the
  // tree keeps its own group order.
  ASSERT_EQ(root->childCount(), 3);
  EXPECT_EQ(root->child(0)->text(0), "Remote");
  EXPECT_EQ(root->child(1)->text(0), "Popup");
  EXPECT_EQ(root->child(2)->text(0), "Alias");
  EXPECT_FALSE(root->child(0)->isExpanded());
  // r.ini sits at child(2) because it is the third entry under rfiles.
  EXPECT_EQ(root->child(0)->child(2)->text(0), "r.ini");
  EXPECT_EQ(Current(), nullptr);
  EXPECT_EQ(FWindow->DdeService(), "zoltsvc");
}

TEST_F(MainWindowTest, SelectingAScriptOpensItInATabAndSelectingAGroupLeavesTheTabs) {
  Select(Node("Remote", "r.ini"));
  // The editor indents the block body and its closing brace by two spaces on load.
  EXPECT_THAT(EditorLines(), ElementsAre("on 1:TEXT:*:#:{", "  echo x", "  }"));
  EXPECT_EQ(FWindow->StatusText().toStdString(),
            "Editing section script in file " + FDir.Path("r.ini"));
  // A script that has just been loaded is unmodified, so there is nothing to save.
  EXPECT_FALSE(FWindow->SaveButton()->isEnabled());
  EXPECT_FALSE(FWindow->Buff()->Modified());

  Select(Node("Alias", "plain.txt"));
  EXPECT_THAT(EditorLines(), ElementsAre("/p echo plain"));
  EXPECT_EQ(FWindow->Tabs()->count(), 2);
  EXPECT_EQ(FWindow->windowTitle().toStdString(), "plain.txt \u2014 Zolt Script Editor");

  // child(1) of the root is the Popup group. Selecting a group keeps the current tab and its
  // status text.
  Select(FWindow->Tree()->topLevelItem(0)->child(1));
  EXPECT_THAT(EditorLines(), ElementsAre("/p echo plain"));
  EXPECT_EQ(FWindow->StatusText().toStdString(), "Editing file " + FDir.Path("plain.txt"));
  EXPECT_EQ(FWindow->Tabs()->count(), 2);
  Select(Node("Remote", "r.ini"));  // its tab again, not a second one
  EXPECT_EQ(FWindow->Tabs()->count(), 2);
  // Index 0 because r.ini's tab was the first one opened.
  EXPECT_EQ(FWindow->Tabs()->currentIndex(), 0);
  EXPECT_TRUE(FPrompts->Questions.empty());
}

// With no script to edit, nothing typed could ever be saved: the editor takes no typing.
TEST_F(MainWindowTest, WithNoScriptSelectedTheEditorIsEmptyAndReadOnly) {
  // Each case reaches the no-script state by a different path. The loop opens a fresh window
  // first, so no case sees state left by another.
  struct Case {
    const char* name;
    std::function<void()> arrive;
  };
  const Case cases[] = {
      {"at start", [this] { OpenWindow(); }},
      {"after OPEN",
       [this] {
         Select(Node("Remote", "r.ini"));
         // Reopening the main INI with an unmodified tab open drops the tabs without asking.
         FWindow->OpenMainIniFile(FDir.Path("zolt.ini"));
       }},
      {"after the last tab closed",
       [this] {
         Select(Node("Alias", "plain.txt"));
         // Ctrl+W closes the only tab, which leaves no script to edit.
         QTest::keyClick(FWindow->Buff(), Qt::Key_W, Qt::ControlModifier);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenWindow();
    FWindow->OpenMainIniFile(FDir.Path("zolt.ini"));
    c.arrive();
    EXPECT_TRUE(EditorLines().empty());
    EXPECT_TRUE(FWindow->Buff()->ReadOnly());
    EXPECT_FALSE(FWindow->SaveButton()->isEnabled());
    EXPECT_EQ(FWindow->StatusText(), "No active script");
    EXPECT_EQ(FWindow->windowTitle(), "Zolt Script Editor");
    // The typed text must not reach the buffer, so the lines stay empty.
    TypeInEditor("typed");
    EXPECT_TRUE(EditorLines().empty());
    EXPECT_FALSE(FWindow->SaveButton()->isEnabled());
    // The empty editor without a script has no caret place to tell.
    QTest::qWait(0);
    EXPECT_EQ(FWindow->findChild<QLabel*>("lblCaret")->text(), "");
  }
}

// Modified follows the saved text rather than the history of edits: undoing back to the saved text
// clears it, and a save moves that point, so undoing past the save sets it again.
TEST_F(MainWindowTest, UndoingBackToTheSavedTextLeavesNothingUnsaved) {
  QTreeWidgetItem* script = Node("Alias", "plain.txt");
  Select(script);
  const auto expectUnsaved = [&](bool unsaved) {
    EXPECT_EQ(FWindow->Buff()->Modified(), unsaved);
    EXPECT_EQ(FWindow->SaveButton()->isEnabled(), unsaved);
    // An unsaved script is marked in the tree by bold text only; its name gets no asterisk, unlike
    // its tab and the window title.
    EXPECT_EQ(script->font(0).bold(), unsaved);
    EXPECT_EQ(script->text(0), "plain.txt");
  };
  TypeInEditor("ab");
  expectUnsaved(true);
  QTest::keyClick(FWindow->Buff(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_THAT(EditorLines(), ElementsAre("/p echo plain"));
  expectUnsaved(false);
  // Ctrl+Shift+Z redoes the typing.
  QTest::keyClick(FWindow->Buff(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  expectUnsaved(true);

  // ConfirmAndSave asks first, and the queued Yes lets it write the file.
  FPrompts->Answers = {TPromptAnswer::Yes};
  FWindow->ConfirmAndSave();
  expectUnsaved(false);
  TypeInEditor("c");
  expectUnsaved(true);
  QTest::keyClick(FWindow->Buff(), Qt::Key_Z, Qt::ControlModifier);
  // "c" was typed at the start of the line, and undoing it leaves the saved text "ab/p echo
  // plain".
  EXPECT_THAT(EditorLines(), ElementsAre("ab/p echo plain"));
  expectUnsaved(false);
  QTest::keyClick(FWindow->Buff(), Qt::Key_Z, Qt::ControlModifier);  // before the save
  expectUnsaved(true);

  // The questions are cleared so that the check below sees only what the switch itself asks.
  FPrompts->Questions.clear();
  QTest::keyClick(FWindow->Buff(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  Select(Node("Remote", "r.ini"));  // the saved text again: nothing to ask
  EXPECT_TRUE(FPrompts->Questions.empty());
}

// Each tab keeps its own text, caret and undo history. Ctrl+W on a modified tab asks: Cancel keeps
// the tab, Yes saves and closes it, and No closes it without writing.
TEST_F(MainWindowTest, EditsStayInTheirTabAndClosingATabWithEditsAsks) {
  QTreeWidgetItem* script = Node("Remote", "r.ini");
  QTreeWidgetItem* aliases = Node("Alias", "aliases.ini");
  Select(script);
  TypeInEditor("; ");
  // The caret is moved to (2,2) so the check after switching back can show it was restored.
  FWindow->Buff()->SetCaretXY({2, 2});
  EXPECT_TRUE(FWindow->SaveButton()->isEnabled());
  // An asterisk in the title marks unsaved edits.
  EXPECT_EQ(FWindow->windowTitle().toStdString(), "r.ini* \u2014 Zolt Script Editor");

  // Moving to another script asks nothing: the edits stay in their tab.
  Select(aliases);
  EXPECT_TRUE(FPrompts->Questions.empty());
  EXPECT_THAT(EditorLines(), ElementsAre("/a {", "  echo a", "  }"));
  EXPECT_FALSE(FWindow->SaveButton()->isEnabled());
  EXPECT_EQ(FWindow->Tabs()->tabText(0), "r.ini*");
  EXPECT_EQ(FWindow->Tabs()->tabText(1), "aliases.ini");
  EXPECT_TRUE(script->font(0).bold());
  // Ctrl+Tab from the last tab, index 1, wraps round to r.ini at index 0.
  QTest::keyClick(FWindow->Buff(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(Current(), script);
  EXPECT_EQ(EditorLines()[0], "; on 1:TEXT:*:#:{");
  EXPECT_EQ(FWindow->Buff()->CaretXY(), (TBufferCoord{2, 2}));
  QTest::keyClick(FWindow->Buff(), Qt::Key_Z, Qt::ControlModifier);  // its own undo history
  EXPECT_EQ(EditorLines()[0], "on 1:TEXT:*:#:{");
  // Redo puts the edit back so that the close below has something to ask about.
  QTest::keyClick(FWindow->Buff(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);

  FPrompts->Answers = {TPromptAnswer::Cancel};
  QTest::keyClick(FWindow->Buff(), Qt::Key_W, Qt::ControlModifier);
  EXPECT_THAT(FPrompts->Questions, ElementsAre("The source has been modified, save?"));
  EXPECT_EQ(FWindow->Tabs()->count(), 2);
  FPrompts->Answers = {TPromptAnswer::Yes};
  QTest::keyClick(FWindow->Buff(), Qt::Key_W, Qt::ControlModifier);
  EXPECT_EQ(FWindow->Tabs()->count(), 1);
  EXPECT_EQ(Current(), aliases);
  EXPECT_FALSE(script->font(0).bold());
  // Only the [script] section is rewritten, with CRLF endings and the editor's two-space
  // indentation. The [other] section keeps its LF lines.
  EXPECT_EQ(ReadBytes(FDir.Path("r.ini")),
            "[other]\nk=v\n[script]\r\nn0=; on 1:TEXT:*:#:{\r\nn1=  echo x\r\nn2=  }\r\n");

  // The aliases tab is edited and then closed with No, so its file must keep the bytes the fixture
  // wrote.
  TypeInEditor("x");
  FPrompts->Answers = {TPromptAnswer::No};
  QTest::keyClick(FWindow->Buff(), Qt::Key_W, Qt::ControlModifier);
  EXPECT_EQ(FWindow->Tabs()->count(), 0);
  EXPECT_EQ(ReadBytes(FDir.Path("aliases.ini")), "[aliases]\nn0=/a {\nn1=echo a\nn2=}\n");
}

// The tabs open in the order aliases.ini, plain.txt, r.ini, so r.ini's tab, index 2, is current.
TEST_F(MainWindowTest, TabsCycleWithCtrlTabAndCloseOnAMiddleClick) {
  Select(Node("Alias", "aliases.ini"));
  Select(Node("Alias", "plain.txt"));
  Select(Node("Remote", "r.ini"));
  QTabBar* tabs = FWindow->Tabs();
  ASSERT_EQ(tabs->count(), 3);
  QTest::keyClick(FWindow->Buff(), Qt::Key_Tab, Qt::ControlModifier);  // round past the last
  EXPECT_EQ(Current(), Node("Alias", "aliases.ini"));
  // Ctrl+Shift+Backtab goes back one tab, wrapping from the first tab to the last.
  QTest::keyClick(FWindow->Buff(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Current(), Node("Remote", "r.ini"));
  QTest::keyClick(FWindow->Tree(), Qt::Key_Tab, Qt::ControlModifier);  // from the tree too
  EXPECT_EQ(Current(), Node("Alias", "aliases.ini"));

  // The window is shown so the tab bar has geometry and tabRect gives a real point to click.
  FWindow->show();
  // A middle click on plain.txt's unmodified tab closes it without a question, and r.ini moves to
  // index 1.
  QTest::mouseClick(tabs, Qt::MiddleButton, {}, tabs->tabRect(1).center());
  EXPECT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(1), "r.ini");
  EXPECT_TRUE(FPrompts->Questions.empty());
}

// What the window saves, a new window loads as it was saved, and saves to the same bytes.
TEST_F(MainWindowTest, ASavedScriptLoadsInANewWindowAsItWasSaved) {
  // For an INI section and for a plain file alike, two non-ASCII bytes written and saved must load
  // back as the same lines and be saved again to the same bytes.
  for (const char* node : {"aliases.ini", "plain.txt"}) {
    SCOPED_TRACE(node);
    OpenWindow();
    FWindow->OpenMainIniFile(FDir.Path("zolt.ini"));
    Select(Node("Alias", node));
    FWindow->Buff()->SetCaretXY({1, 1});
    // SetSelText inserts at the caret, and Return then splits the line after the inserted text.
    FWindow->Buff()->SetSelText("/caf\xE9 { echo 5\x80 }");
    QTest::keyClick(FWindow->Buff(), Qt::Key_Return);
    FPrompts->Answers = {TPromptAnswer::Yes};
    FWindow->ConfirmAndSave();
    const std::vector<std::string> saved = EditorLines();
    const std::string bytes = ReadBytes(FDir.Path(node));
    EXPECT_THAT(bytes, testing::HasSubstr("/caf\xE9 { echo 5\x80 }"));

    OpenWindow();
    FWindow->OpenMainIniFile(FDir.Path("zolt.ini"));
    Select(Node("Alias", node));
    EXPECT_EQ(EditorLines(), saved);
    // Typing x and deleting it with Backspace leaves the text as it was loaded, and the save below
    // must produce exactly the earlier bytes.
    TypeInEditor("x");
    QTest::keyClick(FWindow->Buff(), Qt::Key_Backspace);
    FPrompts->Answers = {TPromptAnswer::Yes};
    FWindow->ConfirmAndSave();
    EXPECT_EQ(ReadBytes(FDir.Path(node)), bytes);
  }
}

TEST_F(MainWindowTest, SaveAsksAndYesSavesTheSelectedScript) {
  FPrompts->Answers = {TPromptAnswer::Yes};
  // With no script selected, the queued Yes is never used.
  FWindow->ConfirmAndSave();  // no script: nothing to ask about
  EXPECT_TRUE(FPrompts->Questions.empty());
  EXPECT_FALSE(FWindow->SaveButton()->isEnabled());

  Select(Node("Alias", "plain.txt"));
  TypeInEditor("x");
  // Answering No leaves both the file and the Save button as they were.
  FPrompts->Answers = {TPromptAnswer::No};
  FWindow->ConfirmAndSave();
  EXPECT_TRUE(FWindow->SaveButton()->isEnabled());
  EXPECT_EQ(ReadBytes(FDir.Path("plain.txt")), "/p echo plain\n");
  FPrompts->Answers = {TPromptAnswer::Yes};
  FWindow->ConfirmAndSave();
  EXPECT_FALSE(FWindow->SaveButton()->isEnabled());
  EXPECT_FALSE(FWindow->Buff()->Modified());
  // The saved plain file ends its line with CRLF, although the original had LF.
  EXPECT_EQ(ReadBytes(FDir.Path("plain.txt")), "x/p echo plain\r\n");
}

// After SAVE the status bar says what became of the script, until the next action.
TEST_F(MainWindowTest, SaveSaysWhatWasSavedAndWhetherAClientWasAsked) {
  // An INI section is named in the message along with its file, plus a note that no client is
  // running. A plain file is named by its path alone.
  struct Case {
    QString node;
    std::string saved;
  };
  const Case cases[] = {
      {"aliases.ini", "Saved section aliases in file " + FDir.Path("aliases.ini") +
                          "; no client is running to load it"},
      {"plain.txt", "Saved file " + FDir.Path("plain.txt")},
  };
  for (const Case& c : cases) {
    Select(Node("Alias", c.node));
    const QString editing = FWindow->StatusText();
    EXPECT_TRUE(editing.startsWith("Editing ")) << editing.toStdString();
    TypeInEditor("x");
    FPrompts->Answers = {TPromptAnswer::Yes};
    FWindow->ConfirmAndSave();
    EXPECT_EQ(FWindow->StatusText().toStdString(), c.saved);
    // The arrow key counts as the next action, and the status text goes back to the "Editing"
    // text.
    QTest::keyClick(FWindow->Buff(), Qt::Key_Right);
    EXPECT_EQ(FWindow->StatusText(), editing) << "the next action clears the message";
  }
  // A plain script is a file of its own: no section is named.
  EXPECT_EQ(FWindow->StatusText().toStdString(), "Editing file " + FDir.Path("plain.txt"));
}

// A name cut by the tree's width is shown whole in its tooltip; a name shown whole needs none.
TEST_F(MainWindowTest, ATreeNameCutByTheTreesWidthHasItsTooltip) {
  // Shown and expanded, the item has a visual rectangle whose width IsNameCut can measure.
  FWindow->show();
  FWindow->Tree()->expandAll();
  QTreeWidgetItem* node = Node("Alias", "aliases.ini");
  // At 400 pixels the name fits whole; at 50 pixels it is cut.
  FWindow->Tree()->resize(400, FWindow->Tree()->height());
  EXPECT_FALSE(FWindow->Tree()->IsNameCut(node));
  FWindow->Tree()->resize(50, FWindow->Tree()->height());
  EXPECT_TRUE(FWindow->Tree()->IsNameCut(node));
}

// plain.txt is deleted after the tree was built, so the load fails while the tree still lists the
// file.
TEST_F(MainWindowTest, AFailedLoadOrSaveIsReportedAndNothingIsLost) {
  Select(Node("Alias", "aliases.ini"));
  ::unlink(FDir.Path("plain.txt").c_str());
  Select(Node("Alias", "plain.txt"));
  EXPECT_THAT(FPrompts->Errors,
              ElementsAre(QString::fromStdString("Cannot open file " + FDir.Path("plain.txt") +
                                                 ": No such file or directory")));
  // No tab opens for it: nothing could be saved into its file.
  EXPECT_EQ(FWindow->Tabs()->count(), 1);
  EXPECT_EQ(FWindow->Tabs()->tabText(0), "aliases.ini");
  EXPECT_THAT(EditorLines(), ElementsAre("/a {", "  echo a", "  }"));

  // A script whose folder is gone cannot be written.
  FDir.Write("zolt.ini", "[afiles]\nn0=gone/a.ini\n");
  FWindow->OpenMainIniFile(FDir.Path("zolt.ini"));
  Select(Node("Alias", "gone/a.ini"));
  TypeInEditor("keep me");
  FPrompts->Answers = {TPromptAnswer::Yes};
  // Clicking the Save button goes through the same confirmation as ConfirmAndSave.
  FWindow->SaveButton()->click();
  EXPECT_EQ(FPrompts->Errors.back().toStdString(),
            "Unable to write to " + FDir.Path("gone/a.ini") + ": No such file or directory");
  // After the write fails, the edits stay in the buffer and stay marked unsaved.
  EXPECT_TRUE(FWindow->Buff()->Modified());
  EXPECT_THAT(EditorLines(), ElementsAre("keep me"));
}

// One question lists every modified script in tree order. Cancel makes close return false and
// keeps the tree; Discard closes, clears the tree and writes nothing.
TEST_F(MainWindowTest, ClosingWithUnsavedEditsAsksOnceForEveryModifiedScript) {
  Select(Node("Remote", "r.ini"));
  TypeInEditor("x");
  Select(Node("Alias", "aliases.ini"));
  Select(Node("Alias", "plain.txt"));
  TypeInEditor("y");
  FPrompts->SaveAllAnswers = {TSaveAllAnswer::Cancel};
  EXPECT_FALSE(FWindow->close());
  EXPECT_THAT(FPrompts->Questions,
              ElementsAre(QString::fromStdString(
                  "These scripts have unsaved edits:\nsection script in file " +
                  FDir.Path("r.ini") + "\nfile " + FDir.Path("plain.txt") + "\n\nSave them?")));
  EXPECT_EQ(FWindow->Tree()->topLevelItemCount(), 1);
  FPrompts->SaveAllAnswers = {TSaveAllAnswer::Discard};
  EXPECT_TRUE(FWindow->close());
  EXPECT_EQ(FWindow->Tree()->topLevelItemCount(), 0);
  EXPECT_EQ(ReadBytes(FDir.Path("plain.txt")), "/p echo plain\n");
}

// Reopening asks the same save-all question first. Cancel keeps both tabs and the current script;
// SaveAll writes each modified script and then loads the INI with no tabs open.
TEST_F(MainWindowTest, ReopeningWithUnsavedEditsAsksFirstAndSaveAllSavesEach) {
  Select(Node("Remote", "r.ini"));
  TypeInEditor("x");
  Select(Node("Alias", "plain.txt"));
  TypeInEditor("y");
  FPrompts->SaveAllAnswers = {TSaveAllAnswer::Cancel};
  FWindow->OpenMainIniFile(FDir.Path("zolt.ini"));
  EXPECT_EQ(Current(), Node("Alias", "plain.txt"));
  EXPECT_EQ(FWindow->Tabs()->count(), 2);
  FPrompts->SaveAllAnswers = {TSaveAllAnswer::SaveAll};
  FWindow->OpenMainIniFile(FDir.Path("zolt.ini"));
  EXPECT_EQ(Current(), nullptr);
  EXPECT_EQ(FWindow->Tabs()->count(), 0);
  // "x" was typed at the start of the section's first line.
  EXPECT_THAT(ReadBytes(FDir.Path("r.ini")), testing::HasSubstr("[script]\r\nn0=xon 1:TEXT"));
  EXPECT_EQ(ReadBytes(FDir.Path("plain.txt")), "y/p echo plain\r\n");
}

// These plain letters must reach the buffer as text, not act as shortcuts.
TEST_F(MainWindowTest, LettersWithoutCtrlAreTyped) {
  Select(Node("Alias", "plain.txt"));
  FWindow->Buff()->SetCaretXY({1, 1});
  TypeInEditor("fhg");
  EXPECT_EQ(EditorLines()[0], "fhg/p echo plain");
}

// The help file is read from program/SYNHELP.HLP in the client folder. Its @topic /a entry matches
// the alias under the caret at (2,1).
TEST_F(MainWindowTest, F1OpensHelpAtTheWordUnderTheCaret) {
  ::mkdir(FDir.Path("program").c_str(), 0755);
  FDir.Write("program/SYNHELP.HLP", "@topic /a\nThe a alias\nIt echoes.\n");
  Select(Node("Alias", "aliases.ini"));
  FWindow->Buff()->SetCaretXY({2, 1});
  FWindow->Buff()->setFocus();
  QTest::keyClick(FWindow->Buff(), Qt::Key_F1);
  HelpViewer* viewer = FWindow->findChild<HelpViewer*>();
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_THAT(EditorLines(), ElementsAre("/a {", "  echo a", "  }")) << "F1 is not typed";
}

}  // namespace
}  // namespace zolt
