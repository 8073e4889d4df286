// The context menus of the main window's editor and of the search results window: their
// entries and keys, that each entry does what its key does, and when each is enabled.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <QTextBrowser>
#include <functional>
#include <memory>

#include "app/F_Main.h"
#include "app/ScriptTree.h"
#include "editor/SynEdit.h"
#include "grep/D_GrepResults.h"
#include "support/ContextMenus.h"
#include "support/MainWindowFixture.h"
#include "support/ModalScript.h"
#include "widgets/HelpViewer.h"

namespace zolt {
namespace {

using test::EnabledCaptions;
using test::MenuEntry;
using test::MenuTexts;
using test::ModalScript;
using testing::ElementsAre;

// Triggers the entry of editor's context menu as the menu would.
void ChooseEntry(TSynEdit& editor, const QString& caption) {
  const std::unique_ptr<QMenu> menu = editor.CreateContextMenu();
  if (QAction* entry = MenuEntry(*menu, caption)) entry->trigger();
}

// A client with an alias defined in one script and called in another, and help on it.
class MainWindowContextMenuTest : public test::MainWindowFixture {
 public:
  MainWindowContextMenuTest() {
    ::mkdir(FDir.Path("program").c_str(), 0755);
    FDir.Write("program/SYNHELP.HLP",
               "@topic $sum sum\nThe sum alias\nAdds.\n@topic echo\nThe echo command\nShows.\n");
    FDir.Write("aliases.ini", "[aliases]\nn0=/sum {\nn1=  return $calc($1 + $2)\nn2=}\n");
    FDir.Write("calls.txt", "/twice echo $sum(1,2) $sum(3,4)\n/plain echo hello\n");
    OpenMainIni("[afiles]\nn0=aliases.ini\nn1=calls.txt\n");
    FWindow->resize(800, 600);
    FWindow->show();
    QGuiApplication::clipboard()->clear();
  }

  TSynEdit& Buff() const { return *FWindow->Buff(); }
  // calls.txt in the editor with the caret at pos: {15, 1} is on the call of sum.
  void EditCalls(TBufferCoord pos) {
    Select(Node("Alias", "calls.txt"));
    Buff().SetCaretXY(pos);
    Buff().setFocus();
  }

 protected:
  void WaitForTheIndex() {
    ASSERT_TRUE(QTest::qWaitFor([this] { return FWindow->DefinitionIndex() != nullptr; }, 60000))
        << "the definition index was not built";
  }
  // The topic title of the help viewer on screen; empty when none is.
  QString HelpShown() const {
    const auto* viewer = FWindow->findChild<HelpViewer*>();
    if (viewer == nullptr || !viewer->isVisible()) return {};
    return viewer->findChild<QTextBrowser*>("txtTopic")->toPlainText().section(u'\n', 0, 0);
  }
  void CloseHelp() {
    if (auto* viewer = FWindow->findChild<HelpViewer*>()) viewer->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  QPoint CellPoint(const TSynEdit& editor, TBufferCoord pos) const {
    return editor.RowColumnToPixels(pos) - editor.viewport()->pos() +
           QPoint(1, editor.LineHeight() / 2);
  }
};

// ---- the editor's menu ------------------------------------------------------------------------

TEST_F(MainWindowContextMenuTest, TheEditorsEntriesAndTheWindowsShowTheKeysThatRunThem) {
  EditCalls({8, 1});  // on "echo"
  EXPECT_THAT(
      MenuTexts(*Buff().CreateContextMenu()),
      ElementsAre("&Undo\tCtrl+Z", "&Redo\tCtrl+Shift+Z", "-", "Cu&t\tCtrl+X", "&Copy\tCtrl+C",
                  "&Paste\tCtrl+V", "&Delete\tDel", "-", "Select &All\tCtrl+A", "-",
                  "&Go to Definition\tF12", "Find &Uses\tShift+F12", "&Help on the Word\tF1", "-",
                  "&Find...\tCtrl+F", "R&eplace...\tCtrl+H"));
}

struct TEnablingCase {
  const char* Name;
  std::function<void(MainWindowContextMenuTest&)> Prepare;
  std::vector<QString> Enabled;
};

class MainWindowContextMenuEnabling : public MainWindowContextMenuTest,
                                      public testing::WithParamInterface<TEnablingCase> {};

TEST_P(MainWindowContextMenuEnabling, EntriesAreEnabledOnlyWhenTheyCanAct) {
  QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
  GetParam().Prepare(*this);
  const QStringList expected(GetParam().Enabled.begin(), GetParam().Enabled.end());
  EXPECT_EQ(EnabledCaptions(*Buff().CreateContextMenu()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    States, MainWindowContextMenuEnabling,
    testing::Values(
        // The empty read-only editor: only help, which opens on its contents.
        TEnablingCase{"NoScript", [](MainWindowContextMenuTest&) {}, {"&Help on the Word"}},
        TEnablingCase{"OnAWordThatCallsNothing",
                      [](MainWindowContextMenuTest& t) {
                        t.EditCalls({8, 1});
                      },
                      {"&Paste", "Select &All", "&Help on the Word", "&Find...", "R&eplace..."}},
        TEnablingCase{"OnAnAliasCall",
                      [](MainWindowContextMenuTest& t) {
                        t.EditCalls({15, 1});
                      },
                      {"&Paste", "Select &All", "&Go to Definition", "Find &Uses",
                       "&Help on the Word", "&Find...", "R&eplace..."}}),
    [](const testing::TestParamInfo<TEnablingCase>& info) { return info.param.Name; });

// What the window shows after an operation: the script and caret, the status bar, the dialog
// that opened, the help topic on screen, the errors shown.
struct TWindowState {
  std::string Script;
  TBufferCoord Caret;
  QString Status;
  std::string Dialog;
  QString Help;
  std::vector<QString> Errors;
  bool operator==(const TWindowState&) const = default;
};

void PrintTo(const TWindowState& state, std::ostream* out) {
  *out << "{" << state.Script << " caret " << state.Caret.Char << "," << state.Caret.Line
       << " status \"" << state.Status.toStdString() << "\" dialog " << state.Dialog << " help \""
       << state.Help.toStdString() << "\" " << state.Errors.size() << " errors}";
}

struct TWindowEntryCase {
  const char* Name;
  const char* Caption;
  Qt::Key Key;
  Qt::KeyboardModifiers Modifiers;
  TBufferCoord Caret;  // in calls.txt
};

class MainWindowContextMenuEntries : public MainWindowContextMenuTest,
                                     public testing::WithParamInterface<TWindowEntryCase> {
 protected:
  // Runs act from the same start and tells what it left on screen.
  TWindowState After(const std::function<void()>& act) {
    CloseHelp();
    EditCalls(GetParam().Caret);
    FPrompts->Errors.clear();
    ModalScript dialogs;
    std::string dialog;
    dialogs.Expect({[&dialog](QDialog& opened) {
      dialog = opened.metaObject()->className();
      opened.reject();
    }});
    act();
    return {Current()->text(0).toStdString(),
            Buff().CaretXY(),
            FWindow->StatusText(),
            dialog,
            HelpShown(),
            FPrompts->Errors};
  }
};

TEST_P(MainWindowContextMenuEntries, DoesWhatItsKeyDoes) {
  const TWindowEntryCase& c = GetParam();
  WaitForTheIndex();
  const TWindowState untouched = After([] {});
  const TWindowState byKey = After([&] { QTest::keyClick(&Buff(), c.Key, c.Modifiers); });
  ASSERT_NE(byKey, untouched) << "the key does nothing here";
  EXPECT_EQ(After([&] { ChooseEntry(Buff(), QString::fromLatin1(c.Caption)); }), byKey);
}

INSTANTIATE_TEST_SUITE_P(
    Window, MainWindowContextMenuEntries,
    testing::Values(
        TWindowEntryCase{
            "GoToDefinition", "&Go to Definition", Qt::Key_F12, Qt::NoModifier, {15, 1}},
        TWindowEntryCase{"Help", "&Help on the Word", Qt::Key_F1, Qt::NoModifier, {15, 1}},
        TWindowEntryCase{"Find", "&Find...", Qt::Key_F, Qt::ControlModifier, {8, 1}},
        TWindowEntryCase{"Replace", "R&eplace...", Qt::Key_H, Qt::ControlModifier, {8, 1}}),
    [](const testing::TestParamInfo<TWindowEntryCase>& info) { return info.param.Name; });

// As the user does it: a right-click on the call, then the entry's letter in the menu.
TEST_F(MainWindowContextMenuTest, RightClickOnACallAndGOpenTheDefinition) {
  WaitForTheIndex();
  EditCalls({1, 2});
  const bool opened = test::WithMenuOpenedBy(
      [&] {
        test::RightClick(Buff().viewport(), CellPoint(Buff(), {16, 1}));
      },
      [](QMenu& menu) { QTest::keyClick(&menu, Qt::Key_G); });
  EXPECT_TRUE(opened);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(Current()->text(0), "aliases.ini");
  EXPECT_EQ(Buff().CaretXY(), (TBufferCoord{1, 1}));
}

// ---- the search results' menu ---------------------------------------------------------------

class MainWindowResultsMenuTest : public MainWindowContextMenuTest {
 protected:
  MainWindowResultsMenuTest() { SearchFor(QStringLiteral("sum")); }
  // The selected result lines (1-based, first and last), or {0, 0} when none is selected.
  std::pair<int, int> SelectedResults() const {
    if (!Results()->SelAvail()) return {0, 0};
    return {Results()->BlockBegin().Line, Results()->BlockEnd().Line};
  }
};

TEST_F(MainWindowResultsMenuTest, OpensAndCopiesWithTheKeysShown) {
  ASSERT_EQ(ResultCount(), 2);
  EXPECT_THAT(MenuTexts(*Results()->CreateContextMenu()),
              ElementsAre("&Open\tEnter", "&Copy\tCtrl+C"));
}

TEST_F(MainWindowResultsMenuTest, OpenDoesWhatEnterDoes) {
  for (const int line : {2, 1}) {
    SCOPED_TRACE(line);
    const auto openWith = [&](const std::function<void()>& act) {
      Select(Node("Alias", line == 1 ? "calls.txt" : "aliases.ini"));  // elsewhere first
      Results()->SetCaretXY({3, line});
      act();
      return std::make_tuple(Current()->text(0).toStdString(), Buff().CaretXY(), SelectedResults());
    };
    const auto byKey = openWith([&] { QTest::keyClick(Results(), Qt::Key_Return); });
    EXPECT_EQ(std::get<0>(byKey), line == 1 ? "aliases.ini" : "calls.txt");
    EXPECT_EQ(openWith([&] { ChooseEntry(*Results(), QStringLiteral("&Open")); }), byKey);
  }
}

TEST_F(MainWindowResultsMenuTest, CopyTakesTheSelectedResultsAsCtrlCDoes) {
  Results()->SetCaretXY({1, 1});
  Results()->SetBlockEnd({1, 2});
  QTest::keyClick(Results(), Qt::Key_C, Qt::ControlModifier);
  const QString byKey = QGuiApplication::clipboard()->text();
  EXPECT_TRUE(byKey.startsWith(QStringLiteral("/sum {\n/twice echo $sum(1,2)")))
      << byKey.toStdString();
  QGuiApplication::clipboard()->clear();
  ChooseEntry(*Results(), QStringLiteral("&Copy"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), byKey);
  EXPECT_EQ(SelectedResults(), std::make_pair(1, 2)) << "the menu kept the selection";
}

// A right-click on a result outside the selection selects it, as in a list, so that Copy and
// Open take the result under the mouse.
TEST_F(MainWindowResultsMenuTest, ARightClickSelectsTheResultUnderTheMouse) {
  Results()->SetCaretXY({1, 1});
  QStringList enabled;
  test::WithMenuOpenedBy(
      [&] {
        test::RightClick(Results()->viewport(), CellPoint(*Results(), {4, 2}));
      },
      [&enabled](QMenu& menu) {
        enabled = EnabledCaptions(menu);
        menu.close();
      });
  EXPECT_EQ(enabled, (QStringList{"&Open", "&Copy"}));
  EXPECT_EQ(SelectedResults(), std::make_pair(2, 2));
  ChooseEntry(*Results(), QStringLiteral("&Copy"));
  EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("/twice echo")));
}

TEST_F(MainWindowResultsMenuTest, WithoutResultsNeitherEntryIsEnabled) {
  SearchFor(QStringLiteral("nowhere"));
  ASSERT_EQ(ResultCount(), 0);
  EXPECT_TRUE(EnabledCaptions(*Results()->CreateContextMenu()).isEmpty());
}

}  // namespace
}  // namespace zolt
