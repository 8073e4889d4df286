// The highlighting-scheme dialog on a highlighter with the main window's settings: its layout,
// how the grid, the style boxes and "More colours…" change the selected element (selecting it
// changes nothing), what a named scheme chosen from the drop-down changes, and that only OK
// keeps the changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <array>
#include <functional>

#include "dialogs/D_EditScheme.h"
#include "editor/SynEdit.h"
#include "highlighter/NamedSchemes.h"
#include "highlighter/SynIrc.h"
#include "highlighter/SynIrcScheme.h"
#include "support/EditSchemeRepaintSpy.h"
#include "support/ModalScript.h"
#include "support/SchemeDialogControls.h"
#include "widgets/ColorGrid.h"
#include "widgets/ColorSwatch.h"

namespace zolt {
namespace {

using test::kComments;
using test::kIdentifiers;
using test::kIrcCommands;
using test::kReservedWords;
using test::kStrings;

struct TColors {
  TColor Foreground;
  TColor Background;
  TFontStyles Style;
  friend bool operator==(const TColors&, const TColors&) = default;
};

TColors ColorsOf(const TSynHighlighterAttributes& attributes) {
  return {attributes.Foreground(), attributes.Background(), attributes.Style()};
}

// A dialog open on its own highlighter, worked through its controls.
class SchemeDialog {
 public:
  SchemeDialog() : Dialog(nullptr) {
    ApplyMainWindowSettings(Syn);
    Dialog.SetEditedHighlighter(&Syn);
    Dialog.show();
  }

  template <typename T>
  T* Control(const char* name) const {
    return test::Control<T>(Dialog, name);
  }
  QListWidget* Elements() const { return Control<QListWidget>("lstElements"); }
  TColorGrid* Grid() const { return Control<TColorGrid>("cgSynColors"); }
  TColorSwatch* Swatch() const { return Control<TColorSwatch>("swtColors"); }
  QCheckBox* Box(const char* name) const { return Control<QCheckBox>(name); }

  void SelectElement(int row) const { test::SelectElement(Dialog, row); }
  void ClickCell(int cell, Qt::MouseButton button) const { test::ClickCell(Dialog, cell, button); }
  void ClickBox(const char* name) const { QTest::mouseClick(Box(name), Qt::LeftButton); }
  // Opens the drop-down and clicks the scheme's row.
  void ChooseScheme(const QString& name) const {
    auto* box = Control<QComboBox>("schemeBox");
    const int row = box->findText(name);
    ASSERT_GE(row, 0) << name.toStdString();
    box->showPopup();
    QAbstractItemView* view = box->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(row, 0)).center());
  }
  std::vector<std::string> WordLines(const char* editor) const {
    return Control<TSynEdit>(editor)->Lines().Strings();
  }
  // Every attribute of the highlighter, the one the dialog does not offer included.
  std::vector<TColors> AllColors() const {
    std::vector<TColors> all;
    for (const TSynHighlighterAttributes* attributes : Syn.Attributes())
      all.push_back(ColorsOf(*attributes));
    return all;
  }

  TSynIrc Syn;
  TdlgEditScheme Dialog;
};

class EditSchemeTest : public testing::Test, protected SchemeDialog {};

// The palette is the application's: a test that changes it puts it back.
class PaletteScope {
 public:
  explicit PaletteScope(const QPalette& palette) : FSaved(QApplication::palette()) {
    QApplication::setPalette(palette);
  }
  ~PaletteScope() { QApplication::setPalette(FSaved); }
  PaletteScope(const PaletteScope&) = delete;
  PaletteScope& operator=(const PaletteScope&) = delete;

 private:
  QPalette FSaved;
};

TEST_F(EditSchemeTest, OpensAsDesigned) {
  EXPECT_EQ(Dialog.windowTitle(), "Highlighting Scheme");
  EXPECT_EQ(Dialog.size(), QSize(469, 378));
  EXPECT_EQ(Dialog.minimumSize(), Dialog.maximumSize());
  auto* pages = Control<QTabWidget>("PageControl1");
  ASSERT_EQ(pages->count(), 2);
  EXPECT_EQ(pages->tabText(0), "Colors");
  EXPECT_EQ(pages->tabText(1), "Words");

  struct Placed {
    const char* Name;
    QRect Geometry;
  };
  const Placed placed[] = {
      {"lstElements", {8, 24, 129, 137}},     {"cgSynColors", {144, 24, 152, 136}},
      {"GroupBox1", {306, 8, 151, 84}},       {"GroupBox2", {306, 96, 151, 63}},
      {"syneExample", {8, 168, 449, 113}},    {"BitBtn1", {304, 8, 75, 25}},
      {"BitBtn2", {384, 8, 75, 25}},          {"swtColors", {306, 100, 151, 28}},
      {"btnMoreColors", {306, 134, 151, 25}},
  };
  for (const Placed& control : placed) {
    SCOPED_TRACE(control.Name);
    EXPECT_EQ(Control<QWidget>(control.Name)->geometry(), control.Geometry);
  }
  EXPECT_EQ(Control<QWidget>("pnlTools")->height(), 39);
  EXPECT_EQ(Control<QWidget>("synReserved")->width(), 233);
  EXPECT_FALSE(Control<QGroupBox>("GroupBox2")->isVisible());
  EXPECT_EQ(Control<QPushButton>("BitBtn1")->text(), "OK");
  EXPECT_FALSE(Control<QPushButton>("BitBtn1")->icon().isNull());
  EXPECT_EQ(Control<QPushButton>("BitBtn2")->text(), "Cancel");
  EXPECT_EQ(Control<QPushButton>("btnMoreColors")->text(), u"More colours\u2026");

  QStringList captions;
  for (int i = 0; i < Elements()->count(); ++i)
    captions << Elements()->item(i)->text();
  EXPECT_EQ(captions,
            QStringList({"Comments", "Identifiers", "Reserved Words", "Numbers", "Whitespace",
                         "Strings", "Symbols", "$ Identifiers", "Variables", "IRC Commands"}));

  // The first element is selected, and the controls show it: comments have no colour of their
  // own, so no cell is marked, and they are italic.
  ASSERT_EQ(Elements()->selectedItems().size(), 1);
  EXPECT_EQ(Elements()->row(Elements()->selectedItems().front()), kComments);
  EXPECT_EQ(Dialog.SelectedAttributes(), Syn.CommentAttri());
  for (int cell = 0; cell < TColorGrid::kCellCount; ++cell)
    EXPECT_EQ(Grid()->CellMark(cell), "") << cell;
  EXPECT_TRUE(Box("chkItalic")->isChecked());
  for (const char* box : {"chkBold", "chkUnderline", "chkStrikeOut"})
    EXPECT_FALSE(Box(box)->isChecked()) << box;
  for (const char* box : {"chkFG", "chkBG"})
    EXPECT_TRUE(Box(box)->isChecked()) << box;
  EXPECT_EQ(Swatch()->Foreground(), clNone);
  EXPECT_TRUE(Control<QPushButton>("btnMoreColors")->isEnabled());

  // The named schemes, none shown as chosen.
  const auto* schemes = Control<QComboBox>("schemeBox");
  QStringList names;
  for (int i = 0; i < schemes->count(); ++i)
    names << schemes->itemText(i);
  EXPECT_EQ(names, QStringList({"Classic", "Light", "Dark"}));
  EXPECT_EQ(schemes->currentIndex(), -1);
  EXPECT_EQ(schemes->placeholderText(), u"Choose\u2026");
  // Clear of its caption, and above the element list.
  EXPECT_GT(schemes->x(), Control<QWidget>("lblScheme")->geometry().right());
  EXPECT_LE(schemes->mapTo(&Dialog, QPoint(0, schemes->height())).y(),
            Elements()->mapTo(&Dialog, QPoint(0, 0)).y());

  const auto* example = Control<TSynEdit>("syneExample");
  EXPECT_EQ(example->Highlighter(), &Syn);
  ASSERT_EQ(example->Lines().Count(), 12);
  EXPECT_EQ(example->Lines().Get(0), ";Clear this window:/clear");
  EXPECT_EQ(example->Lines().Get(6), "..Change Nick To( $+ %keepnick $+ ):/nick %keepnick");
  for (const char* name : {"synReserved", "synIrcCommands"}) {
    const auto* words = Control<TSynEdit>(name);
    EXPECT_EQ(words->Highlighter(), nullptr) << name;
    EXPECT_FALSE(words->GutterVisible()) << name;
  }
}

// Selecting an element marks the cells of its grid colours and changes none of its colours:
// system colours, colours off the grid and no colour at all stay what they are.
TEST(EditSchemeSelectionTest, SelectingAnElementChangesNoneOfItsColours) {
  QPalette palette = QApplication::palette();
  palette.setColor(QPalette::Active, QPalette::Text, QColor(0, 0, 128));
  palette.setColor(QPalette::Active, QPalette::Base, QColor(255, 255, 255));
  palette.setColor(QPalette::Active, QPalette::ButtonText, QColor(0, 0, 0));
  const PaletteScope scope(palette);

  using TAttributeOf = TSynHighlighterAttributes* (TSynIrc::*)() const;
  struct Row {
    const char* Name;
    int Previous;  // the element selected first; -1 for none
    int Element;
    TAttributeOf Attribute;
    TColor Foreground;
    TColor Background;
    int ForegroundCell;
    int BackgroundCell;
  };
  const Row rows[] = {
      {"grid colours", -1, kIrcCommands, &TSynIrc::IRCCommandsAttri, clYellow, clRed, 11, 9},
      {"grid colours after no colours", kIdentifiers, kIrcCommands, &TSynIrc::IRCCommandsAttri,
       clYellow, clRed, 11, 9},
      {"one grid colour for both", kIdentifiers, kReservedWords, &TSynIrc::KeyAttri, clGreen,
       clGreen, 2, 2},
      {"no colours after grid colours", kIrcCommands, kIdentifiers, &TSynIrc::IdentifierAttri,
       clNone, clNone, -1, -1},
      {"colours off the grid", -1, kStrings, &TSynIrc::StringAttri, 4227200, 8421440, -1, -1},
      {"colours off the grid after grid colours", kIrcCommands, kStrings, &TSynIrc::StringAttri,
       4227200, 8421440, -1, -1},
      {"system colours mark the cells they show", kIdentifiers, kComments, &TSynIrc::CommentAttri,
       clWindowText, clWindow, 4, 15},
      {"a system colour on the first cell", kIdentifiers, kComments, &TSynIrc::CommentAttri,
       clBtnText, clBtnText, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    const SchemeDialog dialog;
    TSynHighlighterAttributes* attributes = (dialog.Syn.*row.Attribute)();
    attributes->SetForeground(row.Foreground);
    attributes->SetBackground(row.Background);
    const TFontStyles style = attributes->Style();
    if (row.Previous >= 0) dialog.SelectElement(row.Previous);
    const std::vector<TColors> before = dialog.AllColors();

    dialog.SelectElement(row.Element);
    EXPECT_EQ(dialog.Dialog.SelectedAttributes(), attributes);
    EXPECT_EQ(dialog.AllColors(), before);
    EXPECT_EQ(dialog.Grid()->ForegroundIndex(), row.ForegroundCell);
    EXPECT_EQ(dialog.Grid()->BackgroundIndex(), row.BackgroundCell);
    EXPECT_EQ(dialog.Swatch()->Foreground(), row.Foreground);
    EXPECT_EQ(dialog.Swatch()->Background(), row.Background);
    EXPECT_EQ(dialog.Box("chkBold")->isChecked(), (style & fsBold) != 0);
    EXPECT_EQ(dialog.Box("chkItalic")->isChecked(), (style & fsItalic) != 0);
    EXPECT_EQ(dialog.Box("chkUnderline")->isChecked(), (style & fsUnderline) != 0);
    EXPECT_EQ(dialog.Box("chkStrikeOut")->isChecked(), (style & fsStrikeOut) != 0);
  }
}

TEST_F(EditSchemeTest, StringsKeepTheirColoursOffTheGridAndTheSwatchShowsThem) {
  SelectElement(kStrings);
  EXPECT_EQ(ColorsOf(*Syn.StringAttri()), (TColors{4227200, 8421440, fsItalic}));
  for (int cell = 0; cell < TColorGrid::kCellCount; ++cell)
    EXPECT_EQ(Grid()->CellMark(cell), "") << cell;
  const QImage swatch = Swatch()->grab().toImage();
  EXPECT_EQ(swatch.pixelColor(3, 3), QColor(64, 128, 128)) << "the background, inside the frame";
  EXPECT_TRUE(Swatch()->toolTip().contains("4227200 (red 128, green 128, blue 64)"));
}

TEST_F(EditSchemeTest, GridAndStyleBoxesEditTheSelectedElement) {
  test::RepaintSpy example(Control<TSynEdit>("syneExample"));
  SelectElement(kReservedWords);
  example.Reset();
  ClickCell(9, Qt::LeftButton);
  EXPECT_EQ(Syn.KeyAttri()->Foreground(), clRed);
  EXPECT_GE(example.Count(), 1);
  ClickCell(14, Qt::RightButton);
  EXPECT_EQ(Syn.KeyAttri()->Background(), clAqua);
  EXPECT_GE(example.Count(), 1);

  // A drag picks every cell it crosses; the element ends with the last one.
  QTest::mousePress(Grid(), Qt::LeftButton, {}, Grid()->CellRect(0).center());
  QTest::mouseMove(Grid(), Grid()->CellRect(1).center());
  EXPECT_EQ(Syn.KeyAttri()->Foreground(), clMaroon);
  QTest::mouseMove(Grid(), Grid()->CellRect(5).center());
  QTest::mouseRelease(Grid(), Qt::LeftButton, {}, Grid()->CellRect(5).center());
  EXPECT_EQ(Syn.KeyAttri()->Foreground(), clPurple);
  EXPECT_EQ(Grid()->CellMark(5), "FG");
  EXPECT_EQ(Grid()->CellMark(14), "BG");

  ClickBox("chkBold");  // reserved words start bold
  ClickBox("chkUnderline");
  ClickBox("chkStrikeOut");
  EXPECT_EQ(Syn.KeyAttri()->Style(), fsUnderline | fsStrikeOut);
  EXPECT_GE(example.Count(), 1);
  ClickBox("chkStrikeOut");
  ClickBox("chkItalic");
  EXPECT_EQ(Syn.KeyAttri()->Style(), fsItalic | fsUnderline);

  // Moving to another element leaves this one as it was made.
  SelectElement(kIdentifiers);
  EXPECT_EQ(ColorsOf(*Syn.KeyAttri()), (TColors{clPurple, clAqua, fsItalic | fsUnderline}));
  EXPECT_FALSE(Box("chkItalic")->isChecked());
}

// Before a highlighter is handed over no element is selected: a click changes its control
// alone.
TEST(EditSchemeWithoutHighlighterTest, OnlyTheClickedControlChanges) {
  TdlgEditScheme dialog(nullptr);
  dialog.show();
  EXPECT_EQ(dialog.SelectedAttributes(), nullptr);
  const auto* grid = test::Control<TColorGrid>(dialog, "cgSynColors");
  test::ClickCell(dialog, 6, Qt::RightButton);
  EXPECT_EQ(grid->CellMark(6), "BG");
  test::ClickCell(dialog, 3, Qt::LeftButton);
  EXPECT_EQ(grid->CellMark(3), "FG");
  auto* bold = test::Control<QCheckBox>(dialog, "chkBold");
  QTest::mouseClick(bold, Qt::LeftButton);
  EXPECT_TRUE(bold->isChecked());
}

// A tick set from code runs the box's handler as a click does, but only when it changes.
TEST_F(EditSchemeTest, ATickSetFromCodeRunsItsHandlerOnlyWhenItChanges) {
  SelectElement(kComments);  // italic: only chkItalic ticked
  Syn.CommentAttri()->SetStyle(fsItalic | fsBold);
  Box("chkBold")->setChecked(false);
  EXPECT_EQ(Syn.CommentAttri()->Style(), fsItalic | fsBold);
  Box("chkItalic")->setChecked(false);
  EXPECT_EQ(Syn.CommentAttri()->Style(), fsBold);
  Box("chkUnderline")->setChecked(true);
  EXPECT_EQ(Syn.CommentAttri()->Style(), fsBold | fsUnderline);
}

TEST_F(EditSchemeTest, OkAcceptsAndEscapeRejects) {
  QTest::mouseClick(Control<QPushButton>("BitBtn1"), Qt::LeftButton);
  EXPECT_EQ(Dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(Dialog.isVisible());

  Dialog.show();
  QTest::keyClick(Control<TSynEdit>("syneExample"), Qt::Key_Escape);
  EXPECT_EQ(Dialog.result(), QDialog::Rejected);
  EXPECT_FALSE(Dialog.isVisible());
}

// Every way out but OK puts back each colour and style as they were when the dialog opened.
TEST(EditSchemeCancelTest, CancelEscapeAndTheCloseBoxPutEverythingBack) {
  struct Row {
    const char* Name;
    std::function<void(TdlgEditScheme&)> Leave;
  };
  const Row rows[] = {
      {"Cancel",
       [](TdlgEditScheme& dialog) {
         QTest::mouseClick(test::Control<QPushButton>(dialog, "BitBtn2"), Qt::LeftButton);
       }},
      {"Esc", [](TdlgEditScheme& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
      {"close box", [](TdlgEditScheme& dialog) { dialog.close(); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    SchemeDialog dialog;
    const std::vector<TColors> opened = dialog.AllColors();
    dialog.SelectElement(kIrcCommands);
    dialog.ClickCell(12, Qt::LeftButton);
    dialog.ClickCell(3, Qt::RightButton);
    dialog.ClickBox("chkStrikeOut");
    dialog.ClickBox("chkBold");
    dialog.SelectElement(kComments);
    dialog.ClickCell(9, Qt::LeftButton);
    ASSERT_NE(dialog.AllColors(), opened);

    row.Leave(dialog.Dialog);
    EXPECT_EQ(dialog.Dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.AllColors(), opened);
  }
}

// A scheme chosen from the drop-down takes the highlighter over at once: the example repaints,
// the word editors show its lists and the selected element's controls its new look. Choosing it
// again undoes the changes made since; Cancel puts back every colour, style and word.
TEST(EditSchemeNamedTest, AChosenSchemeShowsAtOnceAndCancelPutsEverythingBack) {
  const std::vector<std::string> helpWords = {"/join", "join", "if", "$chan"};
  struct Row {
    const char* Scheme;
    std::vector<std::string> Reserved;
    std::vector<std::string> Commands;
  };
  const Row rows[] = {
      {"Light", {"if"}, {"/join", "join"}},
      {"Dark", {"if"}, {"/join", "join"}},
      {"Classic", {"FINGER", "PING"}, {"/CTCP", "/MSG"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Scheme);
    SchemeDialog dialog;
    dialog.Dialog.SetHelpWords(helpWords);
    const std::string opened = DescribeScheme(dialog.Syn);
    TSynIrc expected;
    ApplyMainWindowSettings(expected);
    ApplyNamedScheme(expected, row.Scheme, helpWords);

    dialog.SelectElement(kStrings);
    dialog.ClickCell(9, Qt::LeftButton);  // a change of the user's own first
    test::RepaintSpy example(dialog.Control<TSynEdit>("syneExample"));
    for (int time = 1; time <= 2; ++time) {
      SCOPED_TRACE(time);
      example.Reset();
      dialog.ChooseScheme(QString::fromLatin1(row.Scheme));
      EXPECT_EQ(DescribeScheme(dialog.Syn), DescribeScheme(expected));
      EXPECT_GE(example.Count(), 1);
      EXPECT_EQ(dialog.WordLines("synReserved"), row.Reserved);
      EXPECT_EQ(dialog.WordLines("synIrcCommands"), row.Commands);
      EXPECT_EQ(dialog.Dialog.SelectedAttributes(), dialog.Syn.StringAttri());
      EXPECT_EQ(dialog.Swatch()->Foreground(), expected.StringAttri()->Foreground());
      EXPECT_EQ(dialog.Swatch()->Background(), expected.StringAttri()->Background());
      EXPECT_EQ(dialog.Box("chkItalic")->isChecked(),
                (expected.StringAttri()->Style() & fsItalic) != 0);
      dialog.ClickBox("chkUnderline");  // undone by the next choice
    }

    QTest::mouseClick(dialog.Control<QPushButton>("BitBtn2"), Qt::LeftButton);
    EXPECT_EQ(dialog.Dialog.result(), QDialog::Rejected);
    EXPECT_EQ(DescribeScheme(dialog.Syn), opened);
  }
}

TEST_F(EditSchemeTest, OkKeepsAChosenScheme) {
  Dialog.SetHelpWords({"/join", "if"});
  ChooseScheme("Dark");
  QTest::mouseClick(Control<QPushButton>("BitBtn1"), Qt::LeftButton);
  EXPECT_EQ(Dialog.result(), QDialog::Accepted);
  TSynIrc dark;
  ApplyMainWindowSettings(dark);
  ApplyNamedScheme(dark, "Dark", std::vector<std::string>{"/join", "if"});
  EXPECT_EQ(DescribeScheme(Syn), DescribeScheme(dark));
  EXPECT_EQ(Dialog.ReservedWords(), std::vector<std::string>{"if"});
  EXPECT_EQ(Dialog.IrcCommands(), std::vector<std::string>{"/join"});
}

TEST_F(EditSchemeTest, OkKeepsTheChanges) {
  SelectElement(kIrcCommands);
  ClickBox("chkStrikeOut");
  QTest::mouseClick(Control<QPushButton>("BitBtn1"), Qt::LeftButton);
  EXPECT_EQ(Dialog.result(), QDialog::Accepted);
  EXPECT_EQ(Syn.IRCCommandsAttri()->Style(), 0);
}

// No button is the default one: Enter where it means nothing leaves the dialog open.
TEST_F(EditSchemeTest, EnterInTheListABoxOrTheTabsDoesNotCloseTheDialog) {
  SelectElement(kReservedWords);
  QWidget* const targets[] = {Elements(), Box("chkBold"),
                              Control<QTabWidget>("PageControl1")->tabBar()};
  for (QWidget* target : targets) {
    SCOPED_TRACE(target->metaObject()->className());
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);
    QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(Dialog.isVisible());
    EXPECT_NE(Dialog.result(), QDialog::Accepted);
  }
  for (const char* name : {"BitBtn1", "BitBtn2", "btnMoreColors"})
    EXPECT_FALSE(Control<QPushButton>(name)->isDefault()) << name;
}

TEST_F(EditSchemeTest, ACtrlClickLeavesTheElementSelected) {
  SelectElement(kReservedWords);
  QTest::mouseClick(Elements()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                    Elements()->visualItemRect(Elements()->item(kReservedWords)).center());
  EXPECT_EQ(Dialog.SelectedAttributes(), Syn.KeyAttri());
  ClickCell(9, Qt::LeftButton);
  EXPECT_EQ(Syn.KeyAttri()->Foreground(), clRed);
}

// "More colours…" gives the selected element any colour, off the grid or not, or none again.
TEST_F(EditSchemeTest, MoreColoursSetsAnyColourOrTheDefault) {
  test::ModalScript modals;
  const auto choose = [this](const char* text) {
    for (QAction* action : Control<QPushButton>("btnMoreColors")->menu()->actions()) {
      if (action->text() == QString::fromUtf8(text)) return action->trigger();
    }
    ADD_FAILURE() << "no choice " << text;
  };
  const auto pick = [](QColor color) -> test::ModalScript::Action {
    return [color](QDialog& dialog) {
      auto& picker = dynamic_cast<QColorDialog&>(dialog);
      picker.setCurrentColor(color);
      picker.accept();
    };
  };
  SelectElement(kReservedWords);
  test::RepaintSpy example(Control<TSynEdit>("syneExample"));
  example.Reset();

  modals.Expect({pick(QColor(18, 52, 86))});
  choose("Foreground colour\u2026");
  EXPECT_EQ(Syn.KeyAttri()->Foreground(), RGBColor(18, 52, 86));
  EXPECT_EQ(Grid()->ForegroundIndex(), TColorGrid::kNoCell);
  EXPECT_EQ(Swatch()->Foreground(), RGBColor(18, 52, 86));
  EXPECT_GE(example.Count(), 1);

  modals.Expect({pick(QColor(255, 255, 0))});  // a grid colour gets its mark
  choose("Background colour\u2026");
  EXPECT_EQ(Syn.KeyAttri()->Background(), clYellow);
  EXPECT_EQ(Grid()->CellMark(11), "BG");

  modals.Expect({[](QDialog& dialog) { dialog.reject(); }});
  choose("Foreground colour\u2026");
  EXPECT_EQ(Syn.KeyAttri()->Foreground(), RGBColor(18, 52, 86));

  choose("Default foreground");
  choose("Default background");
  EXPECT_EQ(ColorsOf(*Syn.KeyAttri()), (TColors{clNone, clNone, fsBold}));
  EXPECT_EQ(Grid()->CellMark(11), "");
  EXPECT_EQ(Swatch()->Background(), clNone);
  EXPECT_EQ(modals.Opened(), 3);
}

}  // namespace
}  // namespace zolt
