// The control's state and its edits: text and columns, bookmarks, undoable changes, clipboard
// and the reactions to changes of the line list and the highlighter. The caret and selection
// live in SynEditSelection.cpp; painting, keys and the mouse in SynEditPaint.cpp,
// SynEditKeys.cpp and SynEditMouse.cpp.
#include "SynEdit.h"

#include <QApplication>
#include <QClipboard>
#include <algorithm>

#include "platform/AnsiCodec.h"
#include "platform/TextCodec.h"

namespace zolt {
namespace {

constexpr int kIndentWidth = 2;

constexpr TBufferCoord kNoBookmark{0, 0};

TSynIdentChars DefaultWordChars() {
  TSynIdentChars chars;
  for (int c = 0; c < 256; ++c) {
    const bool letterOrDigit =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    chars[static_cast<std::size_t>(c)] = letterOrDigit || c == '_';
  }
  return chars;
}

// Splits at CR LF, LF and CR, the breaks text from the clipboard or a caller may hold.
TSynTextPieces SplitLines(std::string_view text) {
  TSynTextPieces pieces(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      pieces.emplace_back();
    } else {
      pieces.back() += c;
    }
  }
  return pieces;
}

// The position where text ending at end begins. The first piece of a text spanning lines runs
// to the end of its line, so this holds after text before it was removed.
TBufferCoord BeginOfInserted(TBufferCoord end, const TSynTextPieces& text, int beginLineLength) {
  const int first = static_cast<int>(text.front().size());
  if (text.size() == 1) return {end.Char - first, end.Line};
  return {beginLineLength - first + 1, end.Line - static_cast<int>(text.size()) + 1};
}

}  // namespace

TSynEdit::TSynEdit(QWidget* parent) : QAbstractScrollArea(parent) {
  FLines.SetObserver(this);
  FBookmarks.fill(kNoBookmark);
  FWordChars = DefaultWordChars();
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  connect(&FCaretTimer, &QTimer::timeout, this, [this] {
    FCaretOn = !FCaretOn;
    InvalidateLines(FCaret.Line, FCaret.Line);
  });
  FScrollTimer.setInterval(50);
  connect(&FScrollTimer, &QTimer::timeout, this, [this] { AutoScroll(); });
  SetupFont();
  UpdateGutterWidth();
  UpdateScrollBars();
}

TSynEdit::~TSynEdit() {
  if (FHighlighter) FHighlighter->UnhookClient(this);
  FLines.SetObserver(nullptr);
}

// ---- text and columns --------------------------------------------------------------------

std::string_view TSynEdit::LineText(int line) const {
  if (line < 1 || line > FLines.Count()) return {};
  return FLines.Get(line - 1);
}

int TSynEdit::LineLength(int line) const {
  return static_cast<int>(LineText(line).size());
}

std::size_t TSynEdit::NextOffset(std::string_view text, std::size_t offset) const {
  return offset + std::max<std::size_t>(1, CharLength(text, offset, FEncoding));
}

std::size_t TSynEdit::PreviousOffset(std::string_view text, std::size_t offset) const {
  return offset == 0 ? 0 : CharStart(text, offset - 1, FEncoding);
}

int TSynEdit::NextCharIndex(int line, int charIndex) const {
  return static_cast<int>(NextOffset(LineText(line), static_cast<std::size_t>(charIndex - 1))) + 1;
}

int TSynEdit::PreviousCharIndex(int line, int charIndex) const {
  const std::string_view text = LineText(line);
  if (charIndex > static_cast<int>(text.size()) + 1) return charIndex - 1;
  return static_cast<int>(PreviousOffset(text, static_cast<std::size_t>(charIndex - 1))) + 1;
}

TBufferCoord TSynEdit::StartOfChar(TBufferCoord pos) const {
  if (FEncoding == TTextEncoding::Ansi || pos.Char < 1) return pos;
  const auto offset = static_cast<std::size_t>(pos.Char - 1);
  return {static_cast<int>(Utf8CharStart(LineText(pos.Line), offset)) + 1, pos.Line};
}

int TSynEdit::CharToColumn(int line, int charIndex) const {
  const std::string_view text = LineText(line);
  const int inText = std::min(charIndex - 1, static_cast<int>(text.size()));
  int column = 1;
  int i = 0;
  for (; i < inText; i = static_cast<int>(NextOffset(text, static_cast<std::size_t>(i))))
    column = text[static_cast<std::size_t>(i)] == '\t' ? NextTabColumn(column) : column + 1;
  return column + std::max(0, charIndex - 1 - i);
}

int TSynEdit::ColumnToChar(int line, int column) const {
  const std::string_view text = LineText(line);
  int start = 1;
  for (std::size_t i = 0; i < text.size(); i = NextOffset(text, i)) {
    const int next = text[i] == '\t' ? NextTabColumn(start) : start + 1;
    if (column < next) return static_cast<int>(i) + 1;
    start = next;
  }
  return static_cast<int>(text.size()) + 1 + std::max(0, column - start);
}

int TSynEdit::CharColumn(TBufferCoord pos) const {
  const std::string_view text = LineText(pos.Line);
  const auto inText = std::min(static_cast<std::size_t>(std::max(0, pos.Char - 1)), text.size());
  return static_cast<int>(CharCount(text.substr(0, inText), FEncoding)) + pos.Char -
         static_cast<int>(inText);
}

int TSynEdit::LineWidth(int line) const {
  const std::string_view text = LineText(line);
  // Most lines hold no tab, and then every character takes one column.
  if (text.find('\t') == std::string_view::npos)
    return static_cast<int>(CharCount(text, FEncoding));
  return CharToColumn(line, static_cast<int>(text.size()) + 1) - 1;
}

bool TSynEdit::IsWordChar(char c) const {
  return FWordChars[static_cast<unsigned char>(c)];
}

TSynTextSpan TSynEdit::WordSpanAt(TBufferCoord pos) const {
  const std::string_view text = LineText(pos.Line);
  const int length = static_cast<int>(text.size());
  if (pos.Line < 1 || pos.Line > FLines.Count() || pos.Char < 1 || pos.Char > length + 1) {
    return {pos, pos};
  }
  // A character is classed by its first byte.
  auto right = static_cast<std::size_t>(StartOfChar(pos).Char - 1);
  auto left = right;
  while (right < text.size() && IsWordChar(text[right]))
    right = NextOffset(text, right);
  while (left > 0 && IsWordChar(text[PreviousOffset(text, left)]))
    left = PreviousOffset(text, left);
  return {{static_cast<int>(left) + 1, pos.Line}, {static_cast<int>(right) + 1, pos.Line}};
}

std::string TSynEdit::WordAt(TBufferCoord pos) const {
  const TSynTextSpan span = WordSpanAt(pos);
  if (span.Begin == span.End) return {};
  return std::string(
      LineText(pos.Line).substr(static_cast<std::size_t>(span.Begin.Char - 1),
                                static_cast<std::size_t>(span.End.Char - span.Begin.Char)));
}

std::string TSynEdit::WordAtCursor() const {
  return WordAt(FCaret);
}

TBufferCoord TSynEdit::ClampToLines(TBufferCoord pos) const {
  return StartOfChar({std::max(1, pos.Char), std::clamp(pos.Line, 1, std::max(1, FLines.Count()))});
}

TBufferCoord TSynEdit::LastPos() const {
  const int last = std::max(1, FLines.Count());
  return {LineLength(last) + 1, last};
}

// ---- bookmarks ---------------------------------------------------------------------------

bool TSynEdit::GetBookmark(int number, TBufferCoord& pos) const {
  if (number < 0 || number > 9 || FBookmarks[static_cast<std::size_t>(number)].Line == 0) {
    return false;
  }
  pos = FBookmarks[static_cast<std::size_t>(number)];
  return true;
}

void TSynEdit::SetBookmark(int number, TBufferCoord pos) {
  if (number < 0 || number > 9) return;
  FBookmarks[static_cast<std::size_t>(number)] = ClampToLines(pos);
  viewport()->update();
}

void TSynEdit::ClearBookmark(int number) {
  if (number < 0 || number > 9) return;
  FBookmarks[static_cast<std::size_t>(number)] = kNoBookmark;
  viewport()->update();
}

// ---- edits through the control -----------------------------------------------------------

bool TSynEdit::CanEdit() const {
  return !FReadOnly;
}

void TSynEdit::SetModified(bool value) {
  FUndoList.SetModified(value);
  ReportModified();
}

void TSynEdit::ReportModified() {
  const bool modified = Modified();
  if (modified == FReportedModified) return;
  FReportedModified = modified;
  emit modifiedChanged(modified);
}

void TSynEdit::EditDone() {
  ReportModified();
  EnsureCursorPosVisible();
  if (FLines.Updating()) {
    FChangePending = true;
  } else {
    emit changed();
  }
}

void TSynEdit::DeleteSelection() {
  if (!SelAvail()) return;
  const TSynCaretState before = CaretState();
  const TBufferCoord begin = BlockBegin();
  const TBufferCoord end = BlockEnd();
  TBufferCoord caret = begin;
  switch (FSelectionMode) {
    case TSynSelectionMode::smNormal:
      FUndoList.Delete(FLines, begin, end, before);
      break;
    case TSynSelectionMode::smColumn: {
      // Taken once: the columns come from the characters at the block's ends, and deleting from
      // the top line can shift the column of the end that lies there.
      const auto [left, right] = SelectedColumns(begin.Line);
      FUndoList.BeginBlock();
      for (int line = begin.Line; line <= end.Line; ++line) {
        FUndoList.Delete(FLines, {ColumnToChar(line, left), line},
                         {ColumnToChar(line, right), line}, before);
      }
      FUndoList.EndBlock();
      caret = {ColumnToChar(begin.Line, left), begin.Line};
      break;
    }
    case TSynSelectionMode::smLine:
      DeleteWholeLines(begin.Line, std::min(end.Line, FLines.Count()), before);
      return;
  }
  MoveCaretTo(caret, false);
}

// Removes lines first to last with the line break after them, or before them when they are the
// last lines (an emptied list keeps one empty line), and puts the caret where they began.
void TSynEdit::DeleteWholeLines(int first, int last, const TSynCaretState& before) {
  if (last < FLines.Count()) {
    FUndoList.Delete(FLines, {1, first}, {1, last + 1}, before);
  } else if (first > 1) {
    FUndoList.Delete(FLines, {LineLength(first - 1) + 1, first - 1}, {LineLength(last) + 1, last},
                     before);
  } else {
    FUndoList.Delete(FLines, {1, 1}, {LineLength(last) + 1, last}, before);
  }
  MoveCaretTo(ClampToLines({1, first}), false);
}

void TSynEdit::InsertPieces(TSynTextPieces text, TSynMergeKind merge) {
  const TSynCaretState before = CaretState();
  // Replacing a selection is one step; plain insertions stay open to merging.
  const bool replacing = SelAvail();
  if (replacing) {
    FUndoList.BeginBlock();
    DeleteSelection();
  }
  const TSynTextSpan span = FUndoList.Insert(FLines, FCaret, std::move(text), before, merge);
  if (replacing) FUndoList.EndBlock();
  MoveCaretTo(span.End, false);
}

void TSynEdit::InsertColumnPieces(const TSynTextPieces& text) {
  const TSynCaretState before = CaretState();
  FUndoList.BeginBlock();
  DeleteSelection();
  const int column = CharToColumn(FCaret.Line, FCaret.Char);
  TBufferCoord end = FCaret;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int line = FCaret.Line + static_cast<int>(i);
    const TBufferCoord at = line > FLines.Count() ? TBufferCoord{column, line}
                                                  : TBufferCoord{ColumnToChar(line, column), line};
    end = FUndoList.Insert(FLines, at, {text[i]}, before).End;
  }
  FUndoList.EndBlock();
  MoveCaretTo(end, false);
}

QString TSynEdit::DecodedText(std::string_view bytes) const {
  return DecodeText(bytes, FEncoding);
}

std::optional<std::string> TSynEdit::EncodedText(QStringView text) const {
  return EncodeText(text, FEncoding);
}

std::optional<std::string> TSynEdit::EncodeInput(const QString& text) {
  qsizetype bad = -1;
  std::optional<std::string> bytes = EncodeText(text, FEncoding, &bad);
  // Only Windows-1252 text can gain the character by becoming UTF-8 (UTF-8 refuses no more
  // than a lone surrogate).
  const bool convertible = FEncoding == TTextEncoding::Ansi && OnUnstorableText;
  if (!bytes && convertible && OnUnstorableText(text, bad))
    bytes = EncodeText(text, FEncoding, &bad);
  if (!bytes) emit statusMessage(UnencodableTextMessage(text, bad));
  return bytes;
}

void TSynEdit::InsertUserText(const QString& text) {
  const std::optional<std::string> bytes = EncodeInput(text);
  if (!bytes || !CanEdit()) return;
  TSynTextPieces pieces = SplitLines(*bytes);
  if (FSelectionMode == TSynSelectionMode::smColumn) {
    InsertColumnPieces(pieces);
  } else {
    InsertPieces(std::move(pieces));
  }
  EditDone();
}

void TSynEdit::SetSelText(const std::string& text) {
  FUndoList.BreakMerge();
  InsertPieces(SplitLines(text));
  EditDone();
}

void TSynEdit::ReplaceAllLines(TSynTextPieces lines) {
  const TSynCaretState before = CaretState();
  FUndoList.BeginBlock();
  FUndoList.Delete(FLines, {1, 1}, LastPos(), before);
  FUndoList.Insert(FLines, {1, 1}, std::move(lines), before);
  FUndoList.EndBlock();
  MoveCaretTo(ClampToLines(FCaret), false);
  EditDone();
}

void TSynEdit::TypeText(const std::string& text) {
  if (!FInsertMode && !SelAvail() && FCaret.Char <= LineLength(FCaret.Line)) {
    // Overwriting replaces as many characters as are typed, within the line.
    const TSynCaretState before = CaretState();
    const std::string_view line = LineText(FCaret.Line);
    auto end = static_cast<std::size_t>(FCaret.Char - 1);
    for (std::size_t typed = CharCount(text, FEncoding); typed > 0 && end < line.size(); --typed)
      end = NextOffset(line, end);
    FUndoList.BeginBlock();
    FUndoList.Delete(FLines, FCaret, {static_cast<int>(end) + 1, FCaret.Line}, before);
    const TSynTextSpan span = FUndoList.Insert(FLines, FCaret, {text}, before);
    FUndoList.EndBlock();
    MoveCaretTo(span.End, false);
  } else {
    InsertPieces({text}, SelAvail() ? TSynMergeKind::None : TSynMergeKind::Typing);
  }
  EditDone();
}

void TSynEdit::DeleteSpan(TBufferCoord begin, TBufferCoord end, TSynMergeKind merge) {
  FUndoList.Delete(FLines, begin, end, CaretState(), merge);
  MoveCaretTo(begin, false);
  EditDone();
}

void TSynEdit::JoinWithNextLine() {
  const TSynCaretState before = CaretState();
  const TBufferCoord caret = FCaret;
  FUndoList.BeginBlock();
  // A caret past the end of its line pulls the next line up to the caret.
  if (caret.Char > LineLength(caret.Line) + 1) FUndoList.Insert(FLines, caret, {""}, before);
  FUndoList.Delete(FLines, caret, {1, caret.Line + 1}, before);
  FUndoList.EndBlock();
  MoveCaretTo(caret, false);
  EditDone();
}

void TSynEdit::LineBreak(bool moveCaret) {
  const TSynCaretState before = CaretState();
  FUndoList.BeginBlock();
  DeleteSelection();
  const TBufferCoord at{std::min(FCaret.Char, LineLength(FCaret.Line) + 1), FCaret.Line};
  std::string indent;
  if (moveCaret) {
    const std::string_view text = LineText(at.Line);
    while (static_cast<int>(indent.size()) < at.Char - 1 &&
           (text[indent.size()] == ' ' || text[indent.size()] == '\t')) {
      indent += text[indent.size()];
    }
  }
  const TSynTextSpan span = FUndoList.Insert(FLines, at, {"", indent}, before);
  FUndoList.EndBlock();
  MoveCaretTo(moveCaret ? span.End : at, false);
  EditDone();
}

void TSynEdit::IndentLines(bool indent) {
  const auto [first, last] = SelectedLineRange();
  if (FLines.Count() == 0) return;
  const TSynCaretState before = CaretState();
  std::vector<int> shift(static_cast<std::size_t>(last - first + 1), 0);
  FUndoList.BeginBlock();
  for (int line = first; line <= last; ++line) {
    const std::string_view text = LineText(line);
    int& delta = shift[static_cast<std::size_t>(line - first)];
    if (indent && !text.empty()) {
      FUndoList.Insert(FLines, {1, line}, {std::string(kIndentWidth, ' ')}, before);
      delta = kIndentWidth;
    } else if (!indent) {
      while (-delta < kIndentWidth && -delta < static_cast<int>(text.size()) &&
             text[static_cast<std::size_t>(-delta)] == ' ') {
        --delta;
      }
      if (delta < 0) FUndoList.Delete(FLines, {1, line}, {1 - delta, line}, before);
    }
  }
  FUndoList.EndBlock();
  // Copied in: clang 14 (the fuzz build) cannot capture a structured binding.
  const auto shifted = [&, first = first, last = last](TBufferCoord pos) {
    if (pos.Line < first || pos.Line > last || pos.Char == 1) return pos;
    return TBufferCoord{std::max(1, pos.Char + shift[static_cast<std::size_t>(pos.Line - first)]),
                        pos.Line};
  };
  FCaret = shifted(FCaret);
  FBlockBegin = shifted(FBlockBegin);
  FBlockEnd = shifted(FBlockEnd);
  viewport()->update();
  EditDone();
  emit caretMoved();
}

void TSynEdit::DropMove(TBufferCoord pos) {
  const TSynCaretState before = CaretState();
  const TSynTextPieces text = SelPieces();
  if (FSelectionMode == TSynSelectionMode::smLine) pos.Char = 1;
  FUndoList.BeginBlock();
  TBufferCoord end;
  if (pos >= BlockEnd()) {
    // Insert first, then remove the selection before it; the inserted text's end keeps its
    // distance from the end of the text.
    end = FUndoList.Insert(FLines, pos, text, before).End;
    const int linesAfter = FLines.Count() - end.Line;
    const int charsAfter = LineLength(end.Line) - end.Char + 1;
    DeleteSelection();
    end.Line = FLines.Count() - linesAfter;
    end.Char = LineLength(end.Line) - charsAfter + 1;
  } else {
    DeleteSelection();
    end = FUndoList.Insert(FLines, pos, text, before).End;
  }
  FUndoList.EndBlock();
  const int beginLine = end.Line - static_cast<int>(text.size()) + 1;
  MoveCaretTo(BeginOfInserted(end, text, LineLength(beginLine)), false);
  MoveCaretTo(end, true);
  EditDone();
}

void TSynEdit::BeginUndoBlock() {
  FUndoList.BeginBlock();
}

void TSynEdit::EndUndoBlock() {
  FUndoList.EndBlock();
}

void TSynEdit::ApplyUndoResult(const std::optional<TSynCaretState>& state) {
  if (!state) return;
  RestoreCaretState(*state);
  EditDone();
}

void TSynEdit::Undo() {
  if (CanEdit()) ApplyUndoResult(FUndoList.Undo(FLines));
}

void TSynEdit::Redo() {
  if (CanEdit()) ApplyUndoResult(FUndoList.Redo(FLines));
}

// ---- encoding ----------------------------------------------------------------------------

void TSynEdit::SetEncoding(TTextEncoding encoding) {
  if (encoding == FEncoding) return;
  FEncoding = encoding;
  FCaret = ClampToLines(FCaret);
  FBlockBegin = ClampToLines(FBlockBegin);
  FBlockEnd = ClampToLines(FBlockEnd);
  FDesiredColumn = CharToColumn(FCaret.Line, FCaret.Char);
  RecomputeMaxWidth();
  UpdateScrollBars();
  viewport()->update();
  emit caretMoved();
}

void TSynEdit::ConvertToUtf8() {
  if (FEncoding == TTextEncoding::Utf8) return;
  // A position keeps its character: the bytes before it are converted as well.
  const auto converted = [this](TBufferCoord pos) {
    const std::string_view text = LineText(pos.Line);
    const auto inText = std::min(static_cast<std::size_t>(std::max(0, pos.Char - 1)), text.size());
    const int grown = static_cast<int>(AnsiToUtf8(text.substr(0, inText)).size() - inText);
    return TBufferCoord{pos.Char + grown, pos.Line};
  };
  const auto convertedSpan = [&](TBufferCoord begin, int length) {
    return converted({begin.Char + length, begin.Line}).Char - converted(begin).Char;
  };
  FCaret = converted(FCaret);
  FBlockBegin = converted(FBlockBegin);
  FBlockEnd = converted(FBlockEnd);
  for (TBufferCoord& mark : FBookmarks) {
    if (mark.Line > 0) mark = converted(mark);
  }
  for (TSynMarkedSpan& mark : FMarkedSpans) {
    mark.Length = convertedSpan(mark.Begin, mark.Length);
    mark.Begin = converted(mark.Begin);
  }
  for (TSynProblemMark& mark : FProblemMarks) {
    mark.Length = convertedSpan(mark.Begin, mark.Length);
    mark.Begin = converted(mark.Begin);
    mark.Message = AnsiToUtf8(mark.Message);
  }
  FEncoding = TTextEncoding::Utf8;
  FLines.BeginUpdate();
  for (int index = 0; index < FLines.Count(); ++index) {
    const std::string& line = FLines.Get(index);
    const bool ascii = std::all_of(line.begin(), line.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) FLines.Put(index, AnsiToUtf8(line));
  }
  FLines.EndUpdate();
  FUndoList.Clear();  // also when no line changed: every step was recorded as ANSI
  RecomputeMaxWidth();
  UpdateScrollBars();
  viewport()->update();
  emit caretMoved();
  emit changed();
}

void TSynEdit::CopyToClipboard() {
  if (!SelAvail()) return;
  QGuiApplication::clipboard()->setText(SelTextForClipboard());
}

void TSynEdit::CutToClipboard() {
  if (!CanEdit() || !SelAvail()) return;
  CopyToClipboard();
  FUndoList.BreakMerge();
  DeleteSelection();
  EditDone();
}

void TSynEdit::PasteFromClipboard() {
  if (!CanEdit()) return;
  const QString text = QGuiApplication::clipboard()->text();
  if (text.isEmpty()) return;
  FUndoList.BreakMerge();
  InsertUserText(text);
}

// ---- reactions to the lines and the highlighter -------------------------------------------

void TSynEdit::SetHighlighter(TSynCustomHighlighter* highlighter) {
  if (FHighlighter == highlighter) return;
  if (FHighlighter) FHighlighter->UnhookClient(this);
  FHighlighter = highlighter;
  if (FHighlighter) FHighlighter->HookClient(this);
  FWordChars = FHighlighter ? FHighlighter->WordCharSet() : DefaultWordChars();
  FLines.InvalidateRanges();
  viewport()->update();
}

void TSynEdit::HighlighterChanged(TSynCustomHighlighter* sender) {
  if (sender != FHighlighter) return;
  FWordChars = FHighlighter->WordCharSet();
  viewport()->update();
}

void TSynEdit::HighlighterDestroyed(TSynCustomHighlighter* sender) {
  if (sender != FHighlighter) return;
  FHighlighter = nullptr;
  FWordChars = DefaultWordChars();
  viewport()->update();
}

void TSynEdit::LinesInserted(int index, int count) {
  for (TBufferCoord& mark : FBookmarks) {
    if (mark.Line > index) mark.Line += count;
  }
  MoveProblemMarks(index, count, true);
  FoldRangesLinesInserted(FFoldRanges, index, count);
  FoldRangesLinesInserted(FFolds, index, count);
  UpdateHiddenSpans();
  for (int line = index + 1; line <= index + count; ++line)
    TrackLineWidth(line);
  if (FLines.Updating()) return;
  UpdateGutterWidth();
  UpdateScrollBars();
  InvalidateLines(index, FTopLine + LinesInWindow());
}

void TSynEdit::LinesDeleted(int index, int count) {
  for (TBufferCoord& mark : FBookmarks) {
    if (mark.Line > index + count) {
      mark.Line -= count;
    } else if (mark.Line > index) {
      mark = kNoBookmark;
    }
  }
  MoveProblemMarks(index, count, false);
  FoldRangesLinesDeleted(FFoldRanges, index, count);
  FoldRangesLinesDeleted(FFolds, index, count);
  UpdateHiddenSpans();
  FCaret = ClampToLines(FCaret);
  FBlockBegin = ClampToLines(FBlockBegin);
  FBlockEnd = ClampToLines(FBlockEnd);
  emit caretMoved();
  if (FLines.Updating()) return;
  UpdateGutterWidth();
  UpdateScrollBars();
  InvalidateLines(index, FTopLine + LinesInWindow());
}

void TSynEdit::LinesChanged(int index) {
  const bool wider = TrackLineWidth(index + 1);
  if (FLines.Updating()) return;
  if (wider) UpdateScrollBars();
  // A changed line may change the colours of the lines after it.
  InvalidateLines(index + 1, FHighlighter ? FTopLine + LinesInWindow() : index + 1);
}

void TSynEdit::LinesReset() {
  FUndoList.Clear();
  FBookmarks.fill(kNoBookmark);
  FProblemMarks.clear();
  FFoldRanges.clear();  // another text: its owner hands its ranges
  FFolds.clear();
  FHiddenSpans.clear();
  FCaret = FBlockBegin = FBlockEnd = {1, 1};
  FDesiredColumn = 1;
  FTopLine = 1;
  FLeftColumn = 1;
  RecomputeMaxWidth();
  emit caretMoved();
  if (!FLines.Updating()) LinesUpdateEnded();
}

void TSynEdit::LinesChangedByProgram() {
  FUndoList.Clear();
}

void TSynEdit::LinesUpdateEnded() {
  UpdateGutterWidth();
  UpdateScrollBars();
  viewport()->update();
  if (FChangePending) {
    FChangePending = false;
    emit changed();
  }
}

}  // namespace zolt
