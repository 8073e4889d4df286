// The CONFIG button: the highlighting-scheme dialog on the live highlighter.
#include "F_Main.h"

namespace zolt {

void TfrmMain::EditScheme() {
  SetStatusText(QStringLiteral("The scheme dialog is not available yet"));
}

}  // namespace zolt
