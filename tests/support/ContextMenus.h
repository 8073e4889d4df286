// Reading and driving context menus in tests: their entries as shown, the entry of a caption,
// a right-click as the windowing system delivers it, and the menu an action opens.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>
#include <ostream>

// Captions in failure messages as text, not as bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace zolt::test {

// Each entry's text, caption and key apart by a tab; "-" for a separator.
inline QStringList MenuTexts(const QMenu& menu) {
  QStringList texts;
  for (const QAction* action : menu.actions())
    texts.push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
  return texts;
}

// The captions (the text before the key) of the enabled entries.
inline QStringList EnabledCaptions(const QMenu& menu) {
  QStringList captions;
  for (const QAction* action : menu.actions()) {
    if (!action->isSeparator() && action->isEnabled())
      captions.push_back(action->text().section(u'\t', 0, 0));
  }
  return captions;
}

inline QAction* MenuEntry(const QMenu& menu, const QString& caption) {
  for (QAction* action : menu.actions()) {
    if (action->text().section(u'\t', 0, 0) == caption) return action;
  }
  ADD_FAILURE() << "no entry " << caption.toStdString();
  return nullptr;
}

// A right-click as the windowing system gives it: the press, then the menu event (a menu opened
// runs until it is closed), then the release.
inline void RightClick(QWidget* widget, QPoint point) {
  QTest::mousePress(widget, Qt::RightButton, {}, point);
  QContextMenuEvent event(QContextMenuEvent::Mouse, point, widget->mapToGlobal(point));
  QApplication::sendEvent(widget, &event);
  QTest::mouseRelease(widget, Qt::RightButton, {}, point);
}

// Runs open and hands the menu it opened to use, which is to close it; false when open opened
// none. A menu opens at once, in the event that asks for it, and runs until closed.
inline bool WithMenuOpenedBy(const std::function<void()>& open,
                             const std::function<void(QMenu&)>& use) {
  bool opened = false;
  QObject polls;  // a poll still waiting when this returns is dropped with it
  std::function<void()> poll = [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      opened = true;
      use(*menu);
    } else {
      QTimer::singleShot(5, &polls, poll);
    }
  };
  QTimer::singleShot(0, &polls, poll);
  open();
  return opened;
}

// The entries of the menu that open opened, which is closed again; empty when none opened.
inline QStringList MenuOpenedBy(const std::function<void()>& open) {
  QStringList texts;
  WithMenuOpenedBy(open, [&texts](QMenu& menu) {
    texts = MenuTexts(menu);
    menu.close();
  });
  return texts;
}

}  // namespace zolt::test
