// The editor's model without a widget: line list, text edits, undo/redo and the lazy range
// rescan.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "editor/SynEditLines.h"
#include "editor/SynEditUndo.h"
#include "editor/SynHighlighter.h"

namespace zolt {
namespace {

TEST(SynEditLines, ListOperationsAndText) {
  TSynEditLines lines;
  lines.Add("b");
  lines.Insert(0, "a");
  lines.Add("c", std::make_shared<int>(7));
  lines.Put(1, "B");
  EXPECT_EQ(lines.Text(), "a\r\nB\r\nc");
  EXPECT_EQ(*std::static_pointer_cast<int>(lines.Objects(2)), 7);
  EXPECT_EQ(lines.Objects(0), nullptr);
  lines.Delete(0);
  EXPECT_EQ(lines.Strings(), (std::vector<std::string>{"B", "c"}));
  lines.Assign({"x", "y", "z"});
  EXPECT_EQ(lines.Count(), 3);
  EXPECT_EQ(lines.Objects(2), nullptr);
  lines.Clear();
  EXPECT_EQ(lines.Count(), 0);
  EXPECT_EQ(lines.Text(), "");
}

TEST(SynEditLines, IndexOutsideTheListIsAnError) {
  TSynEditLines lines;
  lines.Add("only");
  try {
    lines.Get(5);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "List index out of bounds (5)");
  }
  EXPECT_THROW(lines.Put(-1, ""), std::runtime_error);
  EXPECT_THROW(lines.Insert(2, ""), std::runtime_error);
  EXPECT_THROW(lines.Delete(1), std::runtime_error);
}

TEST(SynEditLines, WholeLineEditsLeaveTheObjectsWithTheirLines) {
  TSynEditLines lines;
  lines.Add("a", std::make_shared<int>(1));
  lines.Add("b", std::make_shared<int>(2));
  lines.Add("c", std::make_shared<int>(3));
  lines.InsertText({1, 2}, {"new", ""});
  lines.DeleteText({1, 1}, {1, 2});
  EXPECT_EQ(lines.Strings(), (std::vector<std::string>{"new", "b", "c"}));
  EXPECT_EQ(lines.Objects(0), nullptr);
  EXPECT_EQ(*std::static_pointer_cast<int>(lines.Objects(1)), 2);
}

struct TEditCase {
  const char* Name;
  std::vector<std::string> Before;
  TBufferCoord At;
  TSynTextPieces Text;
  std::vector<std::string> After;
  TSynTextSpan Span;
};

class InsertText : public testing::TestWithParam<TEditCase> {};

TEST_P(InsertText, ChangesLinesAndReportsTheSpan) {
  const TEditCase& c = GetParam();
  TSynEditLines lines;
  lines.Assign(c.Before);
  const TSynTextSpan span = lines.InsertText(c.At, c.Text);
  EXPECT_EQ(lines.Strings(), c.After);
  EXPECT_EQ(span.Begin, c.Span.Begin);
  EXPECT_EQ(span.End, c.Span.End);
  // Removing the span gives back the text as it was.
  lines.DeleteText(span.Begin, span.End);
  EXPECT_EQ(lines.Strings(), c.Before.empty() ? std::vector<std::string>{""} : c.Before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InsertText,
    testing::Values(
        TEditCase{"WithinALine", {"abcd"}, {3, 1}, {"XY"}, {"abXYcd"}, {{3, 1}, {5, 1}}},
        TEditCase{"PastTheEndPadsWithBlanks", {"ab"}, {5, 1}, {"X"}, {"ab  X"}, {{3, 1}, {6, 1}}},
        TEditCase{"LineBreakSplits", {"abcd"}, {3, 1}, {"", ""}, {"ab", "cd"}, {{3, 1}, {1, 2}}},
        TEditCase{"SeveralLines",
                  {"head", "abcd"},
                  {2, 2},
                  {"1", "2", "3"},
                  {"head", "a1", "2", "3bcd"},
                  {{2, 2}, {2, 4}}},
        TEditCase{"IntoAnEmptyList", {}, {1, 1}, {"x"}, {"x"}, {{1, 1}, {2, 1}}},
        TEditCase{"OnTheLineAfterTheLast", {"a"}, {3, 2}, {"x"}, {"a", "  x"}, {{2, 1}, {4, 2}}},
        TEditCase{"KeepsACarriageReturnByte", {"ab"}, {2, 1}, {"\r"}, {"a\rb"}, {{2, 1}, {3, 1}}}),
    [](const testing::TestParamInfo<TEditCase>& info) { return info.param.Name; });

struct TDeleteCase {
  const char* Name;
  std::vector<std::string> Before;
  TBufferCoord Begin;
  TBufferCoord End;
  std::vector<std::string> After;
  TSynTextPieces Removed;
};

class DeleteText : public testing::TestWithParam<TDeleteCase> {};

TEST_P(DeleteText, RemovesAndReturnsTheText) {
  const TDeleteCase& c = GetParam();
  TSynEditLines lines;
  lines.Assign(c.Before);
  EXPECT_EQ(lines.DeleteText(c.Begin, c.End), c.Removed);
  EXPECT_EQ(lines.Strings(), c.After);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteText,
    testing::Values(
        TDeleteCase{"WithinALine", {"abcdef"}, {2, 1}, {4, 1}, {"adef"}, {"bc"}},
        TDeleteCase{"JoinsLines", {"ab", "cd", "ef"}, {2, 1}, {2, 3}, {"af"}, {"b", "cd", "e"}},
        TDeleteCase{"LineBreakOnly", {"ab", "cd"}, {3, 1}, {1, 2}, {"abcd"}, {"", ""}},
        TDeleteCase{"PastTheEndCountsAsTheEnd", {"ab", "cd"}, {9, 1}, {1, 2}, {"abcd"}, {"", ""}},
        TDeleteCase{
            "EverythingLeavesOneEmptyLine", {"ab", "cd"}, {1, 1}, {3, 2}, {""}, {"ab", "cd"}}),
    [](const testing::TestParamInfo<TDeleteCase>& info) { return info.param.Name; });

class RecordingObserver : public TSynEditLinesObserver {
 public:
  void LinesInserted(int index, int count) override { Log.push_back(Entry('+', index, count)); }
  void LinesDeleted(int index, int count) override { Log.push_back(Entry('-', index, count)); }
  void LinesChanged(int index) override { Log.push_back(Entry('~', index, 1)); }
  void LinesReset() override { Log.push_back("reset"); }
  void LinesChangedByProgram() override { Log.push_back("program"); }
  void LinesUpdateEnded() override { Log.push_back("end"); }

  std::vector<std::string> Log;

 private:
  static std::string Entry(char kind, int index, int count) {
    return kind + std::to_string(index) + "x" + std::to_string(count);
  }
};

TEST(SynEditLines, ObserverHearsEveryChangeAndOnlyTheOutermostEndUpdate) {
  TSynEditLines lines;
  RecordingObserver observer;
  lines.SetObserver(&observer);
  lines.BeginUpdate();
  lines.BeginUpdate();
  lines.Assign({"a", "b"});
  lines.InsertText({2, 1}, {"x", "y", "z"});
  lines.EndUpdate();
  lines.DeleteText({1, 2}, {1, 4});
  lines.EndUpdate();
  lines.EndUpdate();  // unbalanced: ignored
  EXPECT_EQ(observer.Log, (std::vector<std::string>{"reset", "~0x1", "+1x2", "-1x2", "end"}));
}

// ---- undo ----------------------------------------------------------------------------------

TSynCaretState At(int charIndex, int line) {
  return {{charIndex, line}, {charIndex, line}, {charIndex, line}, TSynSelectionMode::smNormal};
}

TEST(SynEditUndo, TypingMergesIntoOneStepUntilTheCaretMovesAway) {
  TSynEditLines lines;
  lines.Assign({""});
  TSynEditUndoList undo;
  for (int i = 0; i < 3; ++i)
    undo.Insert(lines, {i + 1, 1}, {"abc"[i] + std::string()}, At(i + 1, 1), TSynMergeKind::Typing);
  undo.BreakMerge();
  undo.Insert(lines, {4, 1}, {"d"}, At(4, 1), TSynMergeKind::Typing);
  // Not contiguous: a new step even without a break.
  undo.Insert(lines, {1, 1}, {"_"}, At(1, 1), TSynMergeKind::Typing);
  EXPECT_EQ(lines.Get(0), "_abcd");

  EXPECT_EQ(undo.Undo(lines)->Caret, (TBufferCoord{1, 1}));
  EXPECT_EQ(lines.Get(0), "abcd");
  EXPECT_EQ(undo.Undo(lines)->Caret, (TBufferCoord{4, 1}));
  EXPECT_EQ(lines.Get(0), "abc");
  EXPECT_EQ(undo.Undo(lines)->Caret, (TBufferCoord{1, 1}));
  EXPECT_EQ(lines.Get(0), "");
  EXPECT_FALSE(undo.CanUndo());
  EXPECT_EQ(undo.Undo(lines), std::nullopt);

  EXPECT_EQ(undo.Redo(lines)->Caret, (TBufferCoord{4, 1}));
  EXPECT_EQ(lines.Get(0), "abc");
}

TEST(SynEditUndo, DeletingCharacterByCharacterMergesInBothDirections) {
  TSynEditLines lines;
  lines.Assign({"ab", "cdef"});
  TSynEditUndoList undo;
  // Backspace three times from (2, 2): "c", the line break, "b".
  undo.Delete(lines, {1, 2}, {2, 2}, At(2, 2), TSynMergeKind::DeleteBackward);
  undo.Delete(lines, {3, 1}, {1, 2}, At(1, 2), TSynMergeKind::DeleteBackward);
  undo.Delete(lines, {2, 1}, {3, 1}, At(3, 1), TSynMergeKind::DeleteBackward);
  EXPECT_EQ(lines.Strings(), (std::vector<std::string>{"adef"}));
  undo.BreakMerge();
  // Delete twice at (2, 1).
  undo.Delete(lines, {2, 1}, {3, 1}, At(2, 1), TSynMergeKind::DeleteForward);
  undo.Delete(lines, {2, 1}, {3, 1}, At(2, 1), TSynMergeKind::DeleteForward);
  EXPECT_EQ(lines.Get(0), "af");

  undo.Undo(lines);
  EXPECT_EQ(lines.Get(0), "adef");
  EXPECT_EQ(undo.Undo(lines)->Caret, (TBufferCoord{2, 2}));
  EXPECT_EQ(lines.Strings(), (std::vector<std::string>{"ab", "cdef"}));
  undo.Redo(lines);
  EXPECT_EQ(lines.Strings(), (std::vector<std::string>{"adef"}));
}

TEST(SynEditUndo, ABlockIsOneStepAndANewEditDropsTheRedo) {
  TSynEditLines lines;
  lines.Assign({"one", "two"});
  TSynEditUndoList undo;
  undo.BeginBlock();
  undo.BeginBlock();
  undo.Insert(lines, {1, 1}, {"  "}, At(1, 1));
  undo.EndBlock();
  undo.Insert(lines, {1, 2}, {"  "}, At(1, 1));
  undo.Delete(lines, {1, 1}, {2, 1}, At(1, 1));
  undo.EndBlock();
  EXPECT_EQ(lines.Strings(), (std::vector<std::string>{" one", "  two"}));
  undo.Undo(lines);
  EXPECT_EQ(lines.Strings(), (std::vector<std::string>{"one", "two"}));
  undo.Redo(lines);
  EXPECT_EQ(lines.Strings(), (std::vector<std::string>{" one", "  two"}));
  undo.Undo(lines);
  undo.Insert(lines, {4, 1}, {"!"}, At(4, 1));
  EXPECT_FALSE(undo.CanRedo());
}

TEST(SynEditUndo, PaddingPastTheEndIsUndoneAndRedoneWithTheText) {
  TSynEditLines lines;
  lines.Assign({"ab"});
  TSynEditUndoList undo;
  undo.Insert(lines, {6, 1}, {"x", "y"}, At(6, 1), TSynMergeKind::Typing);
  EXPECT_EQ(lines.Strings(), (std::vector<std::string>{"ab   x", "y"}));
  undo.Undo(lines);
  EXPECT_EQ(lines.Strings(), (std::vector<std::string>{"ab"}));
  EXPECT_EQ(undo.Redo(lines)->Caret, (TBufferCoord{2, 2}));
  EXPECT_EQ(lines.Strings(), (std::vector<std::string>{"ab   x", "y"}));
}

// ---- ranges --------------------------------------------------------------------------------

// Carries the brace depth across lines, and notes which lines it was asked to scan.
class DepthHighlighter : public TSynCustomHighlighter {
 public:
  TSynHighlighterAttributes* DefaultAttribute(int) const override { return nullptr; }
  TSynIdentChars WordCharSet() const override { return {}; }
  std::string LanguageLabel() const override { return "Depth"; }
  bool AtLineEnd() const override { return FAtEnd; }
  int CurrentRange() const override { return FRange; }
  std::string_view TokenText() const override { return FLine; }
  TSynHighlighterAttributes* TokenAttribute() const override { return nullptr; }
  int TokenKind() const override { return 0; }
  int TokenStart() const override { return 0; }
  void NextToken() override {
    for (const char c : FLine)
      FRange += c == '{' ? 1 : c == '}' ? -1 : 0;
    FAtEnd = true;
  }
  void BeginLine(std::string_view line, int lineNumber) override {
    FLine = line;
    FAtEnd = false;
    Scanned.insert(lineNumber);
  }
  void RestoreRange(int range) override { FRange = range; }
  void ClearRange() override { FRange = 100; }

  std::set<int> Scanned;

 private:
  std::string_view FLine;
  int FRange = 100;
  bool FAtEnd = true;
};

TEST(SynEditLinesRanges, ScanOnlyAsFarAsAskedAndStopWhereTheStoredValueAgrees) {
  TSynEditLines lines;
  std::vector<std::string> text(1000, "x");
  text[3] = "{";
  text[7] = "}";
  lines.Assign(text);
  DepthHighlighter highlighter;

  EXPECT_EQ(lines.RangeAt(highlighter, 5), 101);
  EXPECT_EQ(highlighter.Scanned, (std::set<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(lines.RangeAt(highlighter, 999), 100);

  // Opening a brace on line 10 changes lines 11.. until line 20 closes it again.
  highlighter.Scanned.clear();
  lines.Put(10, "{");
  lines.Put(20, "x}");
  EXPECT_EQ(lines.RangeAt(highlighter, 999), 100);
  EXPECT_EQ(highlighter.Scanned.size(), 11u);
  EXPECT_EQ(*highlighter.Scanned.begin(), 10);
  EXPECT_EQ(*highlighter.Scanned.rbegin(), 20);
  EXPECT_EQ(lines.RangeAt(highlighter, 15), 101);

  // A change whose end value agrees with the next line's stops at once.
  highlighter.Scanned.clear();
  lines.Put(500, "y");
  EXPECT_EQ(lines.RangeAt(highlighter, 999), 100);
  EXPECT_EQ(highlighter.Scanned, (std::set<int>{500}));
}

TEST(SynEditLinesRanges, InsertedAndDeletedLinesTakeTheirStartFromTheLineBefore) {
  TSynEditLines lines;
  lines.Assign({"{", "a", "b"});
  DepthHighlighter highlighter;
  EXPECT_EQ(lines.RangeAt(highlighter, 2), 101);
  lines.InsertText({1, 2}, {"{", ""});
  EXPECT_EQ(lines.RangeAt(highlighter, 1), 101);
  EXPECT_EQ(lines.RangeAt(highlighter, 2), 102);
  EXPECT_EQ(lines.RangeAt(highlighter, 3), 102);
  lines.Delete(0);
  EXPECT_EQ(lines.RangeAt(highlighter, 0), 100);
  EXPECT_EQ(lines.RangeAt(highlighter, 2), 101);
  lines.InvalidateRanges();
  highlighter.Scanned.clear();
  EXPECT_EQ(lines.RangeAt(highlighter, 2), 101);
  EXPECT_EQ(highlighter.Scanned, (std::set<int>{0, 1}));
}

// Writes down every notification, as "inserted 1 2".
class TRecordingObserver : public TSynEditLinesObserver {
 public:
  std::vector<std::string> Seen;
  void LinesInserted(int index, int count) override { Note("inserted", index, count); }
  void LinesDeleted(int index, int count) override { Note("deleted", index, count); }
  void LinesChanged(int index) override { Note("changed", index); }
  void LinesReset() override { Seen.push_back("reset"); }
  void LinesChangedByProgram() override { Seen.push_back("by program"); }
  void LinesUpdateEnded() override { Seen.push_back("update ended"); }

 private:
  void Note(const char* what, int index, int count = -1) {
    Seen.push_back(std::string(what) + " " + std::to_string(index) +
                   (count < 0 ? "" : " " + std::to_string(count)));
  }
};

TEST(SynEditLinesObservers, FurtherObserversHearWhatTheMainOneHears) {
  TSynEditLines lines;
  TRecordingObserver main;
  TRecordingObserver further;
  lines.SetObserver(&main);
  lines.AddObserver(&further);
  lines.Assign({"a", "b", "c"});
  lines.BeginUpdate();
  lines.InsertText({2, 1}, {"x", "y"});  // line 1 changes, a line follows it
  lines.DeleteText({1, 2}, {1, 4});      // whole lines
  lines.EndUpdate();
  lines.Put(0, "p");
  const std::vector<std::string> expected = {"reset",       "changed 0",    "inserted 1 1",
                                             "deleted 1 2", "update ended", "changed 0",
                                             "by program"};
  EXPECT_EQ(main.Seen, expected);
  EXPECT_EQ(further.Seen, expected);

  lines.RemoveObserver(&further);
  lines.Add("q");
  EXPECT_EQ(further.Seen, expected);
  EXPECT_EQ(main.Seen.back(), "by program");
}

}  // namespace
}  // namespace zolt
