// The drop-down above the editor that lists the definitions of the script in it, in order:
// it shows the definition the caret is in, and choosing one takes the caret there.
#pragma once

#include <QComboBox>

#include "platform/TextEncoding.h"
#include "scripts/ScriptOutline.h"

namespace zolt {

class TOutlineModel;

class TOutlineBox : public QComboBox {
  Q_OBJECT
 public:
  explicit TOutlineBox(QWidget* parent = nullptr);

  // The names are in the script's encoding.
  void SetOutline(const TOutline& outline, TTextEncoding encoding);
  // Shows the definition that holds the 1-based line, or none between definitions; the box
  // remembers the line for the next outline.
  void ShowEntryAt(int line);

 signals:
  void definitionChosen(int line);  // 1-based, the definition's first line

 private:
  void ShowPlaceholder();

  TOutlineModel* FModel;
  int FLine = 1;
};

}  // namespace zolt
