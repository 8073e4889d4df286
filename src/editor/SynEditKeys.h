// The key a key event stands for in the program's key bindings. Bindings name Latin keys (Ctrl+F,
// Ctrl+Shift+1); on a layout of another script the same key produces a letter of that script,
// and with Shift a digit key produces its symbol, so those keys are matched by where they sit,
// as the native key codes tell it.
#pragma once

#include <QStringView>

class QKeyEvent;

namespace zolt {

// The event's key, or for a Ctrl chord (not AltGr, which types) the Latin letter or digit key
// at its place when the event's key is a letter of another script, or a shifted digit key's
// symbol. platform names the windowing system, which decides what the native codes mean.
int LatinKeyOf(const QKeyEvent& event, QStringView platform);
// As above on the running windowing system.
int LatinKeyOf(const QKeyEvent& event);

// Whether the editor types the event's text: printable, and not a Ctrl or Alt chord (Ctrl+Alt
// together is AltGr).
bool TypesText(const QKeyEvent& event);

}  // namespace zolt
