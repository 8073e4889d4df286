// Where the program's windows open: centred on the desktop, or centred over the window they
// belong to, and kept inside the screen's free area either way.
#pragma once

class QWidget;

namespace zolt {

// Centred on the free area of the window's screen.
void CenterOnDesktop(QWidget& window);

// Centred over the top-level window of owner, on that window's screen.
void CenterOver(QWidget& window, const QWidget& owner);

}  // namespace zolt
