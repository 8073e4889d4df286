// Find and replace in the main window's editor.
#include "F_Main.h"
#include "platform/SynEdit.h"

namespace zolt {

void TfrmMain::AskSearchOptions(bool) {
  SetStatusText(QStringLiteral("Find and replace are not available yet"));
}

void TfrmMain::RunSearch(bool, bool) {
  SetStatusText(QStringLiteral("Find and replace are not available yet"));
}

TSynReplaceAction TfrmMain::BuffReplaceText(const std::string&, const std::string&, int, int) {
  return TSynReplaceAction::raCancel;
}

}  // namespace zolt
