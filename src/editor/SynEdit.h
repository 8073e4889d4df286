// The text editor control of every window: a custom-painted view over a list of lines of
// bytes, Windows-1252 or UTF-8, with caret and selection in (column, line), three selection modes,
// undo, bookmarks, a gutter, the standard key table and a pluggable highlighter.
#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QKeyCombination>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "SynEditDisplayLine.h"
#include "SynEditLines.h"
#include "SynEditTypes.h"
#include "SynEditUndo.h"
#include "SynHighlighter.h"
#include "platform/FoldRanges.h"

class QAction;
class QMenu;
class QPainter;

namespace zolt {

// What a key of the key table does.
enum class TSynEditorCommand {
  ecNone,
  ecUp,
  ecSelUp,
  ecScrollUp,
  ecDown,
  ecSelDown,
  ecScrollDown,
  ecLeft,
  ecSelLeft,
  ecWordLeft,
  ecSelWordLeft,
  ecRight,
  ecSelRight,
  ecWordRight,
  ecSelWordRight,
  ecPageUp,
  ecSelPageUp,
  ecPageTop,
  ecSelPageTop,
  ecPageDown,
  ecSelPageDown,
  ecPageBottom,
  ecSelPageBottom,
  ecLineStart,
  ecSelLineStart,
  ecEditorTop,
  ecSelEditorTop,
  ecLineEnd,
  ecSelLineEnd,
  ecEditorBottom,
  ecSelEditorBottom,
  ecToggleMode,
  ecCopy,
  ecPaste,
  ecCut,
  ecDeleteChar,
  ecDeleteLastChar,
  ecDeleteLastWord,
  ecUndo,
  ecRedo,
  ecLineBreak,
  ecInsertLine,
  ecTab,
  ecShiftTab,
  ecSelectAll,
  ecBlockIndent,
  ecBlockUnindent,
  ecDeleteWord,
  ecDeleteLine,
  ecDeleteEOL,
  ecGotoMarker0,
  ecGotoMarker9 = ecGotoMarker0 + 9,
  ecSetMarker0,
  ecSetMarker9 = ecSetMarker0 + 9,
  ecNormalSelect,
  ecColumnSelect,
  ecLineSelect,
  ecFoldBlock,
  ecUnfoldBlock,
  ecFoldChord,  // the first key of the chords that fold or unfold everything
};

struct TSynKeyBinding {
  int Key;  // a Qt::Key value
  Qt::KeyboardModifiers Modifiers;
  TSynEditorCommand Command;
};

// The control's standard key table (80 bindings) and its folding keys.
const std::vector<TSynKeyBinding>& StandardKeystrokes();

class TSynEdit : public QAbstractScrollArea,
                 private TSynHighlighterClient,
                 private TSynEditLinesObserver {
  Q_OBJECT
 public:
  explicit TSynEdit(QWidget* parent = nullptr);
  ~TSynEdit() override;

  TSynEditLines& Lines() { return FLines; }
  const TSynEditLines& Lines() const { return FLines; }
  // Whether the text differs from the one last loaded or saved; undoing back to that text
  // clears it again.
  bool Modified() const { return FUndoList.Modified(); }
  // false marks the text as it stands as the saved one.
  void SetModified(bool value);

  // How the lines' bytes are read: Windows-1252, a character a byte (the default), or UTF-8,
  // where a character is a well-formed sequence or else a byte on its own, drawn in one cell.
  // Positions stay byte columns; in UTF-8 the caret and the selection never stand inside a
  // character (a position set from outside goes back to the start of its character).
  TTextEncoding Encoding() const { return FEncoding; }
  void SetEncoding(TTextEncoding encoding);  // kept through Lines().Assign and Clear
  // Re-encodes every line from Windows-1252 to UTF-8 and reads the lines as UTF-8 from then on;
  // the caret, the selection, bookmarks and marks stay on their characters. The undo history
  // goes (its steps hold the old bytes); Modified stays as it was, so an unmodified text counts
  // as saved in UTF-8 (the owner converts its file alike). Raises changed.
  void ConvertToUtf8();
  // Text in the control's encoding, from and to what the user sees.
  QString DecodedText(std::string_view bytes) const;
  std::optional<std::string> EncodedText(QStringView text) const;
  // The column of a position as the user counts it: 1 + the characters before it on its line
  // (a tab is one), so the byte column itself in ANSI.
  int CharColumn(TBufferCoord pos) const;

  // 1-based. Setting raises column 0 to 1, brings a line past the end back to the last line
  // and empties the selection at the caret.
  TBufferCoord CaretXY() const { return FCaret; }
  void SetCaretXY(TBufferCoord pos);
  TBufferCoord BlockBegin() const;  // never after BlockEnd
  TBufferCoord BlockEnd() const;
  void SetBlockBegin(TBufferCoord pos);  // both ends move there (empty selection)
  void SetBlockEnd(TBufferCoord pos);    // only the end moves; BlockBegin stays
  bool SelAvail() const;
  std::string SelText() const;  // lines joined by CR LF
  void SelectAll();
  // Replaces the selection (or inserts at the caret) as an edit through the control.
  void SetSelText(const std::string& text);
  // Replaces the whole text by these lines as one edit through the control (undoable).
  void ReplaceAllLines(TSynTextPieces lines);

  std::string WordAtCursor() const;
  std::string WordAt(TBufferCoord pos) const;
  // Top-left pixel of the character cell, in the control's own coordinates (mapToGlobal on the
  // control gives the screen point).
  QPoint RowColumnToPixels(TBufferCoord pos) const;
  TBufferCoord PixelsToRowColumn(QPoint pos) const;  // the inverse, clamped to the text's lines

  int LineHeight() const { return FLineHeight; }
  int CharWidth() const { return FCharWidth; }
  int TopLine() const { return FTopLine; }
  void SetTopLine(int line);
  int LinesInWindow() const;
  void EnsureCursorPosVisible();

  TSynCustomHighlighter* Highlighter() const { return FHighlighter; }
  void SetHighlighter(TSynCustomHighlighter* highlighter);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value) { FReadOnly = value; }
  TSynSelectionMode SelectionMode() const { return FSelectionMode; }
  void SetSelectionMode(TSynSelectionMode mode);
  void SetWantTabs(bool value) { FWantTabs = value; }
  bool InsertMode() const { return FInsertMode; }
  void SetInsertMode(bool value);
  bool GutterVisible() const { return FGutterVisible; }
  void SetGutterVisible(bool visible);
  // Text for the gutter beside a 1-based line in place of its number (Windows-1252 bytes,
  // drawn right-aligned), in a gutter as wide as chars characters.
  void SetGutterText(std::function<std::string(int line)> text, int chars);
  // The family actually drawn: "Courier New" or the system's fixed-pitch stand-in.
  QString FontFamilyUsed() const;

  // Bookmarks 0..9; a bookmark follows its line and goes when its line is deleted.
  bool GetBookmark(int number, TBufferCoord& pos) const;
  void SetBookmark(int number, TBufferCoord pos);
  void ClearBookmark(int number);

  void BeginUndoBlock();  // one undo step for a compound operation
  void EndUndoBlock();
  void Undo();
  void Redo();
  bool CanUndo() const { return FUndoList.CanUndo(); }
  bool CanRedo() const { return FUndoList.CanRedo(); }
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();

  void ExecuteCommand(TSynEditorCommand command);
  // Runs a key as if it were pressed, text aside: OnKeyDown first, then the key table (both see
  // either Enter key as Qt::Key_Return). False when neither acts on it.
  bool ExecuteKey(QKeyCombination key);

  // The context menu opens on a right-click, which first moves the caret to the click unless it
  // falls in the selection, and on the Menu key or Shift+F10, under the caret. Its entries press
  // their keys, so each does exactly what its key does.
  //
  // The menu as it would open now: what OnContextMenu puts in it, or else the standard entries.
  std::unique_ptr<QMenu> CreateContextMenu();
  // Adds an entry that shows key beside caption and presses it through ExecuteKey.
  QAction* AddKeyAction(QMenu& menu, const QString& caption, QKeyCombination key);
  // The standard entries: Undo, Redo, Cut, Copy, Paste, Delete, Select All, each enabled only
  // when it can act on the text as it stands.
  void AddEditActions(QMenu& menu);
  // The standard entry of one of those commands (ecDeleteChar: Delete).
  QAction* AddEditAction(QMenu& menu, TSynEditorCommand command);

  // Folding (SynEditFolds.cpp). The owner hands the ranges that can fold, ordered by first
  // line; they move with inserted and deleted lines until it hands new ones, and a folded range
  // handed again with the same lines stays folded. A folded range hides the lines after its
  // first. The caret never stands on a hidden line: moving keys pass over folds, and placing
  // the caret or the selection from outside unfolds what hides its line.
  void SetFoldRanges(TFoldRanges ranges);
  const TFoldRanges& FoldRanges() const { return FFoldRanges; }
  const TFoldRanges& Folds() const { return FFolds; }  // the folded ones
  bool IsFolded(int line) const;                       // a range that starts at line is folded
  bool IsLineHidden(int line) const;
  void Fold(int line);  // the range that starts at line
  void Unfold(int line);
  void FoldAtCaret();    // the innermost range around the caret's line not yet folded
  void UnfoldAtCaret();  // the fold on the caret's line
  void FoldAllDefinitions();
  void UnfoldAll();
  void ShowLine(int line);  // unfolds whatever hides the line

  // Spans marked over their own colours (a brace and its partner, say). The control only
  // paints them: whoever sets them moves them when the text changes.
  void SetMarkedSpans(std::vector<TSynMarkedSpan> spans);
  const std::vector<TSynMarkedSpan>& MarkedSpans() const { return FMarkedSpans; }

  // Problems in line and column order (the control sorts them). Each one follows its line as
  // lines are inserted or deleted above it.
  void SetProblemMarks(std::vector<TSynProblemMark> marks);
  const std::vector<TSynProblemMark>& ProblemMarks() const { return FProblemMarks; }
  // The next problem that starts after pos (before it, backwards), round past the text's end;
  // null without problems.
  const TSynProblemMark* NextProblemMark(TBufferCoord pos, bool backwards) const;
  // The messages of the problems under a point of the control (in the gutter: of its line),
  // one a line; empty when none.
  QString ProblemTextAt(QPoint pos) const;

  // Runs before the key table; key is a Qt::Key value; setting it to 0 consumes the key.
  std::function<void(int& key, Qt::KeyboardModifiers modifiers)> OnKeyDown;
  // Asked before each replacement of a prompted replace pass.
  std::function<TSynReplaceAction(const std::string& search, const std::string& replace, int line,
                                  int column)>
      OnReplaceText;
  // Fills the context menu in place of the standard entries (AddEditActions adds them back).
  std::function<void(QMenu& menu)> OnContextMenu;
  // Asked when typed, pasted or dropped text holds a character that Windows-1252 cannot hold,
  // with the text and that character's index (UnencodableTextMessage names it). Answering true
  // once the control can hold it (after ConvertToUtf8) inserts the text; otherwise the text is
  // refused with statusMessage, as without the hook.
  std::function<bool(const QString& text, qsizetype index)> OnUnstorableText;

 signals:
  void changed();  // every edit made through the control
  void modifiedChanged(bool modified);
  void doubleClicked();
  void statusMessage(const QString& text);  // e.g. refused input
  // The caret may stand somewhere else: it moved, or the text changed around it. It can come
  // in the middle of an edit, so a receiver that reads the text should do so later.
  void caretMoved();
  // A left click that selected nothing, with the modifiers held when it was released.
  void clicked(TBufferCoord pos, Qt::KeyboardModifiers modifiers);
  // The caret went to a bookmark, from there.
  void jumpedToBookmark(TBufferCoord from);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool viewportEvent(QEvent* event) override;  // SynEditProblems.cpp: the problems' tool tips

 private:
  // TSynHighlighterClient
  void HighlighterChanged(TSynCustomHighlighter* sender) override;
  void HighlighterDestroyed(TSynCustomHighlighter* sender) override;
  // TSynEditLinesObserver
  void LinesInserted(int index, int count) override;
  void LinesDeleted(int index, int count) override;
  void LinesChanged(int index) override;
  void LinesReset() override;
  void LinesChangedByProgram() override;
  void LinesUpdateEnded() override;

  // Text and columns (SynEdit.cpp)
  int LineLength(int line) const;
  std::string_view LineText(int line) const;
  // Display columns: a character starting before charIndex counts whole.
  int CharToColumn(int line, int charIndex) const;
  int ColumnToChar(int line, int column) const;  // the character in that column
  // Byte offsets of the character after (before) the one at offset, in the encoding.
  std::size_t NextOffset(std::string_view text, std::size_t offset) const;
  std::size_t PreviousOffset(std::string_view text, std::size_t offset) const;
  // 1-based: the character after (before) the one at charIndex; past the line's end, a column.
  int NextCharIndex(int line, int charIndex) const;
  int PreviousCharIndex(int line, int charIndex) const;
  TBufferCoord StartOfChar(TBufferCoord pos) const;  // the start of the character holding pos
  int LineWidth(int line) const;                     // display columns the line's text takes
  bool IsWordChar(char c) const;
  TSynTextSpan WordSpanAt(TBufferCoord pos) const;
  TBufferCoord ClampToLines(TBufferCoord pos) const;  // and to the start of a character
  TBufferCoord LastPos() const;

  // Caret and selection
  TSynCaretState CaretState() const;
  void RestoreCaretState(const TSynCaretState& state);
  void MoveCaretTo(TBufferCoord pos, bool select, bool keepColumn = false);
  TSynTextPieces SelPieces() const;  // the selected text, one piece per line
  void ExportPrimarySelection();
  QString SelTextForClipboard() const;  // line breaks as this desktop's clipboard expects
  // Display columns [first, last) of line that the selection covers; empty when none.
  std::pair<int, int> SelectedColumns(int line) const;
  std::pair<int, int> SelectedLineRange() const;  // lines a block command acts on

  // Edits through the control (undoable)
  bool CanEdit() const;
  void EditDone();
  void ReportModified();  // modifiedChanged when Modified() is no longer what was reported
  void DeleteSelection();
  void DeleteWholeLines(int first, int last, const TSynCaretState& before);
  void InsertPieces(TSynTextPieces text, TSynMergeKind merge = TSynMergeKind::None);
  void InsertColumnPieces(const TSynTextPieces& text);
  void InsertUserText(const QString& text);  // at the caret, replacing any selection
  // The text's bytes; text the encoding cannot hold goes to OnUnstorableText, then is refused.
  std::optional<std::string> EncodeInput(const QString& text);
  void TypeText(const std::string& text);
  void TypeUserText(const QString& text);
  void DeleteSpan(TBufferCoord begin, TBufferCoord end, TSynMergeKind merge);
  void JoinWithNextLine();
  void LineBreak(bool moveCaret);
  void IndentLines(bool indent);
  void ApplyUndoResult(const std::optional<TSynCaretState>& state);

  // Commands (SynEditKeys.cpp)
  void ExecuteMove(TSynEditorCommand command);
  void ExecuteEdit(TSynEditorCommand command);
  int CharClass(char c) const;  // 0 blank, 1 word character, 2 any other
  TBufferCoord WordLeftOf(TBufferCoord pos) const;
  TBufferCoord WordRightOf(TBufferCoord pos) const;
  void ScrollLines(int delta);
  void DeleteLastChar();
  void DeleteChar();
  void DeleteLine();
  void ToggleBookmark(int number);
  void GotoBookmark(int number);

  // Context menu (SynEditMenu.cpp)
  bool CanRunFromMenu(TSynEditorCommand command) const;
  void ShowContextMenuAtCaret();

  // View (SynEditPaint.cpp)
  void SetupFont();
  void ApplyFont();
  void UpdateScrollBars();
  void SetLeftColumn(int column);
  void UpdateGutterWidth();
  int TextLeft() const;
  int VisibleColumns() const;
  int ColumnX(int column) const;
  void InvalidateLines(int firstLine, int lastLine);
  bool TrackLineWidth(int line);  // true when the line is wider than any seen before
  void RecomputeMaxWidth();
  void PaintLine(QPainter& painter, int line, int y, const QColor& background);
  // The characters of the cells from column from up to column to, each in its own cell, in the
  // font of style (a TFontStyles).
  void DrawCells(QPainter& painter, const TDisplayLine& display, int from, int to, int y,
                 int style);
  void PaintGutter(QPainter& painter, int firstRow, int lastRow);
  void PaintCaret(QPainter& painter);
  // Text and background colour of a token painted with the attribute (none: plain text).
  std::pair<QColor, QColor> RunColours(const TSynHighlighterAttributes* attribute,
                                       const QColor& background) const;
  int RunStyle(const TSynHighlighterAttributes* attribute) const;  // an index of FFonts
  // SynEditMarks.cpp. shown: the line as drawn; attribute: the token's under the mark.
  void PaintMark(QPainter& painter, const TSynMarkedSpan& mark, int y, const TDisplayLine& shown,
                 const TSynHighlighterAttributes* attribute, const QColor& background);
  QColor TextBackground() const;
  void RestartCaretBlink();
  // SynEditProblems.cpp: the problem marks of a line, their wavy lines and gutter mark.
  std::pair<std::vector<TSynProblemMark>::const_iterator,
            std::vector<TSynProblemMark>::const_iterator>
  ProblemMarksOfLine(int line) const;
  void PaintProblemLines(QPainter& painter, int line, int y);
  // In the gutter's mark cell, where no bookmark stands.
  void PaintProblemGutterMark(QPainter& painter, int line, const QRect& cell);
  void MoveProblemMarks(int index, int count, bool inserted);

  // Folds (SynEditFolds.cpp). Rows count the lines in view: a fold's hidden lines take none.
  static constexpr int kFoldMarkWidth = 12;  // the fold marks' column, right in the gutter
  struct THiddenSpan {
    int First;  // 1-based, the first hidden line
    int Last;
    int HiddenBefore;  // lines hidden by the spans before this one
  };
  void FoldsChanged();                                  // after folds were made or opened
  void InvalidateFoldMarks(const TFoldRanges& before);  // after the ranges were handed again
  void UpdateHiddenSpans();                             // after the folds moved with the lines
  const THiddenSpan* HiddenSpanAt(int line) const;      // the span that holds line, if any
  int RowOfLine(int line) const;                        // 0-based; a hidden line's is its fold's
  int LineAtRow(int row) const;                         // clamped to the rows there are
  int RowCount() const;
  int TopRow() const { return RowOfLine(FTopLine); }
  void SetTopRow(int row);
  int LineY(int line) const;              // of the row the line stands in
  int NextShownLine(int line) const;      // the next line in view, past the last line when none
  int PreviousShownLine(int line) const;  // 0 when none
  // A move's target on a hidden line, moved on to the line beyond its fold (forward) or to the
  // end of the fold's first line.
  TBufferCoord PassOverFolds(TBufferCoord target, bool forward) const;
  void ExecuteFoldCommand(TSynEditorCommand command);
  bool ExecuteFoldChord(int key, Qt::KeyboardModifiers modifiers);
  int FoldMarkLeft() const;
  bool ToggleFoldAtMark(QPoint point);  // a click on a fold mark in the gutter
  void PaintFoldMark(QPainter& painter, int line, int y);
  void PaintFoldedMarker(QPainter& painter, int line, int y);

  // Mouse (SynEditMouse.cpp)
  bool InSelection(TBufferCoord pos) const;
  void StartDrag();
  void DropMove(TBufferCoord pos);
  void AutoScroll();

  TSynEditLines FLines;
  TTextEncoding FEncoding = TTextEncoding::Ansi;
  TSynEditUndoList FUndoList;
  TSynCustomHighlighter* FHighlighter = nullptr;
  TSynIdentChars FWordChars;

  TBufferCoord FCaret;
  TBufferCoord FBlockBegin;  // the selection's anchor
  TBufferCoord FBlockEnd;    // the selection's moving end
  int FDesiredColumn = 1;    // display column kept while moving up and down
  TSynSelectionMode FSelectionMode = TSynSelectionMode::smNormal;
  std::array<TBufferCoord, 10> FBookmarks;  // Line 0: not set
  bool FPrimaryPending = false;             // keys changed the selection since it was last exported

  bool FReportedModified = false;
  bool FChangePending = false;  // an edit made while the lines were updating
  bool FReadOnly = false;
  bool FWantTabs = false;
  bool FInsertMode = true;
  bool FGutterVisible = true;
  std::function<std::string(int line)> FGutterText;  // none: line numbers
  int FGutterChars = 0;

  std::array<QFont, 16> FFonts;                             // by TFontStyles
  std::unordered_map<std::uint64_t, qreal> FGlyphAdvances;  // by style and code point
  int FCharWidth = 8;
  int FLineHeight = 16;
  int FAscent = 12;
  int FGutterWidth = 0;
  int FTopLine = 1;
  int FLeftColumn = 1;
  int FMaxWidth = 0;  // display columns of the longest line seen
  bool FSyncingScrollBars = false;

  QTimer FCaretTimer;
  bool FCaretOn = true;

  bool FMouseSelecting = false;
  bool FDragPending = false;  // pressed inside the selection: a drag may start
  bool FDragging = false;     // our own drag is running
  QPoint FPressPoint;
  QPoint FLastMousePoint;
  QTimer FScrollTimer;
  TBufferCoord FDropCaret{0, 0};  // where a drop would insert; Line 0 when none

  std::vector<TSynMarkedSpan> FMarkedSpans;
  std::vector<TSynProblemMark> FProblemMarks;  // in line and column order

  TFoldRanges FFoldRanges;
  TFoldRanges FFolds;  // the folded ranges, ordered by First
  std::vector<THiddenSpan> FHiddenSpans;
  bool FFoldChordPending = false;
};

}  // namespace zolt
