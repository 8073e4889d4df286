// The main window's status bar: what it says of the current script ("Editing ..."), a finished
// action's message over it until the next action, and on the right the brace check, the
// caret's place and the script's encoding. Every text of the status bar goes through here.
#pragma once

#include <QObject>
#include <QString>

#include "platform/TextEncoding.h"

class QLabel;
class QStatusBar;

namespace zolt {

class TWindowStatus : public QObject {
  Q_OBJECT
 public:
  // Fills the bar, which must outlive this.
  explicit TWindowStatus(QStatusBar& bar);

  // What the bar says on its left.
  QString Text() const;
  // The script's own text; it stays until the next such text.
  void SetScriptStatus(const QString& text);
  // A finished action's message ("Text not found"): shown until the next action, then the
  // script's status is back. An empty text brings it back at once.
  void SetActionStatus(const QString& text);
  // The next action has begun.
  void RestoreScriptStatus();

  // The caret's line and column (in characters), the brace check's warning and the encoding
  // of the current script.
  void ShowPlace(int line, int column, const QString& braceWarning, TTextEncoding encoding);
  // No script: no place to tell.
  void ClearPlace();

 private:
  QLabel* FStatusLabel;
  QLabel* FBraceLabel;
  QLabel* FCaretLabel;
  QLabel* FEncodingLabel;
  QString FScriptStatus;
  bool FShowsActionStatus = false;
};

}  // namespace zolt
