// The window's key table against the editor's: the window sees an editor's keys first, so a
// window key on an editor key would take it away from the editor.
#include <gtest/gtest.h>

#include <QKeySequence>
#include <set>
#include <utility>

#include "app/WindowKeys.h"
#include "editor/SynEdit.h"

namespace zolt {
namespace {

// Each window key, with its modifier bits, is checked against every editor key and against the
// window keys before it.
TEST(WindowKeys, NoWindowKeyShadowsAnEditorKeyOrAnother) {
  std::set<std::pair<int, int>> editorKeys;
  for (const TSynKeyBinding& binding : StandardKeystrokes())
    editorKeys.insert({binding.Key, binding.Modifiers.toInt()});
  std::set<std::pair<int, int>> seen;
  for (const TWindowKey& key : WindowKeys()) {
    const std::pair<int, int> combination{key.Key, key.Modifiers.toInt()};
    EXPECT_FALSE(editorKeys.contains(combination))
        << QKeySequence(key.Key | key.Modifiers.toInt()).toString().toStdString();
    // set::insert returns false in second when the pair is already there, meaning two window keys
    // share it.
    EXPECT_TRUE(seen.insert(combination).second) << "bound twice: " << key.Key;
  }
}

TEST(WindowKeys, AKeyRunsItsCommandWithExactlyItsModifiersAndWhereItActs) {
  using C = TWindowCommand;
  const auto find = [](int key, Qt::KeyboardModifiers modifiers, TKeyPlace place) {
    return WindowCommandFor(key, modifiers, place);
  };
  constexpr auto kEditor = TKeyPlace::Editor;
  constexpr auto kWindow = TKeyPlace::Window;
  EXPECT_EQ(find(Qt::Key_F3, Qt::ShiftModifier, kEditor), C::FindPrevious);
  EXPECT_EQ(find(Qt::Key_F12, Qt::ShiftModifier, kEditor), C::ListUses);
  // Alt+F4 maps to no window command, so the key is left to the desktop.
  EXPECT_EQ(find(Qt::Key_F4, Qt::AltModifier, kEditor), std::nullopt) << "the desktop's close";
  // The keypad modifier does not count: Ctrl+F from the keypad still finds.
  EXPECT_EQ(find(Qt::Key_F, Qt::ControlModifier | Qt::KeypadModifier, kEditor), C::Find);
  EXPECT_EQ(find(Qt::Key_F, Qt::ControlModifier, kWindow), std::nullopt) << "the editor's only";
  EXPECT_EQ(find(Qt::Key_S, Qt::ControlModifier, kWindow), C::Save);
  EXPECT_EQ(find(Qt::Key_S, Qt::ControlModifier, kEditor), C::Save);
  // Ctrl+Shift+Tab can arrive as Backtab, so both forms must map to PreviousTab.
  EXPECT_EQ(find(Qt::Key_Backtab, Qt::ControlModifier, kWindow), C::PreviousTab);
  EXPECT_EQ(find(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, kWindow), C::PreviousTab);
}

}  // namespace
}  // namespace zolt
