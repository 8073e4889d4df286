#include "WindowPlacement.h"

#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace zolt {
namespace {

// The size of the window with its frame. The window manager's decorations are known only once
// a window is shown; one not shown yet is given those of its parent's window, drawn by the same
// window manager.
QSize FrameSize(const QWidget& window) {
  if (window.isVisible() || window.parentWidget() == nullptr) return window.frameGeometry().size();
  const QWidget& parent = *window.parentWidget()->window();
  return window.size() + parent.frameGeometry().size() - parent.geometry().size();
}

// Moves the window's frame to center, then back inside area where it would stick out (its
// top-left corner stays visible when it is larger than the area).
void PlaceCentered(QWidget& window, QPoint center, const QRect& area) {
  QRect frame(QPoint(), FrameSize(window));
  frame.moveCenter(center);
  frame.moveLeft(std::max(std::min(frame.left(), area.right() + 1 - frame.width()), area.left()));
  frame.moveTop(std::max(std::min(frame.top(), area.bottom() + 1 - frame.height()), area.top()));
  window.move(frame.topLeft());
}

}  // namespace

void CenterOnDesktop(QWidget& window) {
  if (const QScreen* screen = window.screen()) {
    const QRect desktop = screen->availableGeometry();
    PlaceCentered(window, desktop.center(), desktop);
  }
}

void CenterOver(QWidget& window, const QWidget& owner) {
  const QWidget& ownerWindow = *owner.window();
  if (const QScreen* screen = ownerWindow.screen()) {
    PlaceCentered(window, ownerWindow.frameGeometry().center(), screen->availableGeometry());
  }
}

}  // namespace zolt
