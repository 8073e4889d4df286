/*
 * Holds the main window's key table and looks a pressed key up in it. WindowKeys builds the table
 * once, on its first call, as a function-local static. WindowCommandFor trims and normalises the
 * modifiers and Backtab, then scans the table in order and returns the first row that matches the
 * key, its exact modifiers and the place.
 */
#include "WindowKeys.h"

#include <algorithm>

namespace zolt {
namespace {

// Named modifier sets keep each row readable as key, modifiers, command, place; a row matches only
// exactly these modifiers.
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;

}  // namespace

const std::vector<TWindowKey>& WindowKeys() {
  using C = TWindowCommand;
  constexpr TKeyPlace kEditor = TKeyPlace::Editor;
  constexpr TKeyPlace kWindow = TKeyPlace::Window;
  // Built on the first call and kept for the run, so the returned reference stays valid. No key
  // and modifier pair appears twice, so at most one row can match.
  static const std::vector<TWindowKey> keys = {
      {Qt::Key_F1, kNone, C::Help, kEditor},
      {Qt::Key_F3, kNone, C::FindNext, kEditor},
      {Qt::Key_F3, kShift, C::FindPrevious, kEditor},
      {Qt::Key_F, kCtrl, C::Find, kEditor},
      {Qt::Key_H, kCtrl, C::Replace, kEditor},
      {Qt::Key_G, kCtrl, C::SearchAll, kEditor},
      {Qt::Key_F4, kNone, C::NextResult, kEditor},
      {Qt::Key_F4, kShift, C::PreviousResult, kEditor},
      {Qt::Key_F12, kNone, C::GoToDefinition, kEditor},
      {Qt::Key_F12, kShift, C::ListUses, kEditor},
      {Qt::Key_L, kCtrl, C::GoToLine, kEditor},
      {Qt::Key_B, kCtrlShift, C::BracePartner, kEditor},
      {Qt::Key_O, kCtrlShift, C::Outline, kEditor},
      {Qt::Key_F8, kNone, C::NextProblem, kEditor},
      {Qt::Key_F8, kShift, C::PreviousProblem, kEditor},
      {Qt::Key_M, kCtrlShift, C::ProblemsList, kEditor},
      {Qt::Key_S, kCtrl, C::Save, kWindow},
      {Qt::Key_O, kCtrl, C::Open, kWindow},
      {Qt::Key_F6, kNone, C::TreeOrEditor, kWindow},
      {Qt::Key_Tab, kCtrl, C::NextTab, kWindow},
      {Qt::Key_Tab, kCtrlShift, C::PreviousTab, kWindow},
      {Qt::Key_W, kCtrl, C::CloseTab, kWindow},
      {Qt::Key_Left, kAlt, C::Back, kWindow},
      {Qt::Key_Right, kAlt, C::Forward, kWindow},
  };
  return keys;
}

std::optional<TWindowCommand> WindowCommandFor(int key, Qt::KeyboardModifiers modifiers,
                                               TKeyPlace place) {
  // Only Shift, Ctrl and Alt are kept: a Meta or keypad flag would otherwise make the exact
  // comparison below fail.
  modifiers &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
  // Shift+Tab arrives as Backtab; turning it back into Tab with Shift lets Ctrl+Shift+Tab match
  // the PreviousTab row.
  if (key == Qt::Key_Backtab) {
    key = Qt::Key_Tab;
    modifiers |= Qt::ShiftModifier;
  }
  const std::vector<TWindowKey>& keys = WindowKeys();
  // In the editor every row qualifies; elsewhere only Window rows do, so Ctrl+F outside the editor
  // finds nothing.
  const auto found = std::find_if(keys.begin(), keys.end(), [&](const TWindowKey& binding) {
    return binding.Key == key && binding.Modifiers == modifiers &&
           (place == TKeyPlace::Editor || binding.Place == TKeyPlace::Window);
  });
  if (found == keys.end()) return std::nullopt;
  return found->Command;
}

}  // namespace zolt
