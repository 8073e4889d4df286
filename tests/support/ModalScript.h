// Scripted answers to modal dialogs, given from a timer that runs in their own event loops.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <deque>
#include <functional>

namespace zolt::test {

// Acts on the modal dialogs that open while an operation runs, one action per dialog in
// order; a dialog beyond the script is cancelled. Counts the dialogs that opened.
class ModalScript {
 public:
  using Action = std::function<void(QDialog&)>;

  ModalScript() { Poll(); }
  void Expect(std::deque<Action> actions) { FActions = std::move(actions); }
  int Opened() const { return FOpened; }

 private:
  void Poll() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog != nullptr && dialog->isVisible()) {
      ++FOpened;
      if (FActions.empty()) {
        dialog->reject();
      } else {
        const Action action = std::move(FActions.front());
        FActions.pop_front();
        action(*dialog);
      }
    }
    QTimer::singleShot(5, &FContext, [this] { Poll(); });
  }

  QObject FContext;  // pending polls end with the script
  std::deque<Action> FActions;
  int FOpened = 0;
};

}  // namespace zolt::test
