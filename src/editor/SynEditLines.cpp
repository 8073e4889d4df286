#include "SynEditLines.h"

#include <algorithm>
#include <string>

#include "SynHighlighter.h"
#include "platform/Messages.h"

namespace zolt {
namespace {

int LengthOf(const std::string& text) {
  return static_cast<int>(text.size());
}

int ScanLineEnd(TSynCustomHighlighter& highlighter, const std::string& text, int range, int index) {
  highlighter.RestoreRange(range);
  highlighter.BeginLine(text, index);
  while (!highlighter.AtLineEnd())
    highlighter.NextToken();
  return highlighter.CurrentRange();
}

}  // namespace

std::string JoinLines(const TSynTextPieces& pieces, std::string_view separator) {
  std::size_t size = 0;
  for (const std::string& piece : pieces)
    size += piece.size() + separator.size();
  std::string text;
  text.reserve(size);
  for (const std::string& piece : pieces) {
    if (&piece != &pieces.front()) text += separator;
    text += piece;
  }
  return text;
}

TSynEditLines::TSynEditLines() = default;
TSynEditLines::~TSynEditLines() = default;

void TSynEditLines::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) {
    RaiseError("List index out of bounds (%d)", {std::to_string(index)});
  }
}

const std::string& TSynEditLines::Get(int index) const {
  CheckIndex(index);
  return FText[static_cast<std::size_t>(index)];
}

void TSynEditLines::Put(int index, std::string text) {
  CheckIndex(index);
  FText[static_cast<std::size_t>(index)] = std::move(text);
  MarkChanged(index);
  ChangedByProgram();
}

void TSynEditLines::Add(std::string text, std::shared_ptr<void> object) {
  std::vector<std::string> added(1);
  added[0] = std::move(text);
  InsertLines(Count(), std::move(added));
  if (object) SetObject(Count() - 1, std::move(object));
  ChangedByProgram();
}

void TSynEditLines::Insert(int index, std::string text) {
  if (index != Count()) CheckIndex(index);
  std::vector<std::string> added(1);
  added[0] = std::move(text);
  InsertLines(index, std::move(added));
  ChangedByProgram();
}

void TSynEditLines::Delete(int index) {
  CheckIndex(index);
  EraseLines(index, 1);
  ChangedByProgram();
}

void TSynEditLines::Clear() {
  Assign({});
}

void TSynEditLines::Assign(std::vector<std::string> lines) {
  FText = std::move(lines);
  FRanges.assign(FText.size(), TRangeState{});
  FObjects.clear();
  FFirstPending = 0;
  Notify([](TSynEditLinesObserver& o) { o.LinesReset(); });
}

std::string TSynEditLines::Text() const {
  return JoinLines(FText, "\r\n");
}

const std::shared_ptr<void>& TSynEditLines::Objects(int index) const {
  static const std::shared_ptr<void> kNone;
  CheckIndex(index);
  return FObjects.empty() ? kNone : FObjects[static_cast<std::size_t>(index)];
}

void TSynEditLines::SetObject(int index, std::shared_ptr<void> object) {
  CheckIndex(index);
  if (FObjects.empty()) {
    if (!object) return;
    FObjects.resize(FText.size());
  }
  FObjects[static_cast<std::size_t>(index)] = std::move(object);
}

void TSynEditLines::BeginUpdate() {
  ++FUpdateCount;
}

void TSynEditLines::EndUpdate() {
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0) Notify([](TSynEditLinesObserver& o) { o.LinesUpdateEnded(); });
}

void TSynEditLines::ChangedByProgram() {
  Notify([](TSynEditLinesObserver& o) { o.LinesChangedByProgram(); });
}

void TSynEditLines::MarkChanged(int index) {
  FRanges[static_cast<std::size_t>(index)].ScanPending = true;
  FFirstPending = std::min(FFirstPending, index);
  Notify([index](TSynEditLinesObserver& o) { o.LinesChanged(index); });
}

void TSynEditLines::InsertLines(int index, std::vector<std::string> texts) {
  const auto at = static_cast<std::size_t>(index);
  const std::size_t count = texts.size();
  FText.insert(FText.begin() + index, std::make_move_iterator(texts.begin()),
               std::make_move_iterator(texts.end()));
  FRanges.insert(FRanges.begin() + index, count, TRangeState{});
  if (!FObjects.empty()) FObjects.insert(FObjects.begin() + index, count, nullptr);
  // The line before the new ones decides their start range.
  const std::size_t before = at == 0 ? 0 : at - 1;
  FRanges[before].ScanPending = true;
  FFirstPending = std::min(FFirstPending, static_cast<int>(before));
  Notify([&](TSynEditLinesObserver& o) { o.LinesInserted(index, static_cast<int>(count)); });
}

void TSynEditLines::EraseLines(int index, int count) {
  FText.erase(FText.begin() + index, FText.begin() + index + count);
  FRanges.erase(FRanges.begin() + index, FRanges.begin() + index + count);
  if (!FObjects.empty()) FObjects.erase(FObjects.begin() + index, FObjects.begin() + index + count);
  const int before = std::max(0, index - 1);
  if (before < Count()) FRanges[static_cast<std::size_t>(before)].ScanPending = true;
  FFirstPending = std::min(FFirstPending, before);
  Notify([&](TSynEditLinesObserver& o) { o.LinesDeleted(index, count); });
}

TBufferCoord TSynEditLines::Clamp(TBufferCoord pos) const {
  pos.Line = std::clamp(pos.Line, 1, std::max(1, Count()));
  const int length = Count() == 0 ? 0 : LengthOf(Get(pos.Line - 1));
  pos.Char = std::clamp(pos.Char, 1, length + 1);
  return pos;
}

TSynTextSpan TSynEditLines::InsertText(TBufferCoord pos, TSynTextPieces pieces) {
  if (pieces.empty()) pieces.emplace_back();
  pos.Char = std::max(pos.Char, 1);
  pos.Line = std::clamp(pos.Line, 1, Count() + 1);
  if (FText.empty()) {
    InsertLines(0, {std::string()});
  } else if (pos.Line == Count() + 1) {
    // A new last line is a line break at the end of the current last one.
    pieces.insert(pieces.begin(), std::string());
    pieces[1].insert(0, static_cast<std::size_t>(pos.Char - 1), ' ');
    pos = {LengthOf(FText.back()) + 1, Count()};
  }
  const int index = pos.Line - 1;
  const int lastLine = pos.Line + static_cast<int>(pieces.size()) - 1;
  if (pos.Char == 1 && pieces.size() > 1 && pieces.back().empty()) {
    // Whole lines go in before the line, which keeps its object and bookmarks.
    pieces.pop_back();
    InsertLines(index, std::move(pieces));
    return {pos, {1, lastLine}};
  }
  std::string& line = FText[static_cast<std::size_t>(index)];
  TBufferCoord begin = pos;
  if (pos.Char > LengthOf(line) + 1) {
    pieces[0].insert(0, static_cast<std::size_t>(pos.Char - 1 - LengthOf(line)), ' ');
    begin.Char = LengthOf(line) + 1;
  }
  const auto at = static_cast<std::size_t>(begin.Char - 1);
  if (pieces.size() == 1) {
    line.insert(at, pieces[0]);
    MarkChanged(index);
    return {begin, {begin.Char + LengthOf(pieces[0]), begin.Line}};
  }
  const TBufferCoord end{LengthOf(pieces.back()) + 1, lastLine};
  const std::string tail = line.substr(at);
  line.erase(at);
  line += pieces[0];
  TSynTextPieces added(std::make_move_iterator(pieces.begin() + 1),
                       std::make_move_iterator(pieces.end()));
  added.back() += tail;
  MarkChanged(index);
  InsertLines(index + 1, std::move(added));
  return {begin, end};
}

TSynTextPieces TSynEditLines::GetText(TBufferCoord begin, TBufferCoord end) const {
  if (FText.empty()) return {""};
  begin = Clamp(begin);
  end = std::max(begin, Clamp(end));
  const std::string& first = Get(begin.Line - 1);
  const auto from = static_cast<std::size_t>(begin.Char - 1);
  if (begin.Line == end.Line)
    return {first.substr(from, static_cast<std::size_t>(end.Char - begin.Char))};
  TSynTextPieces pieces{first.substr(from)};
  for (int line = begin.Line + 1; line < end.Line; ++line)
    pieces.push_back(Get(line - 1));
  pieces.push_back(Get(end.Line - 1).substr(0, static_cast<std::size_t>(end.Char - 1)));
  return pieces;
}

TSynTextPieces TSynEditLines::DeleteText(TBufferCoord begin, TBufferCoord end) {
  TSynTextPieces removed = GetText(begin, end);
  if (FText.empty()) return removed;
  begin = Clamp(begin);
  end = std::max(begin, Clamp(end));
  if (begin.Char == 1 && end.Char == 1 && end.Line > begin.Line) {
    // Whole lines go with their objects; the line after them keeps its own.
    EraseLines(begin.Line - 1, end.Line - begin.Line);
    return removed;
  }
  std::string& first = FText[static_cast<std::size_t>(begin.Line - 1)];
  const auto from = static_cast<std::size_t>(begin.Char - 1);
  const std::string tail = Get(end.Line - 1).substr(static_cast<std::size_t>(end.Char - 1));
  first.erase(from);
  first += tail;
  MarkChanged(begin.Line - 1);
  if (end.Line > begin.Line) EraseLines(begin.Line, end.Line - begin.Line);
  return removed;
}

int TSynEditLines::RangeAt(TSynCustomHighlighter& highlighter, int index) {
  CheckIndex(index);
  if (FFirstPending == 0) {
    highlighter.ClearRange();
    FRanges.front().Range = highlighter.CurrentRange();
  }
  for (int i = FFirstPending; i < index; ++i) {
    TRangeState& line = FRanges[static_cast<std::size_t>(i)];
    if (!line.ScanPending) continue;
    line.ScanPending = false;
    const int end = ScanLineEnd(highlighter, FText[static_cast<std::size_t>(i)], line.Range, i);
    TRangeState& next = FRanges[static_cast<std::size_t>(i) + 1];
    if (next.Range != end) {
      next.Range = end;
      next.ScanPending = true;
    }
  }
  FFirstPending = std::max(FFirstPending, index);
  return FRanges[static_cast<std::size_t>(index)].Range;
}

void TSynEditLines::InvalidateRanges() {
  for (TRangeState& line : FRanges)
    line.ScanPending = true;
  FFirstPending = 0;
}

}  // namespace zolt
