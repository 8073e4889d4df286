// The editor's saved state: undoing back to the text last loaded or saved makes it unmodified,
// redoing away from it modified again, and a change that leaves that text behind for good
// keeps it modified.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <map>

#include "editor/SynEdit.h"

namespace zolt {
namespace {

using Lines = std::vector<std::string>;

// One scripted step: an action name looked up in the table in Run, and the value Modified must
// have right after that action runs.
struct Step {
  const char* action;
  bool modified;
};

class SynEditSavedStateTest : public testing::Test {
 protected:
  // Every test here starts from the single line "text" with the flag cleared, so that text counts
  // as the last loaded or saved state.
  SynEditSavedStateTest() {
    Editor.Lines().Assign({"text"});
    Editor.SetModified(false);
  }
  // A key press with no mapped key but with text reaches the editor as typed text, which is how a
  // user's typing arrives.
  void Type(const QString& text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(&Editor, &press);
  }
  void Run(const std::string& action) {
    // The table is rebuilt on each call, and every lambda captures this, so each action works on
    // the fixture's own editor.
    const std::map<std::string, std::function<void()>> actions{
        {"type a", [this] { Type("a"); }},
        {"type b", [this] { Type("b"); }},
        {"backspace", [this] { QTest::keyClick(&Editor, Qt::Key_Backspace); }},
        {"undo", [this] { Editor.Undo(); }},
        {"redo", [this] { Editor.Redo(); }},
        {"save", [this] { Editor.SetModified(false); }},
        {"replace all",
         [this] {
           Editor.ReplaceAllLines({"other", "lines"});
         }},
        {"program adds a line", [this] { Editor.Lines().Add("added"); }},
    };
    // An action name missing from the table makes at() throw std::out_of_range, so a misspelt step
    // fails the test instead of being skipped silently.
    actions.at(action)();
  }

  TSynEdit Editor;
};

TEST_F(SynEditSavedStateTest, ModifiedFollowsTheWayBackToTheSavedText) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"UndoToTheLoadedText",
       {{"type a", true}, {"type b", true}, {"undo", false}, {"redo", true}}},
      {"SavedInTheMiddle",
       {{"type a", true},
        {"save", false},
        {"type b", true},  // a step of its own, not merged into the saved one
        {"undo", false},
        {"undo", true},
        {"redo", false},
        {"redo", true}}},
      {"TypedBackIsStillModified", {{"type a", true}, {"backspace", true}}},
      {"NewEditAfterUndoingPastTheSave",
       {{"type a", true},
        {"save", false},
        {"undo", true},
        {"type b", true},
        {"undo", true},
        {"undo", true}}},
      {"ReplaceAllUndoes", {{"replace all", true}, {"undo", false}, {"redo", true}}},
      {"ProgramChangesKeepTheFlag",
       {{"program adds a line", false},
        {"type a", true},
        {"program adds a line", true},
        {"undo", true}}},
  };
  // All cases share one editor, so each one first resets the text, the flag and the caret;
  // otherwise a case would start from the end state of the one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor.Lines().Assign({"text"});
    Editor.SetModified(false);
    Editor.SetCaretXY({1, 1});
    // The spy is created after the reset, so the signal that the reset itself may raise is not
    // counted as one of the case's flips.
    QSignalSpy changes(&Editor, &TSynEdit::modifiedChanged);
    bool modified = false;
    int flips = 0;
    for (const Step& step : c.steps) {
      Run(step.action);
      EXPECT_EQ(Editor.Modified(), step.modified) << "after " << step.action;
      // This counts the expected changes of the flag. For UndoToTheLoadedText the values true,
      // true, false, true give three flips (false to true, true to false, false to true), so
      // exactly three modifiedChanged signals must arrive.
      flips += step.modified != modified;
      modified = step.modified;
    }
    EXPECT_EQ(changes.count(), flips) << "modifiedChanged on each change of Modified, only then";
  }
}

// The replacement has an empty middle line, and a single Undo must restore the one original line
// and clear the flag, so the whole replacement is one undo step.
TEST_F(SynEditSavedStateTest, ReplacingAllLinesIsOneEditBackToTheText) {
  Editor.ReplaceAllLines({"other", "", "lines"});
  EXPECT_EQ(Editor.Lines().Strings(), (Lines{"other", "", "lines"}));
  Editor.Undo();
  EXPECT_EQ(Editor.Lines().Strings(), (Lines{"text"}));
  EXPECT_FALSE(Editor.Modified());
}

}  // namespace
}  // namespace zolt
