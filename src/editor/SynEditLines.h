// The editor's text: a list of lines of Windows-1252 bytes, each with an attached object and
// the highlighter range value that holds at its start. Display-free; the editor control
// observes it to repaint, and builds its undoable edits on InsertText and DeleteText.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "SynEditTypes.h"

namespace zolt {

class TSynCustomHighlighter;

// Text that may span line breaks, one entry per line piece: {"a", "b"} is "a", a line break,
// "b"; {""} is nothing. Pieces keep every byte, so a line holding a CR survives undo.
using TSynTextPieces = std::vector<std::string>;

// The pieces in one string, with separator between each two.
std::string JoinLines(const TSynTextPieces& pieces, std::string_view separator);

struct TSynTextSpan {
  TBufferCoord Begin;
  TBufferCoord End;
};

// Told about every change of the list, programmatic or not (0-based indexes).
class TSynEditLinesObserver {
 public:
  virtual void LinesInserted(int index, int count) = 0;
  virtual void LinesDeleted(int index, int count) = 0;
  virtual void LinesChanged(int index) = 0;
  virtual void LinesReset() = 0;  // Clear or Assign replaced everything
  // Put, Add, Insert or Delete changed the text beneath any recorded edits.
  virtual void LinesChangedByProgram() = 0;
  virtual void LinesUpdateEnded() = 0;

 protected:
  ~TSynEditLinesObserver() = default;
};

// Display-free line list; 0-based indexes. Changes made through it are programmatic: they
// raise no change event and do not set Modified; Clear and Assign also drop the undo history,
// and so do Put, Add, Insert and Delete, after which recorded edits would no longer match.
class TSynEditLines {
 public:
  TSynEditLines();
  ~TSynEditLines();
  TSynEditLines(const TSynEditLines&) = delete;
  TSynEditLines& operator=(const TSynEditLines&) = delete;

  int Count() const { return static_cast<int>(FText.size()); }
  const std::string& Get(int index) const;
  const std::vector<std::string>& Strings() const { return FText; }  // every line, no copy
  void Put(int index, std::string text);
  void Add(std::string text, std::shared_ptr<void> object = {});
  void Insert(int index, std::string text);
  void Delete(int index);
  void Clear();
  void Assign(std::vector<std::string> lines);            // fast bulk load (100,000 lines)
  std::string Text() const;                               // lines joined by CR LF
  const std::shared_ptr<void>& Objects(int index) const;  // attached object per line
  void SetObject(int index, std::shared_ptr<void> object);
  void BeginUpdate();  // nested; no repaint and no change events until the last EndUpdate
  void EndUpdate();
  bool Updating() const { return FUpdateCount > 0; }

  // Inserts at a 1-based position. A position past the end of its line pads the line with
  // blanks first; a position on the line after the last appends a line. Returns the span the
  // inserted text (padding included) now covers.
  TSynTextSpan InsertText(TBufferCoord pos, TSynTextPieces text);
  // Removes the text from begin up to (not including) end and returns it; positions past the
  // end of a line stand for its end.
  TSynTextPieces DeleteText(TBufferCoord begin, TBufferCoord end);
  TSynTextPieces GetText(TBufferCoord begin, TBufferCoord end) const;
  // The nearest position inside the text (a line's end at most).
  TBufferCoord Clamp(TBufferCoord pos) const;

  // The range value at the start of line index, rescanning with the highlighter from the
  // first line that may be out of date, and only as far as needed. A line's scan result that
  // agrees with the value stored for the next line ends the rescan there.
  int RangeAt(TSynCustomHighlighter& highlighter, int index);
  void InvalidateRanges();  // another highlighter: every stored range is unknown

  void SetObserver(TSynEditLinesObserver* observer) { FObserver = observer; }
  // Further observers (e.g. a script's structure kept beside the text), told after the main
  // one, in the order added. An observer removes itself before it goes.
  void AddObserver(TSynEditLinesObserver* observer) { FFurtherObservers.push_back(observer); }
  void RemoveObserver(TSynEditLinesObserver* observer) { std::erase(FFurtherObservers, observer); }

 private:
  struct TRangeState {
    int Range = 0;            // the highlighter's value at the line's start
    bool ScanPending = true;  // the line's end value may differ from the next line's Range
  };

  void CheckIndex(int index) const;
  void MarkChanged(int index);
  void ChangedByProgram();
  void InsertLines(int index, std::vector<std::string> texts);
  void EraseLines(int index, int count);
  template <typename TTell>
  void Notify(const TTell& tell) {
    if (FObserver) tell(*FObserver);
    for (TSynEditLinesObserver* observer : FFurtherObservers)
      tell(*observer);
  }

  // The text as handed to Assign, so a bulk load moves it instead of copying it; the range
  // states run in parallel, the objects too once any line has one.
  std::vector<std::string> FText;
  std::vector<TRangeState> FRanges;
  std::vector<std::shared_ptr<void>> FObjects;
  int FFirstPending = 0;  // no line before it waits for a rescan
  int FUpdateCount = 0;
  TSynEditLinesObserver* FObserver = nullptr;
  std::vector<TSynEditLinesObserver*> FFurtherObservers;
};

}  // namespace zolt
