// The script's fold ranges in the editor as it is edited: TEditorStructure hands them over,
// so folds follow the text, keep through typing and undo, and open when an edit breaks them.
#include <gtest/gtest.h>

#include <QTest>

#include "app/EditorStructure.h"
#include "editor/SynEdit.h"
#include "highlighter/SynIrc.h"

namespace zolt {
namespace {

using Lines = std::vector<std::string>;

class EditorFolds : public testing::Test {
 protected:
  EditorFolds() {
    Editor.SetHighlighter(&Highlighter);
    Editor.resize(400, 300);
    Editor.show();
    Editor.setFocus();
    Editor.Lines().Assign({
        "on 1:JOIN:#a:{",  // 1
        "  echo hi",       // 2
        "}",               // 3
        "alias b {",       // 4
        "  echo b",        // 5
        "}",               // 6
    });
  }
  ~EditorFolds() override { Editor.SetHighlighter(nullptr); }

  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&Editor, static_cast<Qt::Key>(key), modifiers);
    QCoreApplication::processEvents();  // the structure follows within the turn
  }

  TSynIrc Highlighter;
  TSynEdit Editor;
  TEditorStructure Structure{Editor, Highlighter, [] { return TScriptKind::Remote; }};
};

TEST_F(EditorFolds, TheScriptsRangesReachTheEditorWhenItIsLoaded) {
  EXPECT_EQ(Editor.FoldRanges(),
            (TFoldRanges{{1, 3, TFoldKind::Definition}, {4, 6, TFoldKind::Definition}}));
}

TEST_F(EditorFolds, TypingOnAFoldsFirstLineAndNewLinesElsewhereKeepTheFold) {
  Editor.Fold(4);
  Editor.SetCaretXY({1, 4});
  QTest::keyClicks(&Editor, "x {");  // a brace that is text
  Key(Qt::Key_Home, Qt::ControlModifier);
  Key(Qt::Key_Return);
  EXPECT_EQ(Editor.Lines().Get(4), "x {alias b {");
  EXPECT_TRUE(Editor.IsFolded(5));
  EXPECT_EQ(Editor.Folds(), (TFoldRanges{{5, 7, TFoldKind::Definition}}));
}

TEST_F(EditorFolds, UndoRestoresTheTextNotTheFolds) {
  Editor.SetCaretXY({1, 1});
  QTest::keyClicks(&Editor, "; ");  // the handler becomes a comment: its block is no more
  QCoreApplication::processEvents();
  Editor.Fold(4);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Editor.Lines().Get(0), "on 1:JOIN:#a:{");
  EXPECT_TRUE(Editor.IsFolded(4));
  EXPECT_FALSE(Editor.IsFolded(1));
}

TEST_F(EditorFolds, AnEditThatBreaksAFoldedRangeOpensIt) {
  Editor.Fold(1);
  Editor.Fold(4);
  // Its "}" gone, the handler's block runs on to the end: folded, it would hide the alias.
  Editor.SetBlockBegin({1, 3});
  Editor.SetBlockEnd({1, 4});
  Key(Qt::Key_Delete);
  EXPECT_EQ(Editor.Lines().Strings(),
            (Lines{"on 1:JOIN:#a:{", "  echo hi", "alias b {", "  echo b", "}"}));
  EXPECT_FALSE(Editor.IsFolded(1));
  EXPECT_FALSE(Editor.IsLineHidden(2));
  // The alias's block is whole, inside the handler's now: it stays folded.
  EXPECT_EQ(Editor.Folds(), (TFoldRanges{{3, 5, TFoldKind::Block}}));
}

}  // namespace
}  // namespace zolt
