// The question before each replacement of a replace pass, placed next to the match. One
// dialog serves a whole pass: ConfirmReplaceDialog holds it from the first question until the
// pass is over.
#pragma once

#include <QDialog>
#include <string>

class QKeyEvent;
class QLabel;
class QPushButton;
class QRect;

namespace zolt {

class TConfirmReplaceDialog : public QDialog {
  Q_OBJECT
 public:
  // The modal results of its buttons; closing it in any other way is mrCancel.
  enum TModalResult { mrCancel = 2, mrYes = 6, mrNo = 7, mrYesToAll = 10 };

  explicit TConfirmReplaceDialog(QWidget* parent = nullptr);
  ~TConfirmReplaceDialog() override;

  // Asks about text (as the script's encoding decodes it) and moves the dialog beside the match,
  // whose first character's cell spans matchTop..matchBottom at x; all in screen coordinates, area
  // being the main window's client area. Above the match when it lies in the lower third of the
  // area, otherwise below; centred on an area that is not wider than the dialog.
  void PositionForMatch(const QRect& area, int x, int matchTop, int matchBottom,
                        const QString& text);

  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QSize OuterSize() const;

  QLabel* lblConfirmation = nullptr;
  QLabel* Image1 = nullptr;
  QPushButton* btnReplace = nullptr;
  QPushButton* btnSkip = nullptr;
  QPushButton* btnCancel = nullptr;
  QPushButton* btnReplaceAll = nullptr;
};

// The live confirmation dialog, or none between replace passes.
extern TConfirmReplaceDialog* ConfirmReplaceDialog;

}  // namespace zolt
