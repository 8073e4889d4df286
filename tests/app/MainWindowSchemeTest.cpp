// CONFIG in the main window: the scheme dialog works on the live highlighter, so both editors
// follow each change, a named scheme included; OK takes the word lists over and writes the
// scheme file, which the next start reads back; Cancel puts every colour and style back and
// drops the word edits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "app/F_Main.h"
#include "dialogs/D_EditScheme.h"
#include "editor/SynEdit.h"
#include "highlighter/NamedSchemes.h"
#include "highlighter/SynIrc.h"
#include "highlighter/SynIrcScheme.h"
#include "support/EditSchemeRepaintSpy.h"
#include "support/MainWindowFixture.h"
#include "support/ModalScript.h"
#include "support/SchemeDialogControls.h"
#include "support/TestFiles.h"

namespace zolt {
namespace {

using test::ClickCell;
using test::Control;
using test::kIrcCommands;
using test::kReservedWords;
using test::kStrings;
using test::ModalScript;
using test::ReadBytes;
using test::SelectElement;
using testing::ElementsAre;

void Close(const QDialog& dialog, const char* button) {
  QTest::mouseClick(Control<QWidget>(dialog, button), Qt::LeftButton);
}

// Replaces a word editor's text by typing, one word per line.
void TypeWords(const QDialog& dialog, const char* editorName, const QStringList& words) {
  Control<QTabWidget>(dialog, "PageControl1")->setCurrentIndex(1);
  auto* editor = Control<TSynEdit>(dialog, editorName);
  editor->setFocus();
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  for (qsizetype i = 0; i < words.size(); ++i) {
    if (i > 0) QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, words[i]);
  }
}

class MainWindowSchemeTest : public test::MainWindowFixture {
 protected:
  void SetUp() override {
    OpenWindow();
    FWindow->Buff()->Lines().Assign({"/msg #help \"hello\" %nick $me PING"});
    FWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FWindow.get()));
  }
  void MakeProgramFolder() const { QDir().mkpath(QString::fromStdString(FDir.Path("program"))); }

  // Presses CONFIG and hands the modal dialog to drive, which closes it. A dialog that drive
  // leaves open is seen, and cancelled, as a second one.
  void RunConfig(ModalScript::Action drive) {
    FModals.Expect({std::move(drive)});
    QToolButton* config = nullptr;
    for (QToolButton* button : FWindow->findChildren<QToolButton*>()) {
      if (button->text() == "CONFIG") config = button;
    }
    ASSERT_NE(config, nullptr);
    QTest::mouseClick(config, Qt::LeftButton);
    EXPECT_EQ(FModals.Opened(), 1) << "the dialog did not open, or was left open";
    EXPECT_TRUE(FWindow->findChildren<TdlgEditScheme*>().isEmpty()) << "dialog not destroyed";
  }

  // What SaveSchemeToFile writes for the highlighter as it stands.
  std::string SchemeBytesNow() const {
    const std::string path = FDir.Path("reference.sch");
    FWindow->Syn().SaveSchemeToFile(path);
    return ReadBytes(path);
  }
  bool SchemeFileExists() const {
    return QFileInfo::exists(QString::fromStdString(FWindow->SchemeFile()));
  }

  ModalScript FModals;
};

TEST_F(MainWindowSchemeTest, CancelPutsEveryColourAndStyleBackInBothEditors) {
  MakeProgramFolder();
  const std::string opened = SchemeBytesNow();
  RunConfig([this](QDialog& dialog) {
    SelectElement(dialog, kStrings);
    EXPECT_EQ(FWindow->Syn().StringAttri()->Background(), RGBColor(64, 128, 128));
    ClickCell(dialog, 9, Qt::RightButton);
    SelectElement(dialog, kIrcCommands);
    QTest::mouseClick(Control<QWidget>(dialog, "chkStrikeOut"), Qt::LeftButton);
    test::RepaintSpy main(FWindow->Buff());
    main.Reset();
    Close(dialog, "BitBtn2");
    EXPECT_GE(main.Count(), 1);
  });
  EXPECT_EQ(SchemeBytesNow(), opened);
  EXPECT_FALSE(SchemeFileExists());
  EXPECT_TRUE(FPrompts->Errors.empty());
}

TEST_F(MainWindowSchemeTest, ACellClickColoursTheSelectedElementInBothEditorsAndOkWritesIt) {
  MakeProgramFolder();
  RunConfig([this](QDialog& dialog) {
    test::RepaintSpy main(FWindow->Buff());
    test::RepaintSpy example(Control<TSynEdit>(dialog, "syneExample"));
    SelectElement(dialog, kReservedWords);
    main.Reset();
    example.Reset();
    ClickCell(dialog, 9, Qt::LeftButton);
    EXPECT_EQ(FWindow->Syn().KeyAttri()->Foreground(), clRed);
    EXPECT_GE(main.Count(), 1);
    EXPECT_GE(example.Count(), 1);
    ClickCell(dialog, 11, Qt::RightButton);
    EXPECT_EQ(FWindow->Syn().KeyAttri()->Background(), clYellow);
    EXPECT_GE(main.Count(), 1);
    EXPECT_GE(example.Count(), 1);
    Close(dialog, "BitBtn1");
  });
  EXPECT_EQ(FWindow->Syn().KeyAttri()->Foreground(), clRed);
  EXPECT_EQ(ReadBytes(FWindow->SchemeFile()), SchemeBytesNow());
  EXPECT_TRUE(FPrompts->Errors.empty());
}

// The dialog cannot reach the preprocessor attribute; OK writes it as it was.
TEST_F(MainWindowSchemeTest, OkWithoutChangesRewritesTheFileWithThePreprocessorUnchanged) {
  MakeProgramFolder();
  TSynHighlighterAttributes& preprocessor = *FWindow->Syn().PreprocessorAttri();
  preprocessor.SetForeground(clMaroon);
  preprocessor.SetBackground(RGBColor(18, 52, 86));
  preprocessor.SetStyle(fsBold | fsUnderline);
  RunConfig([](QDialog& dialog) { Close(dialog, "BitBtn1"); });

  EXPECT_EQ(ReadBytes(FWindow->SchemeFile()), SchemeBytesNow());
  TSynIrc reread;
  reread.LoadSchemeFromFile(FWindow->SchemeFile());
  EXPECT_EQ(reread.PreprocessorAttri()->Foreground(), clMaroon);
  EXPECT_EQ(reread.PreprocessorAttri()->Background(), RGBColor(18, 52, 86));
  EXPECT_EQ(reread.PreprocessorAttri()->Style(), fsBold | fsUnderline);
  EXPECT_THAT(reread.KeyWords().Words(), ElementsAre("FINGER", "PING"));
}

// A scheme chosen in CONFIG repaints the main editor at once, its lists made of the help file's
// commands; OK writes it, Cancel puts back every colour, style and word and writes nothing.
class MainWindowNamedSchemeTest : public MainWindowSchemeTest {
 protected:
  void SetUp() override {
    MainWindowSchemeTest::SetUp();
    MakeProgramFolder();
    FDir.Write("program/SYNHELP.HLP",
               "@topic /join join\nJoining\n  /join #channel\n"
               "@topic if else\nConditions\n  if (condition) { commands }\n  else { commands }\n");
    ApplyMainWindowSettings(FDark);
    ApplyNamedScheme(FDark, "Dark", std::vector<std::string>{"/join", "join", "if", "else"});
    FOpenedPage = PageColourShown();
    ASSERT_NE(FOpenedPage, DarkPage());
  }

  QColor DarkPage() const {
    const TColor page = FDark.SpaceAttri()->Background();
    return {RedOf(page), GreenOf(page), BlueOf(page)};
  }
  // The main editor's colour past the end of its one line of text.
  QColor PageColourShown() const {
    const QImage shown = FWindow->Buff()->viewport()->grab().toImage();
    return shown.pixelColor(shown.width() - 5, shown.height() - 5);
  }

  // Types "D" in the drop-down, which chooses Dark, and leaves the dialog by that button.
  void ChooseDarkAndClose(const char* button) {
    RunConfig([this, button](QDialog& dialog) {
      test::RepaintSpy main(FWindow->Buff());
      main.Reset();
      auto* schemes = Control<QComboBox>(dialog, "schemeBox");
      schemes->setFocus();
      QTest::keyClick(schemes, Qt::Key_D);
      EXPECT_EQ(schemes->currentText(), "Dark");
      EXPECT_GE(main.Count(), 1);
      EXPECT_EQ(PageColourShown(), DarkPage());
      EXPECT_THAT(FWindow->Syn().IRCCommands().Words(), ElementsAre("/join", "join"));
      EXPECT_THAT(FWindow->Syn().KeyWords().Words(), ElementsAre("else", "if"));
      Close(dialog, button);
    });
    EXPECT_TRUE(FPrompts->Errors.empty());
  }

  TSynIrc FDark;
  QColor FOpenedPage;
};

TEST_F(MainWindowNamedSchemeTest, CancelPutsEverythingBack) {
  const std::string opened = SchemeBytesNow();
  ChooseDarkAndClose("BitBtn2");
  EXPECT_EQ(SchemeBytesNow(), opened);
  EXPECT_FALSE(SchemeFileExists());
  EXPECT_EQ(PageColourShown(), FOpenedPage);
}

TEST_F(MainWindowNamedSchemeTest, OkWritesTheScheme) {
  ChooseDarkAndClose("BitBtn1");
  EXPECT_EQ(ReadBytes(FWindow->SchemeFile()), SchemeBytesNow());
  TSynIrc reread;
  ApplyMainWindowSettings(reread);
  reread.LoadSchemeFromFile(FWindow->SchemeFile());
  EXPECT_EQ(DescribeScheme(reread), DescribeScheme(FDark));
  EXPECT_EQ(PageColourShown(), DarkPage());
}

TEST_F(MainWindowSchemeTest, EscapePutsColoursBackAndDropsWordEdits) {
  MakeProgramFolder();
  RunConfig([](QDialog& dialog) {
    SelectElement(dialog, kReservedWords);
    ClickCell(dialog, 12, Qt::LeftButton);
    TypeWords(dialog, "synReserved", {"JOIN"});
    TypeWords(dialog, "synIrcCommands", {"/part"});
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  EXPECT_EQ(FWindow->Syn().KeyAttri()->Foreground(), clNone);
  EXPECT_THAT(FWindow->Syn().KeyWords().Words(), ElementsAre("FINGER", "PING"));
  EXPECT_THAT(FWindow->Syn().IRCCommands().Words(), ElementsAre("/CTCP", "/MSG"));
  EXPECT_FALSE(SchemeFileExists());
}

TEST_F(MainWindowSchemeTest, WordsTypedInTheDialogAreSortedAndCaseDuplicatesDropped) {
  MakeProgramFolder();
  RunConfig([](QDialog& dialog) {
    TypeWords(dialog, "synReserved", {"ping", "PING", "Ping"});
    TypeWords(dialog, "synIrcCommands", {"/msg", "/join", "/MSG"});
    Close(dialog, "BitBtn1");
  });
  EXPECT_THAT(FWindow->Syn().KeyWords().Words(), ElementsAre("ping"));
  EXPECT_THAT(FWindow->Syn().IRCCommands().Words(), ElementsAre("/join", "/msg"));
  TSynIrc reread;
  reread.LoadSchemeFromFile(FWindow->SchemeFile());
  EXPECT_THAT(reread.KeyWords().Words(), ElementsAre("ping"));
  EXPECT_THAT(reread.IRCCommands().Words(), ElementsAre("/join", "/msg"));
}

TEST_F(MainWindowSchemeTest, AFailedWriteIsShownAfterTheWordListsAreTakenOver) {
  // No program folder: the scheme file cannot be created.
  RunConfig([](QDialog& dialog) {
    TypeWords(dialog, "synReserved", {"VERSION"});
    Close(dialog, "BitBtn1");
  });
  EXPECT_THAT(FPrompts->Errors,
              ElementsAre(QString::fromStdString("Cannot create file " + FWindow->SchemeFile() +
                                                 ": No such file or directory")));
  EXPECT_THAT(FWindow->Syn().KeyWords().Words(), ElementsAre("VERSION"));
  EXPECT_FALSE(SchemeFileExists());
}

// What the user returns to a default stays so at the next start, though the main window's own
// settings, read before the scheme file, have a value there.
TEST_F(MainWindowSchemeTest, AStyleClearedAndAListEmptiedStaySoAtTheNextStart) {
  MakeProgramFolder();
  RunConfig([](QDialog& dialog) {
    SelectElement(dialog, kIrcCommands);
    QTest::mouseClick(Control<QWidget>(dialog, "chkStrikeOut"), Qt::LeftButton);
    Control<QTabWidget>(dialog, "PageControl1")->setCurrentIndex(1);
    auto* reserved = Control<TSynEdit>(dialog, "synReserved");
    reserved->setFocus();
    QTest::keyClick(reserved, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(reserved, Qt::Key_Delete);
    Close(dialog, "BitBtn1");
  });
  EXPECT_TRUE(FWindow->Syn().KeyWords().Words().empty());

  OpenWindow();  // the next start, on the same program folder
  EXPECT_EQ(FWindow->Syn().IRCCommandsAttri()->Style(), 0);
  EXPECT_TRUE(FWindow->Syn().KeyWords().Words().empty());
  EXPECT_THAT(FWindow->Syn().IRCCommands().Words(), ElementsAre("/CTCP", "/MSG"));
  EXPECT_TRUE(FPrompts->Errors.empty());
}

}  // namespace
}  // namespace zolt
