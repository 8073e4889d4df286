// UTF-8 scripts in the window: the status bar tells the encoding and counts columns in
// characters, a character that Windows-1252 cannot hold offers to convert the script's file,
// and find takes its text as characters in either encoding.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/F_Main.h"
#include "dialogs/dlgSearchText.h"
#include "editor/SynEdit.h"
#include "support/MainWindowFixture.h"
#include "support/ModalScript.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

using test::ReadBytes;
using testing::ElementsAre;
using testing::HasSubstr;

// Two popup menus in one INI file, and an alias file, all in Windows-1252; a plain UTF-8 file.
class MainWindowUtf8Test : public test::MainWindowFixture {
 protected:
  static constexpr char kPopups[] =
      "[mpopup]\r\nn0=Caf\xE9:/echo caf\xE9\r\n[cpopup]\r\nn0=Na\xEFve:/echo na\xEFve\r\n";

  MainWindowUtf8Test() {
    FDir.Write("popups.ini", kPopups);
    FDir.Write("notes.txt", "/zo\xC3\xAB echo \xC2\xA9 Zo\xC3\xAB\r\n");
    OpenMainIni("[afiles]\nn0=notes.txt\n[pfiles]\nn0=popups.ini\nn1=popups.ini\n");
  }

  QString StatusLabel(const char* name) const { return FWindow->findChild<QLabel*>(name)->text(); }
  // A key that Latin keys do not name, as a Cyrillic layout sends it.
  void TypeCyrillic() {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("\u0436"));
    QApplication::sendEvent(FWindow->Buff(), &press);
  }
};

TEST_F(MainWindowUtf8Test, AUtf8ScriptShowsAsCharactersAndTheBarSaysSo) {
  Select(Node("Alias", "notes.txt"));
  EXPECT_EQ(StatusLabel("lblEncoding"), "UTF-8");
  FWindow->Buff()->SetCaretXY({9, 1});  // after "/zoë ec": 'ë' is two bytes
  QCoreApplication::processEvents();    // the status bar follows the caret in the next turn
  EXPECT_EQ(StatusLabel("lblCaret"), "Ln 1, Col 8");
  TypeCyrillic();
  EXPECT_THAT(EditorLines()[0], HasSubstr("ec\xD0\xB6ho"));
  EXPECT_TRUE(FPrompts->Questions.empty());

  auto* outline = FWindow->findChild<QComboBox*>("cbOutline");
  ASSERT_TRUE(QTest::qWaitFor([outline] { return outline->count() == 1; }, 5000));
  EXPECT_EQ(outline->itemText(0), QString::fromUtf8("zo\u00EB"));

  Select(Node("Popup", "Status"));
  EXPECT_EQ(StatusLabel("lblEncoding"), "ANSI");
  ASSERT_TRUE(QTest::qWaitFor([outline] { return outline->count() == 1; }, 5000));
  EXPECT_EQ(outline->itemText(0), QString::fromUtf8("Caf\u00E9"));
}

TEST_F(MainWindowUtf8Test, ANoToTheConversionLeavesFileAndEditorAsTheyWere) {
  Select(Node("Popup", "Status"));
  FWindow->Buff()->SetCaretXY({1, 1});
  FPrompts->Answers = {TPromptAnswer::No};
  TypeCyrillic();
  ASSERT_EQ(FPrompts->Questions.size(), 1u);
  EXPECT_THAT(FPrompts->Questions[0].toStdString(),
              HasSubstr("cannot be stored in a script (Windows-1252)."));
  EXPECT_THAT(FPrompts->Questions[0].toStdString(), HasSubstr("to UTF-8, with every section"));
  EXPECT_THAT(EditorLines(), ElementsAre("Caf\xE9:/echo caf\xE9"));
  EXPECT_FALSE(FWindow->Buff()->Modified());
  EXPECT_EQ(ReadBytes(FDir.Path("popups.ini")), kPopups);
}

TEST_F(MainWindowUtf8Test, AYesConvertsTheWholeFileAndEveryTabOfIt) {
  Select(Node("Popup", "Channel"));
  TSynEdit* channel = FWindow->Buff();
  Select(Node("Popup", "Status"));
  FWindow->Buff()->SetCaretXY({1, 1});
  FPrompts->Answers = {TPromptAnswer::Yes};
  TypeCyrillic();
  EXPECT_THAT(EditorLines(), ElementsAre("\xD0\xB6"
                                         "Caf\xC3\xA9:/echo caf\xC3\xA9"));
  EXPECT_TRUE(FWindow->Buff()->Modified());
  QCoreApplication::processEvents();
  EXPECT_EQ(StatusLabel("lblEncoding"), "UTF-8");
  // Every section on disk, the one being edited as it was saved.
  EXPECT_EQ(ReadBytes(FDir.Path("popups.ini")),
            "[mpopup]\r\nn0=Caf\xC3\xA9:/echo caf\xC3\xA9\r\n"
            "[cpopup]\r\nn0=Na\xC3\xAFve:/echo na\xC3\xAFve\r\n");
  EXPECT_THAT(channel->Lines().Strings(), ElementsAre("Na\xC3\xAFve:/echo na\xC3\xAFve"));
  EXPECT_EQ(channel->Encoding(), TTextEncoding::Utf8);
  EXPECT_FALSE(channel->Modified());
  // The converted file is the editor's own change: nothing asks about a change on disk.
  QTest::qWait(500);
  EXPECT_EQ(FPrompts->Questions.size(), 1u);
  EXPECT_TRUE(FWindow->Buff()->Modified());

  FPrompts->Answers = {TPromptAnswer::Yes};
  FWindow->ConfirmAndSave();
  EXPECT_THAT(ReadBytes(FDir.Path("popups.ini")), HasSubstr("n0=\xD0\xB6"
                                                            "Caf\xC3\xA9:/echo caf\xC3\xA9\r\n"));
}

TEST_F(MainWindowUtf8Test, FindTakesItsTextAsCharactersInEitherEncoding) {
  struct Case {
    const char* group;
    const char* script;
    const char* typed;  // as the dialog holds it
    std::string found;  // as the script's bytes hold it, the first match (letter case aside)
  };
  for (const Case& c : {Case{"Alias", "notes.txt", "Zo\u00EB", "zo\xC3\xAB"},
                        Case{"Popup", "Status", "caf\u00E9", "Caf\xE9"}}) {
    SCOPED_TRACE(c.script);
    Select(Node(c.group, c.script));
    FWindow->Buff()->SetCaretXY({1, 1});
    test::ModalScript modals;
    modals.Expect({[&c](QDialog& dialog) {
      dynamic_cast<TTextSearchDialog&>(dialog).SetSearchFor(QString::fromUtf8(c.typed));
      dialog.findChild<QPushButton*>("btnOK")->click();
    }});
    QTest::keyClick(FWindow->Buff(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(FWindow->Buff()->SelText(), c.found);
  }
}

// A term is characters: each script is searched in its own encoding, its unsaved text too, and
// the results show every line as its characters.
TEST_F(MainWindowUtf8Test, TheSearchAcrossScriptsFindsCharactersInEitherEncoding) {
  SearchFor(QString::fromUtf8("[\u00E9\u00EB]"));
  EXPECT_THAT(Results()->Lines().Strings(),  // in tree order: Popup, then Alias
              ElementsAre("Caf\xC3\xA9:/echo caf\xC3\xA9", "/zo\xC3\xAB echo \xC2\xA9 Zo\xC3\xAB"));
  EXPECT_EQ(Results()->Encoding(), TTextEncoding::Utf8);

  Select(Node("Alias", "notes.txt"));
  FWindow->Buff()->SetCaretXY({1, 1});
  TypeCyrillic();
  SearchFor(QString::fromUtf8("\u0436"));
  EXPECT_THAT(Results()->Lines().Strings(),
              ElementsAre("\xD0\xB6/zo\xC3\xAB echo \xC2\xA9 Zo\xC3\xAB"));
}

}  // namespace
}  // namespace zolt
