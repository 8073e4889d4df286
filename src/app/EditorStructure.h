// The structure of the script in the editor, followed as it is edited: the brace check, the
// marks on a brace beside the caret and on its partner, the ranges the editor can fold, and
// the outline. Each change of a line
// updates that line's summary at once; the check and the marks follow within the same turn of
// the event loop (the fold ranges with them), and the outline after a short pause in typing.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

#include "editor/SynEditLines.h"
#include "scripts/ScriptStructure.h"

namespace zolt {

class TSynEdit;
class TSynIrc;

class TEditorStructure : public QObject, private TSynEditLinesObserver {
  Q_OBJECT
 public:
  // How long typing must pause before the outline is rebuilt.
  static constexpr int kOutlinePauseMs = 400;

  // kindOfScript is asked whenever the editor's lines are replaced, that is when a script is
  // loaded. Editor and highlighter must outlive this object.
  TEditorStructure(TSynEdit& editor, TSynIrc& highlighter,
                   std::function<TScriptKind()> kindOfScript);
  ~TEditorStructure() override;
  TEditorStructure(const TEditorStructure&) = delete;
  TEditorStructure& operator=(const TEditorStructure&) = delete;

  // As of the last refresh; none for the users and variables files, which are data.
  std::optional<TBraceProblem> BraceProblem() const { return FBraceProblem; }
  const TOutline& Outline() const { return FOutline; }

  // Where the caret goes to stand beside the partner of the brace beside it, on the same side
  // as it stands now; nullopt when no matched brace is beside the caret.
  std::optional<TBufferCoord> CaretAtPartner();

  // What the next turn of the event loop, or the end of the pause, would do anyway.
  void Refresh();
  void RefreshOutline();

 signals:
  void refreshed();  // the brace check and the marks after a change of text or caret
  void outlineChanged();

 private:
  struct TCaretBrace {
    TBufferCoord At;
    TBraceMatch Match;
    bool BeforeCaret = false;
  };

  // TSynEditLinesObserver
  void LinesInserted(int index, int count) override;
  void LinesDeleted(int index, int count) override;
  void LinesChanged(int index) override;
  void LinesReset() override;
  void LinesChangedByProgram() override {}
  void LinesUpdateEnded() override {}

  void TextChanged();
  void RefreshFoldRanges();
  std::optional<TCaretBrace> BraceBesideCaret();
  bool IsScannedAsSymbol(TBufferCoord at);

  TSynEdit& FEditor;
  TSynIrc& FHighlighter;
  std::function<TScriptKind()> FKindOfScript;
  TScriptKind FKind = TScriptKind::Remote;
  TScriptStructure FStructure{TScriptKind::Remote};
  std::optional<TBraceProblem> FBraceProblem;
  bool FTextChanged = true;  // since the last brace check: a caret move alone needs none
  TOutline FOutline;
  QTimer FRefreshTimer;  // 0 ms: once per turn of the event loop, however many changes
  QTimer FOutlineTimer;
};

// "Braces do not balance: unmatched } on line 12"; empty for none.
QString BraceWarningText(const std::optional<TBraceProblem>& problem);

}  // namespace zolt
