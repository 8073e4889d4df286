// The editor control's context menu, offscreen: each standard entry does what its key does and
// is enabled only when it can act; the owner's hook fills the menu; a right-click, the Menu key
// and Shift+F10 open it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <functional>
#include <memory>

#include "editor/SynEdit.h"
#include "support/ContextMenus.h"

namespace zolt {
namespace {

using Lines = std::vector<std::string>;
using test::EnabledCaptions;
using test::MenuEntry;
using test::MenuOpenedBy;
using test::MenuTexts;
using testing::ElementsAre;

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// An editor's text, caret, selection and what the clipboard holds: what a key can change.
struct TEditorState {
  Lines Text;
  TBufferCoord Caret;
  TBufferCoord BlockBegin;
  TBufferCoord BlockEnd;
  bool Modified;
  QString Clipboard;
  bool operator==(const TEditorState&) const = default;
};

void PrintTo(const TEditorState& state, std::ostream* out) {
  *out << "{";
  for (const std::string& line : state.Text)
    *out << "\"" << line << "\" ";
  *out << "caret " << state.Caret.Char << "," << state.Caret.Line << " selection "
       << state.BlockBegin.Char << "," << state.BlockBegin.Line << "-" << state.BlockEnd.Char << ","
       << state.BlockEnd.Line << (state.Modified ? " modified" : "") << " clipboard \""
       << state.Clipboard.toStdString() << "\"}";
}

TEditorState StateOf(const TSynEdit& editor) {
  return {editor.Lines().Strings(), editor.CaretXY(),  editor.BlockBegin(),
          editor.BlockEnd(),        editor.Modified(), QGuiApplication::clipboard()->text()};
}

class SynEditMenuTest : public testing::Test {
 protected:
  SynEditMenuTest() {
    Editor.resize(400, 300);
    Editor.show();
    Editor.setFocus();
    QGuiApplication::clipboard()->clear();
  }

  void Load(TSynEdit& editor, const Lines& lines, TBufferCoord caret = {1, 1}) {
    editor.Lines().Assign(lines);
    editor.SetCaretXY(caret);
  }
  // A point in the viewport inside the character cell of pos.
  QPoint CellPoint(TBufferCoord pos) const {
    const QPoint topLeft = Editor.RowColumnToPixels(pos) - Editor.viewport()->pos();
    return topLeft + QPoint(1, Editor.LineHeight() / 2);
  }
  TSynEdit Editor;
};

// ---- what the standard entries do and show --------------------------------------------------

TEST_F(SynEditMenuTest, TheStandardEntriesShowTheirKeysInOrder) {
  EXPECT_THAT(
      MenuTexts(*Editor.CreateContextMenu()),
      ElementsAre("&Undo\tCtrl+Z", "&Redo\tCtrl+Shift+Z", "-", "Cu&t\tCtrl+X", "&Copy\tCtrl+C",
                  "&Paste\tCtrl+V", "&Delete\tDel", "-", "Select &All\tCtrl+A"));
}

struct TEntryCase {
  const char* Name;
  const char* Caption;
  int Key;
  Qt::KeyboardModifiers Modifiers;
  Lines Text;
  TBufferCoord Caret;
  TBufferCoord SelectionEnd;               // Line 0: nothing selected
  std::function<void(TSynEdit&)> Prepare;  // before the entry, in both editors
};

class SynEditMenuEntries : public SynEditMenuTest, public testing::WithParamInterface<TEntryCase> {
 protected:
  void Prepare(TSynEdit& editor) {
    const TEntryCase& c = GetParam();
    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    Load(editor, c.Text, c.Caret);
    if (c.SelectionEnd.Line != 0) editor.SetBlockEnd(c.SelectionEnd);
    if (c.Prepare) c.Prepare(editor);
  }
};

// The same start, once with the key and once with the entry, ends the same; and the entry
// acted at all (a menu entry that did nothing would match a key that did nothing).
TEST_P(SynEditMenuEntries, DoesWhatItsKeyDoes) {
  const TEntryCase& c = GetParam();
  TSynEdit byKey;
  byKey.resize(Editor.size());
  Prepare(byKey);
  const TEditorState before = StateOf(byKey);
  QTest::keyClick(&byKey, static_cast<Qt::Key>(c.Key), c.Modifiers);
  const TEditorState afterKey = StateOf(byKey);
  ASSERT_NE(afterKey, before) << "the key does nothing here";

  Prepare(Editor);
  const std::unique_ptr<QMenu> menu = Editor.CreateContextMenu();
  QAction* entry = MenuEntry(*menu, QString::fromLatin1(c.Caption));
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->isEnabled());
  entry->trigger();
  EXPECT_EQ(StateOf(Editor), afterKey);
}

void TypeX(TSynEdit& editor) {
  QTest::keyClicks(&editor, "x");
}

INSTANTIATE_TEST_SUITE_P(
    Standard, SynEditMenuEntries,
    testing::Values(
        TEntryCase{"Undo", "&Undo", Qt::Key_Z, kCtrl, {"ab"}, {2, 1}, {0, 0}, TypeX},
        TEntryCase{"Redo",
                   "&Redo",
                   Qt::Key_Z,
                   kCtrlShift,
                   {"ab"},
                   {2, 1},
                   {0, 0},
                   [](TSynEdit& e) {
                     TypeX(e);
                     e.Undo();
                   }},
        TEntryCase{"Cut", "Cu&t", Qt::Key_X, kCtrl, {"abc", "def"}, {2, 1}, {2, 2}, {}},
        TEntryCase{"Copy", "&Copy", Qt::Key_C, kCtrl, {"abc", "def"}, {2, 1}, {3, 2}, {}},
        TEntryCase{"Paste", "&Paste", Qt::Key_V, kCtrl, {"abc"}, {2, 1}, {0, 0}, {}},
        TEntryCase{
            "PasteOverTheSelection", "&Paste", Qt::Key_V, kCtrl, {"abc"}, {1, 1}, {3, 1}, {}},
        TEntryCase{"Delete", "&Delete", Qt::Key_Delete, kNone, {"abc", "def"}, {3, 1}, {2, 2}, {}},
        TEntryCase{
            "SelectAll", "Select &All", Qt::Key_A, kCtrl, {"abc", "de"}, {2, 1}, {0, 0}, {}}),
    [](const testing::TestParamInfo<TEntryCase>& info) { return info.param.Name; });

// ---- when the standard entries are enabled --------------------------------------------------

struct TEnablingCase {
  const char* Name;
  std::function<void(TSynEdit&)> Prepare;  // on an editor holding "abc", caret at its start
  std::vector<QString> Enabled;
};

class SynEditMenuEnabling : public SynEditMenuTest,
                            public testing::WithParamInterface<TEnablingCase> {};

TEST_P(SynEditMenuEnabling, EntriesAreEnabledOnlyWhenTheyCanAct) {
  Load(Editor, {"abc"});
  GetParam().Prepare(Editor);
  const QStringList expected(GetParam().Enabled.begin(), GetParam().Enabled.end());
  EXPECT_EQ(EnabledCaptions(*Editor.CreateContextMenu()), expected);
}

void Select(TSynEdit& editor) {
  editor.SetBlockEnd({3, 1});
}

INSTANTIATE_TEST_SUITE_P(
    States, SynEditMenuEnabling,
    testing::Values(TEnablingCase{"EmptyAndReadOnly",
                                  [](TSynEdit& e) {
                                    e.Lines().Clear();
                                    e.SetReadOnly(true);
                                    QGuiApplication::clipboard()->setText("clip");
                                  },
                                  {}},
                    TEnablingCase{"TextAlone", [](TSynEdit&) {}, {"Select &All"}},
                    TEnablingCase{
                        "ASelection", Select, {"Cu&t", "&Copy", "&Delete", "Select &All"}},
                    TEnablingCase{"TextOnTheClipboard",
                                  [](TSynEdit&) { QGuiApplication::clipboard()->setText("clip"); },
                                  {"&Paste", "Select &All"}},
                    TEnablingCase{"AnEdit", TypeX, {"&Undo", "Select &All"}},
                    TEnablingCase{"AnUndoneEdit",
                                  [](TSynEdit& e) {
                                    TypeX(e);
                                    e.Undo();
                                  },
                                  {"&Redo", "Select &All"}},
                    TEnablingCase{"ReadOnlyWithEverythingToActOn",
                                  [](TSynEdit& e) {
                                    TypeX(e);
                                    Select(e);
                                    QGuiApplication::clipboard()->setText("clip");
                                    e.SetReadOnly(true);
                                  },
                                  {"&Copy", "Select &All"}}),
    [](const testing::TestParamInfo<TEnablingCase>& info) { return info.param.Name; });

// ---- the owner's entries --------------------------------------------------------------------

TEST_F(SynEditMenuTest, TheOwnersHookFillsTheMenuAndItsKeyEntriesRunThroughItsKeyHandler) {
  Load(Editor, {"abc"}, {2, 1});
  std::vector<int> seen;
  Editor.OnKeyDown = [&](int& key, Qt::KeyboardModifiers) {
    seen.push_back(key);
    if (key == Qt::Key_F12) key = 0;
  };
  Editor.OnContextMenu = [this](QMenu& menu) {
    Editor.AddEditAction(menu, TSynEditorCommand::ecCopy);
    Editor.AddKeyAction(menu, QStringLiteral("Own"), QKeyCombination(Qt::Key_F12));
    Editor.AddKeyAction(menu, QStringLiteral("Line break"), QKeyCombination(Qt::Key_Enter));
  };
  const std::unique_ptr<QMenu> menu = Editor.CreateContextMenu();
  EXPECT_THAT(MenuTexts(*menu), ElementsAre("&Copy\tCtrl+C", "Own\tF12", "Line break\tEnter"));
  MenuEntry(*menu, "Own")->trigger();
  EXPECT_THAT(seen, ElementsAre(Qt::Key_F12));
  EXPECT_EQ(Editor.Lines().Strings(), (Lines{"abc"})) << "consumed by the owner";
  // The table knows either Enter key as Return, and so does the owner's handler.
  MenuEntry(*menu, "Line break")->trigger();
  EXPECT_THAT(seen, ElementsAre(Qt::Key_F12, Qt::Key_Return));
  EXPECT_EQ(Editor.Lines().Strings(), (Lines{"a", "bc"}));
}

// ---- opening --------------------------------------------------------------------------------

TEST_F(SynEditMenuTest, ARightClickMovesTheCaretThereUnlessItFallsInTheSelection) {
  Load(Editor, {"alpha beta", "gamma"}, {1, 1});
  const QStringList standard = MenuTexts(*Editor.CreateContextMenu());
  EXPECT_EQ(MenuOpenedBy([&] {
              test::RightClick(Editor.viewport(), CellPoint({3, 2}));
            }),
            standard);
  EXPECT_EQ(Editor.CaretXY(), (TBufferCoord{3, 2}));
  EXPECT_FALSE(Editor.SelAvail());

  Editor.SetCaretXY({7, 1});
  Editor.SetBlockEnd({11, 1});  // "beta"
  MenuOpenedBy([&] { test::RightClick(Editor.viewport(), CellPoint({8, 1})); });
  EXPECT_EQ(Editor.BlockBegin(), (TBufferCoord{7, 1}));
  EXPECT_EQ(Editor.BlockEnd(), (TBufferCoord{11, 1}));
}

TEST_F(SynEditMenuTest, TheMenuKeyAndShiftF10OpenItAndNoOtherKeyDoes) {
  Load(Editor, {"abc"}, {2, 1});
  const QStringList standard = MenuTexts(*Editor.CreateContextMenu());
  const struct {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    bool Opens;
  } rows[] = {{Qt::Key_Menu, kNone, true},
              {Qt::Key_F10, Qt::ShiftModifier, true},
              {Qt::Key_F10, kNone, false},
              {Qt::Key_F10, kCtrl, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(QKeySequence(row.Key | row.Modifiers).toString().toStdString());
    const QStringList opened =
        MenuOpenedBy([&] { QTest::keyClick(&Editor, row.Key, row.Modifiers); });
    EXPECT_EQ(opened, row.Opens ? standard : QStringList());
    EXPECT_EQ(Editor.Lines().Strings(), (Lines{"abc"}));
    EXPECT_EQ(Editor.CaretXY(), (TBufferCoord{2, 1}));
  }
}

// The owner's key handler sees the menu keys first and may keep them.
TEST_F(SynEditMenuTest, AMenuKeyTheOwnerConsumesOpensNothing) {
  Load(Editor, {"abc"});
  Editor.OnKeyDown = [](int& key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_Menu) key = 0;
  };
  EXPECT_TRUE(MenuOpenedBy([&] { QTest::keyClick(&Editor, Qt::Key_Menu); }).isEmpty());
}

}  // namespace
}  // namespace zolt
