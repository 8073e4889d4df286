// The completion popup of an editor: a list under the caret (above it when there is no room
// below) that offers the words of a TCompletionList for the word being typed. The editor keeps
// the focus; the popup watches its keys through an event filter, so the editor needs no hook.
#pragma once

#include <QFrame>
#include <functional>
#include <memory>

#include "scripts/Completion.h"

class QScrollBar;

namespace zolt {

class TSynEdit;

class TCompletionPopup : public QFrame {
  Q_OBJECT
 public:
  static constexpr int kMaxRows = 12;

  // sources is asked each time the list opens; what it points to need only last that long.
  // The popup is a child of the editor's window, which it can be shown over, and goes with the
  // editor.
  TCompletionPopup(TSynEdit* editor, std::function<TCompletionSources()> sources);
  ~TCompletionPopup() override;

  // For the word at the caret; stays closed when nothing matches.
  void Open();
  void Close();
  bool IsOpen() const { return FList != nullptr; }
  // Replaces the typed part of the word with the chosen candidate, as one undo step.
  void Accept();

  TSynEdit* Editor() const { return FEditor; }
  const TCompletionList* List() const { return FList.get(); }
  int CurrentRow() const { return FCurrentRow; }
  int VisibleRows() const { return FVisibleRows; }
  int TopRow() const { return FTopRow; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  bool KeyPressed(const QKeyEvent& key);
  void EditorChanged();
  // Follows the caret: filters for the word it now ends, or closes when it left the word.
  void FollowCaret();
  void FollowCaretLater();
  void ShowMatches();
  void Place();
  void MoveCurrent(int row);
  int RowAt(QPoint pos) const;
  int RowHeight() const;

  TSynEdit* FEditor;
  std::function<TCompletionSources()> FSources;
  std::unique_ptr<TCompletionList> FList;
  QScrollBar* FScrollBar;
  int FLine = 0;           // the word's 1-based line
  std::size_t FStart = 0;  // the word's 0-based start on it
  int FCurrentRow = 0;
  int FTopRow = 0;
  int FVisibleRows = 0;
  int FWordChars = 0;  // the widths of the columns, in characters
  int FKindChars = 0;
  int FTitleChars = 0;
  bool FTypingPending = false;  // a key that types text is on its way to the editor
  bool FFollowPending = false;
};

}  // namespace zolt
