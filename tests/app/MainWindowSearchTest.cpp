// Find and replace in the main window, driven through its keys and its modal dialogs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <deque>
#include <functional>

#include "app/F_Main.h"
#include "dialogs/dlgConfirmReplace.h"
#include "dialogs/dlgReplaceText.h"
#include "editor/SynEdit.h"
#include "platform/AnsiCodec.h"
#include "support/MainWindowFixture.h"
#include "support/ModalScript.h"

namespace zolt {
namespace {

using test::ModalScript;
using testing::ElementsAre;

// Builds a modal action for the find or replace dialog. It types the search text and lets the
// caller tick more options. Then it clicks btnOK, so the dialog is confirmed as a user would
// confirm it. The dynamic_cast to a reference throws std::bad_cast if the modal that opens is not
// a TTextSearchDialog, which ends the test instead of driving the wrong dialog.
ModalScript::Action Ok(
    const QString& search,
    const std::function<void(TTextSearchDialog&)>& set = [](TTextSearchDialog&) {}) {
  // The search text and callback are captured by value because the action runs later, when the
  // dialog opens during a key click, after this function has returned.
  return [search, set](QDialog& dialog) {
    auto& searchDialog = dynamic_cast<TTextSearchDialog&>(dialog);
    searchDialog.SetSearchFor(search);
    set(searchDialog);
    // The callback runs after SetSearchFor, so it sees the typed text and could still change it
    // before the click.
    dialog.findChild<QPushButton*>("btnOK")->click();
  };
}

// Usable only for the dialog that Ctrl+H opens: the cast to TTextReplaceDialog throws on the plain
// find dialog.
ModalScript::Action OkReplace(const QString& search, const QString& replace) {
  return Ok(search, [replace](TTextSearchDialog& dialog) {
    dynamic_cast<TTextReplaceDialog&>(dialog).SetReplaceWith(replace);
  });
}

// Lets the caller read or change the dialog and then rejects it. Anything changed here is never
// confirmed, which the history test relies on.
ModalScript::Action Cancel(const std::function<void(TTextSearchDialog&)>& look) {
  return [look](QDialog& dialog) {
    look(dynamic_cast<TTextSearchDialog&>(dialog));
    dialog.reject();
  };
}

// Clicks a button by object name. The tests use it on the replace confirmation with btnReplace,
// btnSkip, btnCancel and btnReplaceAll.
ModalScript::Action Answer(const char* button) {
  return [button](QDialog& dialog) { dialog.findChild<QPushButton*>(button)->click(); };
}

class MainWindowSearchTest : public test::MainWindowFixture {
 protected:
  // The window is shown and the editor focused so that the key clicks below reach the window's
  // shortcuts.
  MainWindowSearchTest() {
    OpenWindow();
    FWindow->show();
    Buff().setFocus();
  }

  TSynEdit& Buff() const { return *FWindow->Buff(); }
  void Load(std::vector<std::string> lines, TBufferCoord caret = {1, 1}) {
    Buff().SetReadOnly(false);  // no script is selected, which leaves the editor read-only
    Buff().Lines().Assign(std::move(lines));
    Buff().SetCaretXY(caret);
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&Buff(), key, modifiers);
  }
  // The actions are queued before the key is pressed because the dialogs open during the key click
  // itself. ModalScript answers them in the order given.
  void Find(std::deque<ModalScript::Action> dialogs) {
    FModals.Expect(std::move(dialogs));
    Key(Qt::Key_F, Qt::ControlModifier);
  }
  void Replace(std::deque<ModalScript::Action> dialogs) {
    FModals.Expect(std::move(dialogs));
    Key(Qt::Key_H, Qt::ControlModifier);
  }
  // The selection as (anchor side, caret), with the selected text.
  void ExpectSelected(TBufferCoord begin, TBufferCoord caret, const std::string& text) {
    // BlockBegin is compared as well as the caret, which tells a forward match (caret at its end)
    // from a backward one (caret at its start).
    EXPECT_EQ(Buff().BlockBegin(), begin);
    EXPECT_EQ(Buff().CaretXY(), caret);
    EXPECT_EQ(Buff().SelText(), text);
  }

  ModalScript FModals;
};

// Covers the empty search text and failed searches with a selection. A failed forward search
// leaves the caret at the selection's end. A failed backward search leaves it at the selection's
// start.
TEST_F(MainWindowSearchTest, FailedSearchReportsAndCollapsesTheSelectionInItsDirection) {
  Load({"abc def"});
  Key(Qt::Key_F3);  // nothing searched yet: the search text is empty
  EXPECT_EQ(FWindow->StatusText(), "Text not found");

  // Columns 2 to 5 of "abc def" select "bc ". The search text is still empty, so the next F3 fails
  // as well.
  Buff().SetBlockBegin({2, 1});
  Buff().SetBlockEnd({5, 1});
  Key(Qt::Key_F3);
  EXPECT_EQ(Buff().CaretXY(), (TBufferCoord{5, 1}));
  EXPECT_FALSE(Buff().SelAvail());

  Buff().SetBlockBegin({2, 1});
  Buff().SetBlockEnd({5, 1});
  Key(Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(Buff().CaretXY(), (TBufferCoord{2, 1}));
  EXPECT_FALSE(Buff().SelAvail());
  EXPECT_EQ(FWindow->StatusText(), "Text not found");
}

TEST_F(MainWindowSearchTest, DialogSearchCoversTheWholeTextThenF3GoesOnFromTheCaret) {
  Load({"foo 1", "foo 2", "foo 3"}, {3, 2});
  Find({Ok("foo")});
  ExpectSelected({1, 1}, {4, 1}, "foo");
  EXPECT_EQ(FWindow->StatusText(), "No active script");  // no message left
  Key(Qt::Key_F3);
  ExpectSelected({1, 2}, {4, 2}, "foo");
  Key(Qt::Key_F3);
  Key(Qt::Key_F3);
  EXPECT_EQ(FWindow->StatusText(), "Text not found");
  EXPECT_EQ(Buff().CaretXY(), (TBufferCoord{4, 3}));
}

// The status bar still names the script after the dialog, whether it searched or not.
TEST_F(MainWindowSearchTest, TheScriptsNameStaysInTheStatusBarAfterTheDialog) {
  // The main INI lists a.txt under [afiles], so the tree has an Alias node for it. Selecting it
  // puts "Editing file" and its path in the status bar.
  FDir.Write("a.txt", "foo\r\n");
  OpenMainIni("[afiles]\nn0=a.txt\n");
  Select(Node("Alias", "a.txt"));
  const QString editing = FWindow->StatusText();
  ASSERT_EQ(editing.toStdString(), "Editing file " + FDir.Path("a.txt"));
  Find({Cancel([](TTextSearchDialog&) {})});
  EXPECT_EQ(FWindow->StatusText(), editing);
  Find({Ok("foo")});
  EXPECT_EQ(FWindow->StatusText(), editing);
}

// The match just found is no match for the other direction: each key moves at once.
TEST_F(MainWindowSearchTest, ShiftF3RightAfterF3GoesToThePreviousMatch) {
  Load({"foo 1", "foo 2", "foo 3"});
  Find({Ok("foo")});
  Key(Qt::Key_F3);
  ExpectSelected({1, 2}, {4, 2}, "foo");
  Key(Qt::Key_F3, Qt::ShiftModifier);
  ExpectSelected({1, 1}, {1, 1}, "foo");
  Key(Qt::Key_F3);
  ExpectSelected({1, 2}, {4, 2}, "foo");
}

TEST_F(MainWindowSearchTest, BackwardDialogSearchStartsAtTheEnd) {
  Load({"foo 1", "foo 2", "foo 3"});
  Find({Ok("foo", [](TTextSearchDialog& dialog) { dialog.SetBackward(true); })});
  ExpectSelected({1, 3}, {1, 3}, "foo");
}

// Searching "A" also matches the lower-case "a" at {1, 1}, so the first confirmation is about that
// match. Replace all then changes all three matches. Only two modals open: the replace dialog and
// one confirmation.
TEST_F(MainWindowSearchTest, YesToAllAtTheFirstQuestionReplacesTheRestAndUndoesInOneStep) {
  Load({"a A", "a"});
  QString question;
  QPoint placed;
  QPoint match;
  // The second action runs on the confirmation dialog. It records the question text and the
  // dialog's position, and the screen position of the first match, before answering.
  Replace({OkReplace("A", "b"), [&](QDialog& dialog) {
             question = dialog.findChild<QLabel*>("lblConfirmation")->text();
             placed = dialog.pos();
             match = Buff().mapToGlobal(Buff().RowColumnToPixels({1, 1}));
             Answer("btnReplaceAll")(dialog);
           }});
  EXPECT_THAT(Buff().Lines().Strings(), ElementsAre("b b", "b"));
  EXPECT_EQ(FModals.Opened(), 2);
  EXPECT_EQ(question, "Replace this occurence of \"A\"?");
  EXPECT_EQ(placed, match + QPoint(0, Buff().LineHeight() + 4));  // below a match high up
  EXPECT_EQ(ConfirmReplaceDialog, nullptr);

  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_THAT(Buff().Lines().Strings(), ElementsAre("a A", "a"));
}

TEST_F(MainWindowSearchTest, CancelMidPassKeepsTheEarlierReplacements) {
  Load({"a a a a"});
  // In "a a a a" the first match is replaced, the second skipped and the third cancelled, so only
  // column 1 changes. Four modals open: the replace dialog and three confirmations.
  Replace({OkReplace("a", "b"), Answer("btnReplace"), Answer("btnSkip"), Answer("btnCancel")});
  EXPECT_THAT(Buff().Lines().Strings(), ElementsAre("b a a a"));
  EXPECT_EQ(FModals.Opened(), 4);
  EXPECT_EQ(FWindow->StatusText(), "No active script");  // no message left
  EXPECT_EQ(ConfirmReplaceDialog, nullptr);
}

TEST_F(MainWindowSearchTest, F3AfterAReplaceOnlyFinds) {
  Load({"a a a"});
  // The second "a", at column 3, is on offer when the pass is cancelled.
  Replace({OkReplace("a", "b"), Answer("btnReplace"), Answer("btnCancel")});
  ASSERT_THAT(Buff().Lines().Strings(), ElementsAre("b a a"));
  const int opened = FModals.Opened();
  // F3 repeats only the search: it selects the "a" at column 5, past the one left at column 3. It
  // opens no dialog and changes nothing.
  Key(Qt::Key_F3);
  ExpectSelected({5, 1}, {6, 1}, "a");
  EXPECT_THAT(Buff().Lines().Strings(), ElementsAre("b a a"));
  EXPECT_EQ(FModals.Opened(), opened);
}

TEST_F(MainWindowSearchTest, IdenticalReplaceTextAsksNothingButOtherCaseAsksAtEveryMatch) {
  Load({"a a"});
  // Replacing "a" with "a" changes nothing, so only the replace dialog itself opens.
  Replace({OkReplace("a", "a")});
  EXPECT_EQ(FModals.Opened(), 1);
  EXPECT_THAT(Buff().Lines().Strings(), ElementsAre("a a"));
  EXPECT_EQ(FWindow->StatusText(), "No active script");  // no message left

  // "A" differs from "a" only in case, and still each of the two matches is asked about. The count
  // becomes 1 + 1 + 2 = 4.
  Replace({OkReplace("a", "A"), Answer("btnReplace"), Answer("btnReplace")});
  EXPECT_EQ(FModals.Opened(), 4);
  EXPECT_THAT(Buff().Lines().Strings(), ElementsAre("A A"));
}

// Each confirmed search text goes to the front of the history. "FOO" takes the place of "Foo", so
// texts that differ only in case keep one entry.
TEST_F(MainWindowSearchTest, OnlyConfirmedChoicesAreRememberedWithOneHistoryEntryPerText) {
  Load({"x"});
  const auto tickWholeWords = [](TTextSearchDialog& dialog) { dialog.SetWholeWordsOnly(true); };
  // The whole-words option ticked here stays ticked through the later searches, which leave it
  // alone.
  Find({Ok("Foo", tickWholeWords)});
  Find({Ok("bar")});
  Find({Ok("FOO")});
  // Changes made in a cancelled dialog are not remembered: the text "typed", the whole-words
  // option and the backward option all go back to the last confirmed values.
  Find({Cancel([](TTextSearchDialog& dialog) {
    dialog.SetSearchFor("typed");
    dialog.SetWholeWordsOnly(false);
    dialog.SetBackward(true);
  })});
  QString searchFor;
  QString history;
  bool wholeWords = false;
  bool backward = true;
  Find({Cancel([&](TTextSearchDialog& dialog) {
    searchFor = dialog.SearchFor();
    history = dialog.SearchForHistory();
    wholeWords = dialog.WholeWordsOnly();
    backward = dialog.Backward();
  })});
  EXPECT_EQ(searchFor, "FOO");
  // History entries are joined with CRLF, newest first.
  EXPECT_EQ(history, "FOO\r\nbar");
  EXPECT_TRUE(wholeWords);
  EXPECT_FALSE(backward);
}

// An ANSI script cannot hold the text; a UTF-8 script could, so the dialog keeps it.
TEST_F(MainWindowSearchTest, TextAnAnsiScriptCannotHoldIsRefusedThereAndKept) {
  // U+2605 has no code in the ANSI codec of a script, so the search is refused with an error
  // prompt. The text stays unchanged.
  Load({"x"});
  const QString star = QString::fromUtf8("\u2605");
  Find({Ok(star)});
  EXPECT_THAT(FPrompts->Errors, ElementsAre(UnencodableTextMessage(star, 0)));
  EXPECT_EQ(Buff().Lines().Strings(), std::vector<std::string>{"x"});
  QString searchFor;
  // The refused text is still offered the next time the dialog opens, because it was confirmed in
  // the dialog.
  Find({Cancel([&searchFor](TTextSearchDialog& dialog) { searchFor = dialog.SearchFor(); })});
  EXPECT_EQ(searchFor, star);
}

}  // namespace
}  // namespace zolt
