// An editor control shown offscreen and driven as a user would: its text loaded, keys pressed,
// text typed as a keyboard layout sends it, and the point of a character cell for the mouse.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <string>
#include <vector>

#include "editor/SynEdit.h"

namespace zolt::test {

class EditorDriver {
 public:
  using Lines = std::vector<std::string>;

  EditorDriver() {
    Editor.resize(400, 300);
    Editor.show();
    Editor.setFocus();
  }

  void Load(Lines lines, TBufferCoord caret = {1, 1}) {
    Editor.Lines().Assign(std::move(lines));
    Editor.SetCaretXY(caret);
  }

  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&Editor, static_cast<Qt::Key>(key), modifiers);
  }

  // One key event carrying the text, as any layout may send it (QTest names Latin keys only).
  void Type(const QString& text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(&Editor, &press);
  }

  // A point in the viewport just inside the left edge of a character cell.
  QPoint CellPoint(TBufferCoord pos) const {
    const QPoint topLeft = Editor.RowColumnToPixels(pos) - Editor.viewport()->pos();
    return topLeft + QPoint(1, Editor.LineHeight() / 2);
  }

  const Lines& Text() const { return Editor.Lines().Strings(); }

  TSynEdit Editor;
};

}  // namespace zolt::test
