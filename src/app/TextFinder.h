// Find and replace in the editor of the main window: the search and replace dialogs, the values
// remembered between searches, find next and previous (F3, Shift+F3), and the question before
// each replacement.
#pragma once

#include <string>

#include "SearchMemory.h"

class QWidget;

namespace zolt {

class TScriptTabs;
class TWindowStatus;
enum class TSynReplaceAction;

class TTextFinder {
 public:
  // The window is the dialogs' parent, and the question before a replacement stays over it;
  // everything must outlive this.
  TTextFinder(QWidget& window, TScriptTabs& tabs, TWindowStatus& status);

  // Asks for the text and the options (and the replacement), then searches.
  void AskSearchOptions(bool replace);
  // Searches again with the values remembered.
  void RunSearch(bool replace, bool backwards);
  // The answer to the editor's question before each replacement.
  TSynReplaceAction ReplaceText(const std::string& search, const std::string& replace, int line,
                                int column);

  TSearchMemory& Memory() { return FSearchMemory; }

 private:
  QWidget& FWindow;
  TScriptTabs& FTabs;
  TWindowStatus& FStatus;
  TSearchMemory FSearchMemory;
};

}  // namespace zolt
