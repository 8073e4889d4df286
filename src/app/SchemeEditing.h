// The CONFIG button's dialog: the highlighting scheme edited on the live highlighter, every open
// script's editor following it, and the scheme file written on OK.
#pragma once

#include <string>

class QWidget;

namespace zolt {

class TScriptTabs;
class TSynIrc;

// The named schemes list the words that completion takes from the help file. Throws the scheme
// file's errors.
void EditScheme(QWidget& parent, TSynIrc& highlighter, const TScriptTabs& tabs,
                const std::string& helpFile, const std::string& schemeFile);

}  // namespace zolt
