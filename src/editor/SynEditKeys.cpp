// The control's keyboard: the standard key table of 80 bindings and the folding keys, matched
// by Latin key, the
// owner's key-down hook that runs before it, typed text, the keys that open the context menu,
// and the commands the table binds.
#include <QGuiApplication>
#include <QKeyEvent>
#include <array>
#include <string_view>
#include <utility>

#include "SynEdit.h"
#include "SynEditKeys.h"
#include "platform/Blanks.h"

namespace zolt {
namespace {

using C = TSynEditorCommand;

// A binding's modifiers must equal the event's modifiers exactly after masking to kTableModifiers,
// so kNone means no Shift, Ctrl or Alt at all, not any modifiers.
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kAltShift = Qt::AltModifier | Qt::ShiftModifier;
// Meta and the keypad flag play no part in the table.
constexpr Qt::KeyboardModifiers kTableModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

// Built once for StandardKeystrokes; CommandFor takes the first entry whose key and modifiers both
// match, so a later entry with the same pair would never be reached.
std::vector<TSynKeyBinding> BuildKeystrokes() {
  std::vector<TSynKeyBinding> table = {
      {Qt::Key_Up, kNone, C::ecUp},
      {Qt::Key_Up, kShift, C::ecSelUp},
      {Qt::Key_Up, kCtrl, C::ecScrollUp},
      {Qt::Key_Down, kNone, C::ecDown},
      {Qt::Key_Down, kShift, C::ecSelDown},
      {Qt::Key_Down, kCtrl, C::ecScrollDown},
      {Qt::Key_Left, kNone, C::ecLeft},
      {Qt::Key_Left, kShift, C::ecSelLeft},
      {Qt::Key_Left, kCtrl, C::ecWordLeft},
      {Qt::Key_Left, kCtrlShift, C::ecSelWordLeft},
      {Qt::Key_Right, kNone, C::ecRight},
      {Qt::Key_Right, kShift, C::ecSelRight},
      {Qt::Key_Right, kCtrl, C::ecWordRight},
      {Qt::Key_Right, kCtrlShift, C::ecSelWordRight},
      {Qt::Key_PageUp, kNone, C::ecPageUp},
      {Qt::Key_PageUp, kShift, C::ecSelPageUp},
      {Qt::Key_PageUp, kCtrl, C::ecPageTop},
      {Qt::Key_PageUp, kCtrlShift, C::ecSelPageTop},
      {Qt::Key_PageDown, kNone, C::ecPageDown},
      {Qt::Key_PageDown, kShift, C::ecSelPageDown},
      {Qt::Key_PageDown, kCtrl, C::ecPageBottom},
      {Qt::Key_PageDown, kCtrlShift, C::ecSelPageBottom},
      {Qt::Key_Home, kNone, C::ecLineStart},
      {Qt::Key_Home, kShift, C::ecSelLineStart},
      {Qt::Key_Home, kCtrl, C::ecEditorTop},
      {Qt::Key_Home, kCtrlShift, C::ecSelEditorTop},
      {Qt::Key_End, kNone, C::ecLineEnd},
      {Qt::Key_End, kShift, C::ecSelLineEnd},
      {Qt::Key_End, kCtrl, C::ecEditorBottom},
      {Qt::Key_End, kCtrlShift, C::ecSelEditorBottom},
      {Qt::Key_Insert, kNone, C::ecToggleMode},
      {Qt::Key_Insert, kCtrl, C::ecCopy},
      {Qt::Key_Insert, kShift, C::ecPaste},
      {Qt::Key_Delete, kNone, C::ecDeleteChar},
      {Qt::Key_Delete, kShift, C::ecCut},
      {Qt::Key_Backspace, kNone, C::ecDeleteLastChar},
      {Qt::Key_Backspace, kShift, C::ecDeleteLastChar},
      {Qt::Key_Backspace, kCtrl, C::ecDeleteLastWord},
      {Qt::Key_Backspace, kAlt, C::ecUndo},
      {Qt::Key_Backspace, kAltShift, C::ecRedo},
      {Qt::Key_Return, kNone, C::ecLineBreak},
      {Qt::Key_Return, kShift, C::ecLineBreak},
      {Qt::Key_M, kCtrl, C::ecLineBreak},
      {Qt::Key_N, kCtrl, C::ecInsertLine},
      {Qt::Key_Tab, kNone, C::ecTab},
      {Qt::Key_Tab, kShift, C::ecShiftTab},
      {Qt::Key_A, kCtrl, C::ecSelectAll},
      {Qt::Key_C, kCtrl, C::ecCopy},
      {Qt::Key_V, kCtrl, C::ecPaste},
      {Qt::Key_X, kCtrl, C::ecCut},
      {Qt::Key_Z, kCtrl, C::ecUndo},
      {Qt::Key_Z, kCtrlShift, C::ecRedo},
      {Qt::Key_I, kCtrlShift, C::ecBlockIndent},
      {Qt::Key_U, kCtrlShift, C::ecBlockUnindent},
      {Qt::Key_T, kCtrl, C::ecDeleteWord},
      {Qt::Key_Y, kCtrl, C::ecDeleteLine},
      {Qt::Key_Y, kCtrlShift, C::ecDeleteEOL},
      {Qt::Key_N, kCtrlShift, C::ecNormalSelect},
      {Qt::Key_C, kCtrlShift, C::ecColumnSelect},
      {Qt::Key_L, kCtrlShift, C::ecLineSelect},
      // Ctrl+Shift+[ and ], which many layouts report as the braces they type with Shift.
      {Qt::Key_BracketLeft, kCtrlShift, C::ecFoldBlock},
      {Qt::Key_BraceLeft, kCtrlShift, C::ecFoldBlock},
      {Qt::Key_BracketRight, kCtrlShift, C::ecUnfoldBlock},
      {Qt::Key_BraceRight, kCtrlShift, C::ecUnfoldBlock},
      {Qt::Key_K, kCtrl, C::ecFoldChord},
  };
  // Adds twenty bindings, Ctrl+digit to go to a bookmark and Ctrl+Shift+digit to set one, by
  // offset from ecGotoMarker0 and ecSetMarker0; this relies on each kind's ten commands being
  // consecutive in the enum, as ExecuteCommand's range tests also do. Ctrl+0 is taken by the fold
  // chord only while a chord is pending, because ExecuteKey tries the chord first.
  for (int digit = 0; digit < 10; ++digit) {
    table.push_back(
        {Qt::Key_0 + digit, kCtrl, static_cast<C>(static_cast<int>(C::ecGotoMarker0) + digit)});
    table.push_back(
        {Qt::Key_0 + digit, kCtrlShift, static_cast<C>(static_cast<int>(C::ecSetMarker0) + digit)});
  }
  return table;
}

// A linear search; Ctrl+Alt+Up, for one, matches nothing, because no entry carries that exact set,
// and gives ecNone.
TSynEditorCommand CommandFor(int key, Qt::KeyboardModifiers modifiers) {
  for (const TSynKeyBinding& binding : StandardKeystrokes()) {
    if (binding.Key == key && binding.Modifiers == modifiers) return binding.Command;
  }
  return C::ecNone;
}

bool IsLatinLetterOrDigit(int key) {
  return (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
}

// A printable key beyond ASCII: a letter of another script, or an accented one.
bool IsOtherScriptKey(int key) {
  // Qt gives a key that types a character its Unicode code point and numbers the special keys from
  // Key_Escape up, so this range holds the printable keys outside ASCII.
  return key >= 0x80 && key < Qt::Key_Escape;
}

// The Latin letter or digit key at an X keycode (an evdev code + 8); 0 for any other key.
int LatinKeyAtXKeycode(quint32 code) {
  // Each row lists one physical keyboard row left to right from its first keycode; the character
  // is itself the Qt key code, since Qt::Key_A and Qt::Key_0 equal the ASCII capitals and digits.
  struct Row {
    quint32 First;  // the keycode of the row's first key
    std::string_view Keys;
  };
  static constexpr std::array<Row, 4> kRows = {
      {{10, "1234567890"}, {24, "QWERTYUIOP"}, {38, "ASDFGHJKL"}, {52, "ZXCVBNM"}}};
  for (const Row& row : kRows) {
    // The lower bound is tested first so the unsigned subtraction cannot wrap. Example: code 26 is
    // two past the row at 24 and gives 'E'; code 19 is nine past 10 and gives '0'.
    if (code >= row.First && code - row.First < row.Keys.size()) return row.Keys[code - row.First];
  }
  return 0;
}

// The Latin letter or digit key at the event's place, as the platform's native codes tell it;
// 0 when they do not name one.
int NativeLatinKey(const QKeyEvent& event, QStringView platform) {
  // X11 and Wayland both report X keycodes, which name a physical key whatever the layout; other
  // platforms give 0 and leave the key as Qt reported it.
  if (platform == u"xcb" || platform.startsWith(u"wayland"))
    return LatinKeyAtXKeycode(event.nativeScanCode());
  if (platform == u"windows") {
    // Virtual-key codes of letters and digits are their ASCII capitals, on every layout.
    const auto key = static_cast<int>(event.nativeVirtualKey());
    return IsLatinLetterOrDigit(key) ? key : 0;
  }
  return 0;
}

// Without native codes: the digit whose shifted symbol on a US keyboard the key reports.
int DigitOfUsShiftedSymbol(int key) {
  // The index is the digit: Shift+0 types ')' on a US keyboard, so Key_ParenRight sits at 0.
  // Example: Key_At is at index 2 and gives Key_2.
  static constexpr std::array<int, 10> kUsShifted = {
      Qt::Key_ParenRight, Qt::Key_Exclam,   Qt::Key_At,          Qt::Key_NumberSign,
      Qt::Key_Dollar,     Qt::Key_Percent,  Qt::Key_AsciiCircum, Qt::Key_Ampersand,
      Qt::Key_Asterisk,   Qt::Key_ParenLeft};
  for (int digit = 0; digit < 10; ++digit) {
    if (kUsShifted[static_cast<std::size_t>(digit)] == key) return Qt::Key_0 + digit;
  }
  return 0;
}

bool IsModifierKey(int key) {
  return key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt ||
         key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

// The table names either Enter key Qt::Key_Return.
int TableKey(int key) {
  return key == Qt::Key_Enter ? Qt::Key_Return : key;
}

// The key the table is searched with: Backtab becomes Tab, a Ctrl chord on a non-Latin layout
// becomes the Latin key at the same place, and keypad Enter becomes Return.
int NormalizedKey(const QKeyEvent& event) {
  // Qt reports Shift+Tab as Key_Backtab; TableModifiers adds Shift to it so the {Tab, Shift} entry
  // matches even when the event carries no Shift.
  if (event.key() == Qt::Key_Backtab) return Qt::Key_Tab;
  return TableKey(LatinKeyOf(event));
}

// A keypad arrow with no other modifier still matches its kNone entry, since the keypad flag is
// masked off.
Qt::KeyboardModifiers TableModifiers(const QKeyEvent& event) {
  Qt::KeyboardModifiers modifiers = event.modifiers() & kTableModifiers;
  if (event.key() == Qt::Key_Backtab) modifiers |= Qt::ShiftModifier;
  return modifiers;
}

// Menu and Shift+F10 open the context menu. Some windowing systems send the menu event for
// Menu themselves, before the key, which then reaches the open menu and not the control.
bool IsContextMenuKey(QKeyCombination key) {
  // QKeyCombination compares key and modifiers together, so only a bare Menu and F10 with exactly
  // Shift count; keyPressEvent tests this after the table, which binds neither.
  return key == QKeyCombination(Qt::Key_Menu) || key == (Qt::SHIFT | Qt::Key_F10);
}

bool IsSelecting(TSynEditorCommand command) {
  switch (command) {
    case C::ecSelUp:
    case C::ecSelDown:
    case C::ecSelLeft:
    case C::ecSelRight:
    case C::ecSelWordLeft:
    case C::ecSelWordRight:
    case C::ecSelPageUp:
    case C::ecSelPageDown:
    case C::ecSelPageTop:
    case C::ecSelPageBottom:
    case C::ecSelLineStart:
    case C::ecSelLineEnd:
    case C::ecSelEditorTop:
    case C::ecSelEditorBottom:
      return true;
    default:
      return false;
  }
}

}  // namespace

const std::vector<TSynKeyBinding>& StandardKeystrokes() {
  static const std::vector<TSynKeyBinding> table = BuildKeystrokes();
  return table;
}

// Only Ctrl chords without Alt are remapped; plain keys, chords with Alt, and keys that are
// already Latin return unchanged, so typing and Ctrl+Alt combinations keep the key Qt reported.
int LatinKeyOf(const QKeyEvent& event, QStringView platform) {
  const int key = event.key();
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  const bool ctrlChord =
      modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier);
  if (!ctrlChord || IsLatinLetterOrDigit(key)) return key;
  const int native = NativeLatinKey(event, platform);
  // A letter of another script takes the Latin key at the same physical place when the platform
  // names one, so the key under C with Ctrl on a Cyrillic layout reaches the Ctrl+C entry;
  // otherwise the reported key is kept.
  if (IsOtherScriptKey(key)) return native != 0 ? native : key;
  // With Shift, a layout may report the digit row's shifted symbol instead of the digit. A native
  // digit wins; only when the platform names no key is the US symbol mapped back, so Ctrl+Shift+@
  // becomes Ctrl+Shift+2 and sets bookmark 2.
  if (modifiers.testFlag(Qt::ShiftModifier)) {
    // Only the digit row: a punctuation key of a Latin layout stays what it says.
    if (native >= Qt::Key_0 && native <= Qt::Key_9) return native;
    if (native == 0) {
      if (const int digit = DigitOfUsShiftedSymbol(key)) return digit;
    }
  }
  return key;
}

int LatinKeyOf(const QKeyEvent& event) {
  return LatinKeyOf(event, QGuiApplication::platformName());
}

// Decides whether the event inserts its text; keyPressEvent still tries the table first.
bool TypesText(const QKeyEvent& event) {
  const QString text = event.text();
  if (text.isEmpty()) return false;
  const Qt::KeyboardModifiers modifiers = TableModifiers(event);
  const bool ctrl = modifiers & Qt::ControlModifier;
  const bool alt = modifiers & Qt::AltModifier;
  // Ctrl alone or Alt alone means a command, not text; both together are accepted, as is neither,
  // so characters typed with Ctrl+Alt still insert.
  if (ctrl != alt) return false;
  const char16_t first = text.front().unicode();
  // Only the first UTF-16 unit is tested: C0 controls, DEL and the C1 range 0x80 to 0x9F are
  // refused, so keys whose text is a control code, such as Escape or Backspace, never insert.
  return first >= 0x20 && first != 0x7F && !(first >= 0x80 && first < 0xA0);
}

// ---- key events --------------------------------------------------------------------------

bool TSynEdit::event(QEvent* event) {
  // Accepting ShortcutOverride makes Qt deliver the key to the editor as a KeyPress instead of
  // firing a window shortcut bound to the same combination.
  if (event->type() == QEvent::ShortcutOverride) {
    // Keys of the table and typed text belong to the editor, not to the window's shortcuts.
    const auto& key = static_cast<const QKeyEvent&>(*event);
    const TSynEditorCommand command = CommandFor(NormalizedKey(key), TableModifiers(key));
    // Tab and Shift+Tab are claimed only when FWantTabs is set and are otherwise left to focus
    // navigation; while a fold chord waits, every key is claimed so its second key cannot trigger
    // a shortcut.
    const bool claimed = command == C::ecTab || command == C::ecShiftTab
                             ? FWantTabs
                             : command != C::ecNone || TypesText(key) || FFoldChordPending;
    if (claimed) {
      event->accept();
      return true;
    }
  } else if (event->type() == QEvent::KeyPress && FWantTabs) {
    // Tab would move the focus before keyPressEvent sees it.
    auto& key = static_cast<QKeyEvent&>(*event);
    // Only plain Tab and Shift+Tab are taken here; with Ctrl or Alt they go through the base
    // class. Returning true keeps the base class from treating the event as focus navigation.
    const bool chord = key.modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if ((key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) && !chord) {
      keyPressEvent(&key);
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

void TSynEdit::keyPressEvent(QKeyEvent* event) {
  // The order is the table and the owner's hook first, then the context menu keys, then typed
  // text; an ignored event goes on to the parent widget.
  const QKeyCombination key(TableModifiers(*event), static_cast<Qt::Key>(NormalizedKey(*event)));
  if (ExecuteKey(key)) {
    event->accept();
  } else if (IsContextMenuKey(key)) {
    ShowContextMenuAtCaret();
    event->accept();
  } else if (TypesText(*event)) {
    TypeUserText(event->text());
    event->accept();
  } else {
    event->ignore();
  }
}

bool TSynEdit::ExecuteKey(QKeyCombination combination) {
  // Enter is mapped to Return again so a combination passed in with Key_Enter still finds the
  // Return entries. The pending chord flag is cleared by the first key that is not a modifier,
  // whatever it is; if that key is no chord key, it falls through and is handled as usual.
  int key = TableKey(combination.key());
  const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
  // The chord's second key: Ctrl held down on its own between the two keys is none.
  if (FFoldChordPending && !IsModifierKey(key) && std::exchange(FFoldChordPending, false) &&
      ExecuteFoldChord(key, modifiers))
    return true;
  // The owner's hook sees the key before the table; if key reads 0 afterwards, the key counts as
  // handled and nothing else runs.
  if (OnKeyDown) {
    OnKeyDown(key, modifiers);
    if (key == 0) return true;
  }
  const TSynEditorCommand command = CommandFor(key, modifiers);
  // Returning false for Tab without FWantTabs lets keyPressEvent ignore it, so it can move the
  // focus.
  if (command == C::ecNone || (!FWantTabs && (command == C::ecTab || command == C::ecShiftTab)))
    return false;
  ExecuteCommand(command);
  return true;
}

void TSynEdit::keyReleaseEvent(QKeyEvent* event) {
  // Auto-repeat sends release events too; skipping them defers the export until the key is really
  // up, and only after a selecting move set FPrimaryPending.
  if (FPrimaryPending && !event->isAutoRepeat()) ExportPrimarySelection();
  QAbstractScrollArea::keyReleaseEvent(event);
}

void TSynEdit::inputMethodEvent(QInputMethodEvent* event) {
  // Only committed text is inserted; composing text is neither shown nor stored, and the event is
  // accepted either way.
  if (!event->commitString().isEmpty()) TypeUserText(event->commitString());
  event->accept();
}

QVariant TSynEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled:
      // Disabled while read-only, so no input method opens for a control that takes no text.
      return !FReadOnly;
    case Qt::ImCursorRectangle:
      // A rectangle 2 pixels wide and one line high at the caret, where input methods place their
      // candidate window.
      return QRect(RowColumnToPixels(FCaret), QSize(2, FLineHeight));
    case Qt::ImFont:
      return font();
    default:
      return QAbstractScrollArea::inputMethodQuery(query);
  }
}

void TSynEdit::TypeUserText(const QString& text) {
  if (!CanEdit()) return;
  // CanEdit is checked first so a read-only control ignores typing; when EncodeInput gives no
  // value, nothing is typed.
  if (const std::optional<std::string> bytes = EncodeInput(text)) TypeText(*bytes);
}

// ---- commands ----------------------------------------------------------------------------

void TSynEdit::ExecuteCommand(TSynEditorCommand command) {
  // Deleting character by character keeps merging into one undo step; anything else ends it.
  if (command != C::ecDeleteChar && command != C::ecDeleteLastChar) FUndoList.BreakMerge();
  // Bookmark commands are enum ranges tested before the switch; the number is the offset from the
  // range's first command, so ecGotoMarker0 + 3 goes to bookmark 3.
  const int value = static_cast<int>(command);
  if (value >= static_cast<int>(C::ecGotoMarker0) && value <= static_cast<int>(C::ecGotoMarker9)) {
    GotoBookmark(value - static_cast<int>(C::ecGotoMarker0));
    return;
  }
  if (value >= static_cast<int>(C::ecSetMarker0) && value <= static_cast<int>(C::ecSetMarker9)) {
    ToggleBookmark(value - static_cast<int>(C::ecSetMarker0));
    return;
  }
  switch (command) {
    case C::ecToggleMode:
      SetInsertMode(!FInsertMode);
      return;
    case C::ecCopy:
      CopyToClipboard();
      return;
    case C::ecCut:
      CutToClipboard();
      return;
    case C::ecPaste:
      PasteFromClipboard();
      return;
    case C::ecUndo:
      Undo();
      return;
    case C::ecRedo:
      Redo();
      return;
    case C::ecSelectAll:
      SelectAll();
      return;
    case C::ecNormalSelect:
      SetSelectionMode(TSynSelectionMode::smNormal);
      return;
    case C::ecColumnSelect:
      SetSelectionMode(TSynSelectionMode::smColumn);
      return;
    case C::ecLineSelect:
      SetSelectionMode(TSynSelectionMode::smLine);
      return;
    case C::ecFoldBlock:
    case C::ecUnfoldBlock:
    case C::ecFoldChord:
      ExecuteFoldCommand(command);
      return;
    case C::ecDeleteChar:
    case C::ecDeleteLastChar:
    case C::ecDeleteLastWord:
    case C::ecLineBreak:
    case C::ecInsertLine:
    case C::ecTab:
    case C::ecBlockIndent:
    case C::ecBlockUnindent:
    case C::ecDeleteWord:
    case C::ecDeleteLine:
    case C::ecDeleteEOL:
      // Commands that change the text run only when CanEdit allows; moves, selection and clipboard
      // commands are dispatched here without that test.
      if (CanEdit()) ExecuteEdit(command);
      return;
    default:
      // Every other command, ecNone and the moves included, goes to ExecuteMove, whose default
      // case returns without acting.
      ExecuteMove(command);
  }
}

// The classes are 0 for blank, 1 for a word character and 2 for anything else; word moves and
// deletes stop where the class changes, so a run of punctuation counts as one word.
int TSynEdit::CharClass(char c) const {
  if (IsBlank(c)) return 0;
  return IsWordChar(c) ? 1 : 2;
}

// Word moves class a character by its first byte.
TBufferCoord TSynEdit::WordRightOf(TBufferCoord pos) const {
  // Skips the run of the caret's class, unless it is blank, then any blanks after it: in 'foo
  // bar' from char 1, 'foo' ends at offset 3 and the blanks at 5, giving char 6. At or past the
  // line end it goes to the next line's start, and on the last line it stays put.
  const std::string_view text = LineText(pos.Line);
  auto i = std::min(static_cast<std::size_t>(pos.Char - 1), text.size());
  if (i >= text.size()) return pos.Line < FLines.Count() ? TBufferCoord{1, pos.Line + 1} : pos;
  const int kind = CharClass(text[i]);
  while (kind != 0 && i < text.size() && CharClass(text[i]) == kind)
    i = NextOffset(text, i);
  while (i < text.size() && CharClass(text[i]) == 0)
    i = NextOffset(text, i);
  return {static_cast<int>(i) + 1, pos.Line};
}

// The mirror of WordRightOf: it skips blanks before the caret, then the run of the class before
// them. In 'foo  bar' from char 6, the blanks take i to 3 and 'foo' takes it to 0, giving char 1;
// at a line start it goes to the end of the line above.
TBufferCoord TSynEdit::WordLeftOf(TBufferCoord pos) const {
  const std::string_view text = LineText(pos.Line);
  auto i = std::min(static_cast<std::size_t>(pos.Char - 1), text.size());
  if (i == 0) return pos.Line > 1 ? TBufferCoord{LineLength(pos.Line - 1) + 1, pos.Line - 1} : pos;
  while (i > 0 && CharClass(text[PreviousOffset(text, i)]) == 0)
    i = PreviousOffset(text, i);
  if (i > 0) {
    const int kind = CharClass(text[PreviousOffset(text, i)]);
    while (i > 0 && CharClass(text[PreviousOffset(text, i)]) == kind)
      i = PreviousOffset(text, i);
  }
  return {static_cast<int>(i) + 1, pos.Line};
}

// Vertical and page moves only choose line and leave target.Line at 0; the caret then goes to
// FDesiredColumn on that line, so it keeps its column across shorter lines.
void TSynEdit::ExecuteMove(TSynEditorCommand command) {
  const int lastLine = std::max(1, FLines.Count());
  const int page = std::max(1, LinesInWindow());
  const TBufferCoord caret = FCaret;
  int line = caret.Line;  // for the moves that keep the display column
  TBufferCoord target{0, 0};
  switch (command) {
    case C::ecUp:
    case C::ecSelUp:
      // PreviousShownLine steps over a folded span onto the fold's own line.
      line = std::max(1, PreviousShownLine(line));
      break;
    case C::ecDown:
    case C::ecSelDown:
      // Down moves only when a shown line follows; on the last one the caret stays.
      if (NextShownLine(line) <= lastLine) line = NextShownLine(line);
      break;
    case C::ecScrollUp:
      ScrollLines(-1);
      return;
    case C::ecScrollDown:
      ScrollLines(1);
      return;
    case C::ecPageUp:
    case C::ecSelPageUp:
      // The view scrolls a page first, then the caret moves a page of rows, so it keeps its place
      // on screen: with a page of 20 and the caret at row 30, it lands on the line at row 10.
      // LineAtRow clamps rows beyond either end.
      SetTopRow(TopRow() - page);
      line = LineAtRow(RowOfLine(line) - page);
      break;
    case C::ecPageDown:
    case C::ecSelPageDown:
      SetTopRow(TopRow() + page);
      line = LineAtRow(RowOfLine(line) + page);
      break;
    case C::ecPageTop:
    case C::ecSelPageTop:
      // Page top is the first line in view; page bottom is the line in the window's last row.
      line = FTopLine;
      break;
    case C::ecPageBottom:
    case C::ecSelPageBottom:
      line = LineAtRow(TopRow() + page - 1);
      break;
    case C::ecLeft:
    case C::ecSelLeft:
      target = caret.Char > 1 ? TBufferCoord{PreviousCharIndex(caret.Line, caret.Char), caret.Line}
               : caret.Line > 1
                   ? PassOverFolds({LineLength(caret.Line - 1) + 1, caret.Line - 1}, false)
                   : caret;
      break;
    case C::ecRight:
    case C::ecSelRight:
      target = {NextCharIndex(caret.Line, caret.Char), caret.Line};
      break;
    case C::ecWordLeft:
    case C::ecSelWordLeft:
      target = PassOverFolds(WordLeftOf(caret), false);
      break;
    case C::ecWordRight:
    case C::ecSelWordRight:
      // A word move forward that lands in a hidden span goes to the start of the first line after
      // it, or to the end of the line before it when the span reaches the last line.
      target = PassOverFolds(WordRightOf(caret), true);
      break;
    case C::ecLineStart:
    case C::ecSelLineStart:
      target = {1, caret.Line};
      break;
    case C::ecLineEnd:
    case C::ecSelLineEnd:
      target = {LineLength(caret.Line) + 1, caret.Line};
      break;
    case C::ecEditorTop:
    case C::ecSelEditorTop:
      target = {1, 1};
      break;
    case C::ecEditorBottom:
    case C::ecSelEditorBottom:
      target = LastPos();
      // The last line may be inside a fold; ShowLine removes the folds that hide it so the caret
      // lands in view.
      ShowLine(target.Line);
      break;
    case C::ecShiftTab: {
      const int column = CharToColumn(caret.Line, caret.Char);
      // Goes back to the tab stop before the caret's column: column 10 gives (8 / 8) * 8 + 1 = 9,
      // column 9 gives 1, and column 1 stays at 1. ColumnToChar maps the stop to a character on
      // the line.
      const int stop = column > 1 ? (column - 2) / kTabWidth * kTabWidth + 1 : 1;
      target = {ColumnToChar(caret.Line, stop), caret.Line};
      break;
    }
    default:
      return;
  }
  const bool keepColumn = target.Line == 0;
  if (keepColumn) target = {ColumnToChar(line, FDesiredColumn), line};
  const bool select = IsSelecting(command);
  MoveCaretTo(target, select, keepColumn);
  EnsureCursorPosVisible();
  // Exported once the key is up: a held key would copy the growing selection at every repeat.
  if (select) FPrimaryPending = true;
}

// Scrolls by rows, then pulls the caret back into the visible rows if it left them, keeping its
// desired column; the std::max keeps the clamp's upper bound from falling below its lower one.
void TSynEdit::ScrollLines(int delta) {
  SetTopRow(TopRow() + delta);
  const int lastVisible = LineAtRow(TopRow() + std::max(1, LinesInWindow()) - 1);
  const int line = std::clamp(FCaret.Line, FTopLine, std::max(FTopLine, lastVisible));
  if (line != FCaret.Line) MoveCaretTo({ColumnToChar(line, FDesiredColumn), line}, false, true);
}

void TSynEdit::ExecuteEdit(TSynEditorCommand command) {
  switch (command) {
    case C::ecDeleteChar:
      DeleteChar();
      break;
    case C::ecDeleteLastChar:
      DeleteLastChar();
      break;
    case C::ecDeleteLastWord:
      // With a selection or at a line start, Ctrl+Backspace acts as Backspace. Otherwise it
      // deletes back to WordLeftOf as a step that does not merge in the undo list.
      if (SelAvail() || FCaret.Char == 1) {
        DeleteLastChar();
      } else {
        DeleteSpan(WordLeftOf(FCaret), FCaret, TSynMergeKind::None);
      }
      break;
    case C::ecDeleteWord: {
      const std::string_view text = LineText(FCaret.Line);
      const int length = static_cast<int>(text.size());
      // At or past the line end, Ctrl+T joins the next line, and on the last line it does nothing.
      if (FCaret.Char > length) {
        if (FCaret.Line < FLines.Count()) JoinWithNextLine();
        break;
      }
      const auto start = static_cast<std::size_t>(FCaret.Char - 1);
      // Deletes the run of the caret character's class, blanks included, so in 'foo bar' with the
      // caret on the blank, only the blank goes.
      const int kind = CharClass(text[start]);
      std::size_t end = start;
      while (end < text.size() && CharClass(text[end]) == kind)
        end = NextOffset(text, end);
      DeleteSpan(FCaret, {static_cast<int>(end) + 1, FCaret.Line}, TSynMergeKind::None);
      break;
    }
    case C::ecDeleteLine:
      DeleteLine();
      break;
    case C::ecDeleteEOL:
      // There is nothing to delete when the caret is at or past the line end.
      if (FCaret.Char <= LineLength(FCaret.Line)) {
        DeleteSpan(FCaret, {LineLength(FCaret.Line) + 1, FCaret.Line}, TSynMergeKind::None);
      }
      break;
    case C::ecLineBreak:
      LineBreak(true);
      break;
    case C::ecInsertLine:
      LineBreak(false);
      break;
    case C::ecTab:
      TypeText("\t");
      break;
    case C::ecBlockIndent:
      IndentLines(true);
      break;
    case C::ecBlockUnindent:
      IndentLines(false);
      break;
    default:
      break;
  }
}

// A selection is deleted as one edit. Otherwise Backspace deletes the character before the caret
// or joins with the line above, each as DeleteBackward so that repeated presses merge into one
// undo step.
void TSynEdit::DeleteLastChar() {
  if (SelAvail()) {
    DeleteSelection();
    EditDone();
    return;
  }
  const TBufferCoord caret = FCaret;
  if (caret.Char > LineLength(caret.Line) + 1) {
    // Past the end of the line there is nothing to delete; the caret just moves back.
    MoveCaretTo({caret.Char - 1, caret.Line}, false);
  } else if (caret.Char > 1) {
    DeleteSpan({PreviousCharIndex(caret.Line, caret.Char), caret.Line}, caret,
               TSynMergeKind::DeleteBackward);
  } else if (caret.Line > 1) {
    ShowLine(caret.Line - 1);  // joined lines are both in view
    DeleteSpan({LineLength(caret.Line - 1) + 1, caret.Line - 1}, caret,
               TSynMergeKind::DeleteBackward);
  }
}

void TSynEdit::DeleteChar() {
  if (SelAvail()) {
    DeleteSelection();
    EditDone();
  } else if (FCaret.Char <= LineLength(FCaret.Line)) {
    DeleteSpan(FCaret, {NextCharIndex(FCaret.Line, FCaret.Char), FCaret.Line},
               TSynMergeKind::DeleteForward);
  } else if (FCaret.Line < FLines.Count()) {
    // The line to join may be the first of a fold's hidden lines; ShowLine opens it before the
    // join.
    ShowLine(FCaret.Line + 1);
    JoinWithNextLine();
  }
}

void TSynEdit::DeleteLine() {
  // An empty buffer has no line to delete.
  if (FLines.Count() == 0) return;
  DeleteWholeLines(FCaret.Line, FCaret.Line, CaretState());
  EditDone();
}

void TSynEdit::ToggleBookmark(int number) {
  TBufferCoord mark;
  // A bookmark already on the caret's line is cleared; one elsewhere, or none, is set at the
  // caret, so the same keys also move a bookmark.
  if (GetBookmark(number, mark) && mark.Line == FCaret.Line) {
    ClearBookmark(number);
  } else {
    SetBookmark(number, FCaret);
  }
}

void TSynEdit::GotoBookmark(int number) {
  TBufferCoord mark;
  if (!GetBookmark(number, mark)) return;
  const TBufferCoord from = FCaret;
  // The bookmark's line is unfolded and the position clamped to the current text before the caret
  // moves there.
  ShowLine(mark.Line);
  MoveCaretTo(ClampToLines(mark), false);
  EnsureCursorPosVisible();
  // jumpedToBookmark carries the earlier position and is sent only when the caret actually moved.
  if (FCaret != from) emit jumpedToBookmark(from);
}

}  // namespace zolt
