// Completion in the main window over the fixture catalogue in tests/data/structure: its own
// aliases and variables, the help file's words beside the executable and the highlighter's.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QTest>

#include "app/CompletionPopup.h"
#include "app/ScriptTree.h"
#include "support/MainWindowFixture.h"

namespace zolt {
namespace {

using Lines = std::vector<std::string>;

class MainWindowCompletionTest : public test::MainWindowFixture {
 protected:
  MainWindowCompletionTest() {
    ::mkdir(FDir.Path("program").c_str(), 0755);
    FDir.Write("program/SYNHELP.HLP",
               "@topic /msg msg\n/msg \xE2\x80\x93 send a message\n  /msg nick text\n");
    OpenWindow();
    FWindow->OpenMainIniFile(test::DataFile("structure/zolt.ini"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return FWindow->DefinitionIndex() != nullptr; }, 60000));
  }

  // Opens the script and starts a new line at its end; the completion popup is its editor's.
  void EditAtTheEnd(const QString& script) {
    for (QTreeWidgetItem* node : FWindow->Tree()->NodesInTreeOrder()) {
      if (node->text(0) == script) FWindow->Tree()->setCurrentItem(node);
    }
    TSynEdit* editor = FWindow->Buff();
    const QList<TCompletionPopup*> popups = FWindow->findChildren<TCompletionPopup*>();
    const auto own =
        std::find_if(popups.begin(), popups.end(),
                     [editor](const TCompletionPopup* popup) { return popup->Editor() == editor; });
    FPopup = own == popups.end() ? nullptr : *own;
    ASSERT_NE(FPopup, nullptr);
    editor->setFocus();
    editor->SetCaretXY({1, editor->Lines().Count()});
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_Return);
  }
  // "WORD KIND TITLE" per row of the open list.
  Lines Shown(const char* typed) const {
    QTest::keyClicks(FWindow->Buff(), typed);
    QTest::keyClick(FWindow->Buff(), Qt::Key_Space, Qt::ControlModifier);
    Lines shown;
    if (const TCompletionList* list = FPopup->List()) {
      for (std::size_t i = 0; i < list->MatchCount(); ++i) {
        const TCompletionCandidate& candidate = list->Match(i);
        shown.push_back(candidate.Word + " " + std::string(CompletionKindName(candidate.Kind)) +
                        " " + candidate.Title);
      }
    }
    QTest::keyClick(FWindow->Buff(), Qt::Key_Escape);
    QTest::keyClick(FWindow->Buff(), Qt::Key_Return);
    return shown;
  }

  TCompletionPopup* FPopup = nullptr;
};

TEST_F(MainWindowCompletionTest, OffersTheCataloguesAliasesAndVariables) {
  EditAtTheEnd("scripts\\greet.ini");
  // Shout is "alias -l" in greet.ini itself; /msg is the help file's, /MSG the highlighter's.
  EXPECT_EQ(Shown("/s"),
            (Lines{"/Shout alias ", "/sum alias ", "/msg command /msg – send a message"}));
  EXPECT_EQ(Shown("$a"), (Lines{"$away alias ", "$chan word of this script "}));
  // %i and %total are "var" locals of aliases.ini: offered there only.
  EXPECT_EQ(Shown("%"),
            (Lines{"%away.since variable ", "%greeted variable ", "%last.nick variable "}));

  // Elsewhere the local alias is not offered.
  EditAtTheEnd("aliases.ini");
  EXPECT_EQ(Shown("/s"), (Lines{"/sum alias ", "/msg command /msg – send a message"}));
}

TEST_F(MainWindowCompletionTest, AcceptingTypesTheWordIntoTheScript) {
  EditAtTheEnd("more.txt");
  QTest::keyClicks(FWindow->Buff(), "  $he");
  ASSERT_TRUE(FPopup->IsOpen());
  QTest::keyClick(FWindow->Buff(), Qt::Key_Return);
  EXPECT_EQ(EditorLines().back(), "  $hello");
  EXPECT_TRUE(FWindow->Buff()->Modified());
}

}  // namespace
}  // namespace zolt
