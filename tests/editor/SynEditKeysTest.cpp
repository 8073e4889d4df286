// Which key a key event stands for in the key bindings: on layouts of other scripts a Ctrl
// chord is matched by the Latin key at its place, as each windowing system's native codes say.
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "editor/SynEditKeys.h"

namespace zolt {
namespace {

struct KeyCase {
  const char* Name;
  const char* Platform;
  int Key;  // as the layout reports it
  Qt::KeyboardModifiers Modifiers;
  quint32 ScanCode;    // X keycode on xcb and Wayland
  quint32 VirtualKey;  // virtual-key code on Windows
  int Expected;
};

// Keys of other scripts are their capital letters' code points.
constexpr int kCyrillicA = 0x0410;
constexpr int kCyrillicEr = 0x0420;
constexpr int kGreekGamma = 0x0393;
constexpr int kHebrewFinalNun = 0x05DF;
constexpr int kAOgonek = 0x0104;  // typed with AltGr on a Polish layout

constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kAltGr = Qt::ControlModifier | Qt::AltModifier;

TEST(LatinKeyOf, MatchesKeysByTheirLatinPlace) {
  const KeyCase cases[] = {
      {"Cyrillic A at F on X", "xcb", kCyrillicA, kCtrl, 41, 0x6c1, Qt::Key_F},
      {"Cyrillic ER at H on Wayland", "wayland", kCyrillicEr, kCtrl, 43, 0, Qt::Key_H},
      {"Greek gamma at G on Windows", "windows", kGreekGamma, kCtrl, 0x22, 'G', Qt::Key_G},
      {"Hebrew letter with Ctrl+Shift at I", "xcb", kHebrewFinalNun, kCtrlShift, 31, 0, Qt::Key_I},
      {"accented letter on the digit row", "xcb", Qt::Key_Eacute, kCtrl, 11, 0, Qt::Key_2},
      {"shifted digit on X", "xcb", Qt::Key_QuoteDbl, kCtrlShift, 11, 0, Qt::Key_2},
      {"shifted digit on Windows", "windows", Qt::Key_Exclam, kCtrlShift, 2, '1', Qt::Key_1},
      {"shifted digit without native codes", "offscreen", Qt::Key_ParenRight, kCtrlShift, 0, 0,
       Qt::Key_0},
      {"Latin letter stays where a Latin layout put it", "xcb", Qt::Key_A, kCtrl, 24, 0, Qt::Key_A},
      {"Latin punctuation stays", "xcb", Qt::Key_Comma, kCtrl, 58, 0, Qt::Key_Comma},
      {"shifted punctuation off the digit row stays", "xcb", Qt::Key_Question, kCtrlShift, 58, 0,
       Qt::Key_Question},
      {"no Ctrl: typed as it is", "xcb", kCyrillicA, Qt::NoModifier, 41, 0, kCyrillicA},
      {"AltGr types", "windows", kAOgonek, kAltGr, 0x1e, 'A', kAOgonek},
      {"a function key stays", "xcb", Qt::Key_F3, kCtrl, 69, 0, Qt::Key_F3},
      {"unknown place", "xcb", kCyrillicA, kCtrl, 200, 0, kCyrillicA},
      {"no native codes", "offscreen", kCyrillicA, kCtrl, 41, 'F', kCyrillicA},
  };
  for (const KeyCase& c : cases) {
    const QKeyEvent event(QEvent::KeyPress, c.Key, c.Modifiers, c.ScanCode, c.VirtualKey, 0);
    EXPECT_EQ(LatinKeyOf(event, QString::fromLatin1(c.Platform)), c.Expected) << c.Name;
  }
}

}  // namespace
}  // namespace zolt
