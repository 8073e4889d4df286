#include "EditorStructure.h"

#include "editor/SynEdit.h"
#include "highlighter/SynIrc.h"
#include "platform/AnsiCodec.h"
#include "platform/Messages.h"

namespace zolt {
namespace {

// The users and variables files hold data, whose braces nobody balances.
bool IsCode(TScriptKind kind) {
  return kind != TScriptKind::Users && kind != TScriptKind::Variables;
}

}  // namespace

QString BraceWarningText(const std::optional<TBraceProblem>& problem) {
  if (!problem) return {};
  return DisplayText(
      FormatMessage("Braces do not balance: %s on line %d",
                    {BraceProblemText(problem->Kind), std::to_string(problem->Line)}));
}

TEditorStructure::TEditorStructure(TSynEdit& editor, TSynIrc& highlighter,
                                   std::function<TScriptKind()> kindOfScript)
    : FEditor(editor), FHighlighter(highlighter), FKindOfScript(std::move(kindOfScript)) {
  FRefreshTimer.setSingleShot(true);
  FRefreshTimer.setInterval(0);
  connect(&FRefreshTimer, &QTimer::timeout, this, &TEditorStructure::Refresh);
  FOutlineTimer.setSingleShot(true);
  FOutlineTimer.setInterval(kOutlinePauseMs);
  connect(&FOutlineTimer, &QTimer::timeout, this, &TEditorStructure::RefreshOutline);
  connect(&FEditor, &TSynEdit::caretMoved, &FRefreshTimer, qOverload<>(&QTimer::start));
  FEditor.Lines().AddObserver(this);
  LinesReset();
}

TEditorStructure::~TEditorStructure() {
  FEditor.Lines().RemoveObserver(this);
}

void TEditorStructure::LinesReset() {
  FKind = FKindOfScript();
  FStructure = TScriptStructure(FKind);
  FStructure.LinesReset(FEditor.Lines().Strings());
  FTextChanged = true;
  RefreshFoldRanges();
  // A script just loaded shows its outline at once.
  FOutlineTimer.stop();
  RefreshOutline();
  FRefreshTimer.start();
}

void TEditorStructure::LinesInserted(int index, int count) {
  FStructure.LinesInserted(FEditor.Lines().Strings(), index, count);
  TextChanged();
}

void TEditorStructure::LinesDeleted(int index, int count) {
  FStructure.LinesDeleted(index, count);
  TextChanged();
}

void TEditorStructure::LinesChanged(int index) {
  FStructure.LineChanged(FEditor.Lines().Strings(), index);
  TextChanged();
}

void TEditorStructure::TextChanged() {
  FTextChanged = true;
  FRefreshTimer.start();
  FOutlineTimer.start();  // restarted by every change: the outline waits for a pause
}

void TEditorStructure::Refresh() {
  FRefreshTimer.stop();
  if (std::exchange(FTextChanged, false))
    FBraceProblem = IsCode(FKind) ? FStructure.CheckBraces() : std::nullopt;
  RefreshFoldRanges();
  std::vector<TSynMarkedSpan> marks;
  if (const std::optional<TCaretBrace> brace = BraceBesideCaret()) {
    if (brace->Match.Kind == TBraceMatch::TKind::Matched) {
      marks = {{brace->At, 1, TSynMarkStyle::Frame},
               {brace->Match.Partner, 1, TSynMarkStyle::Frame}};
    } else {
      marks = {{brace->At, 1, TSynMarkStyle::Inverse}};
    }
  }
  FEditor.SetMarkedSpans(std::move(marks));
  emit refreshed();
}

// Most edits leave the ranges as the editor moved them with its lines.
void TEditorStructure::RefreshFoldRanges() {
  if (FStructure.TakeFoldRangesChanged())
    FEditor.SetFoldRanges(IsCode(FKind) ? FStructure.FoldRanges() : TFoldRanges{});
}

void TEditorStructure::RefreshOutline() {
  FOutlineTimer.stop();
  FOutline = FStructure.Outline(FEditor.Lines().Strings());
  emit outlineChanged();
}

std::optional<TBufferCoord> TEditorStructure::CaretAtPartner() {
  const std::optional<TCaretBrace> brace = BraceBesideCaret();
  if (!brace || brace->Match.Kind != TBraceMatch::TKind::Matched) return std::nullopt;
  TBufferCoord to = brace->Match.Partner;
  if (brace->BeforeCaret) ++to.Char;
  return to;
}

// The brace just before the caret (the one just typed), else the one at the caret.
std::optional<TEditorStructure::TCaretBrace> TEditorStructure::BraceBesideCaret() {
  const std::vector<std::string>& lines = FEditor.Lines().Strings();
  const TBufferCoord caret = FEditor.CaretXY();
  for (const bool before : {true, false}) {
    const TBufferCoord at{before ? caret.Char - 1 : caret.Char, caret.Line};
    const TBraceMatch match = FStructure.MatchBrace(lines, at);
    if (match.Kind != TBraceMatch::TKind::NotABrace && IsScannedAsSymbol(at))
      return TCaretBrace{at, match, before};
  }
  return std::nullopt;
}

// Whether the highlighter colours the character as a symbol of its own, so that a brace inside
// what it scans as a string or a comment gets no mark, as it gets no symbol colour.
bool TEditorStructure::IsScannedAsSymbol(TBufferCoord at) {
  TSynEditLines& lines = FEditor.Lines();
  const int index = at.Line - 1;
  const int offset = at.Char - 1;
  FHighlighter.RestoreRange(lines.RangeAt(FHighlighter, index));
  FHighlighter.BeginLine(lines.Get(index), index);
  for (; !FHighlighter.AtLineEnd(); FHighlighter.NextToken()) {
    const int start = FHighlighter.TokenStart();
    const auto length = static_cast<int>(FHighlighter.TokenText().size());
    if (offset < start + length) {
      const int kind = FHighlighter.TokenKind();
      return start == offset && length == 1 && (kind == skSymbol || kind == skOtherChar);
    }
  }
  return false;
}

}  // namespace zolt
