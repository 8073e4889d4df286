// Search and replace in the editor control: the search engine run over a TSynEdit's lines,
// caret and selection, with the control's OnReplaceText as the question before each
// replacement.
#pragma once

#include <QString>
#include <string>

#include "SynEditSearch.h"

namespace zolt {

class TSynEdit;

// SearchReplace (SynEditSearch.h) on the editor. A replace pass is one undo step. A match
// that is selected is scrolled into view: centred when its line was off-screen, otherwise the
// view stays where it is.
int SearchReplace(TSynEdit& editor, const std::string& search, const std::string& replace,
                  TSynSearchOptions options);
// The same with the dialog's texts, in the editor's encoding: a text it cannot hold raises
// UnencodableTextMessage, as typing it would.
int SearchReplaceText(TSynEdit& editor, const QString& search, const QString& replace,
                      TSynSearchOptions options);

}  // namespace zolt
