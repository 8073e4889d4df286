// The editor's search and replace, as a plain engine over an abstract target (a line list
// with caret and selection), so that it runs and is tested without a widget. The editor
// control plugs in through SynEditSearchTarget.h.
#pragma once

#include <string>
#include <string_view>

#include "SynEditTypes.h"
#include "platform/TextEncoding.h"

namespace zolt {

// The option flags of a search, with the editor component's bit values.
enum TSynSearchOption : unsigned {
  ssoMatchCase = 0x01,
  ssoWholeWord = 0x02,
  ssoBackwards = 0x04,
  ssoEntireScope = 0x08,  // start at the scope's beginning (its end when backward), not the caret
  ssoSelectedOnly = 0x10,
  ssoReplace = 0x20,
  ssoReplaceAll = 0x40,
  ssoPrompt = 0x80,
};
using TSynSearchOptions = unsigned;

// What the engine searches and edits. Lines and positions are 1-based.
class TSynSearchTarget {
 public:
  virtual ~TSynSearchTarget() = default;
  virtual int LineCount() const = 0;
  // How the lines' bytes and the search texts are read.
  virtual TTextEncoding Encoding() const { return TTextEncoding::Ansi; }
  virtual std::string_view Line(int line) const = 0;
  virtual TBufferCoord CaretXY() const = 0;
  virtual TBufferCoord BlockBegin() const = 0;  // never after BlockEnd
  virtual TBufferCoord BlockEnd() const = 0;
  // Selects from anchor to caret and puts the caret at caret.
  virtual void SetSelection(TBufferCoord anchor, TBufferCoord caret) = 0;
  // Replaces the text from begin up to end as an undoable edit; answers where the new text
  // ends.
  virtual TBufferCoord ReplaceRange(TBufferCoord begin, TBufferCoord end,
                                    const std::string& text) = 0;
  // Edits between the two calls undo as one step.
  virtual void BeginUndoBlock() = 0;
  virtual void EndUndoBlock() = 0;
  // Asked with the match selected; line and column are those of its first character.
  virtual TSynReplaceAction AskReplace(const std::string& search, const std::string& replace,
                                       int line, int column) = 0;
};

// Searches the scope for search and, with ssoReplace, replaces matches with replace. The
// scope is the selection when ssoSelectedOnly is set and something is selected, otherwise the
// whole text, cut at the caret unless ssoEntireScope is set (forward: matches that begin at or
// after the caret; backward: matches that end at or before it). A plain search selects the
// first match in the search direction, caret at its end (forward) or start (backward). A
// replace pass visits the matches in the search direction, asks before each with ssoPrompt
// until the answer "replace all", goes on only with ssoReplaceAll, and undoes as one step.
// Answers the number of matches found, skipped ones included; 0 for an empty search text.
// Matches lie within one line; whole words are bounded by characters that are not letters,
// digits or "_"; without ssoMatchCase, letters match in either case: ASCII and Windows-1252
// ones in ANSI, and in UTF-8 every letter whose other case has as many bytes (so not, say,
// the Kelvin sign against "k").
int SearchReplace(TSynSearchTarget& target, const std::string& search, const std::string& replace,
                  TSynSearchOptions options);

}  // namespace zolt
