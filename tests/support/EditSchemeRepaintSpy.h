// Counts whole repaints of an editor: a highlighter change repaints the full text area, while
// the caret's blinking repaints only its line.
#pragma once

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>

namespace zolt::test {

class RepaintSpy : public QObject {
 public:
  explicit RepaintSpy(QAbstractScrollArea* editor) : FViewport(editor->viewport()) {
    FViewport->installEventFilter(this);
  }

  // Paints that were due are delivered first, then the count starts again.
  void Reset() {
    QCoreApplication::processEvents();
    FCount = 0;
  }
  int Count() {
    QCoreApplication::processEvents();
    return FCount;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == FViewport && event->type() == QEvent::Paint &&
        static_cast<QPaintEvent*>(event)->rect().contains(FViewport->rect())) {
      ++FCount;
    }
    return false;
  }

 private:
  QWidget* FViewport;
  int FCount = 0;
};

}  // namespace zolt::test
