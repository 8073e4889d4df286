// The results window of the search across scripts: one line per hit, as stored in the file,
// each carrying its TGrepInfo. The gutter says where each hit is (the script's text in the
// tree on the first hit of each script and on the top line, and the line number on every
// hit), the matched part is marked, and the caption sums up the search when it ends. A double
// click or Enter on a hit asks for it to be opened; the context menu opens it or copies the
// selected hits.
#pragma once

#include <QDialog>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GrepInfo.h"
#include "thread_Grep.h"

class QLabel;
class QMenu;

namespace zolt {

class TSynEdit;
class TGrepResultsHighlighter;

class TdlgGrepRslts : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgGrepRslts(QWidget* parent = nullptr);
  ~TdlgGrepRslts() override;

  void ClearResults();
  // Clears the results for a search for term.
  void BeginSearch(const std::string& term);
  // Clears the results for the calls of an alias: the summary then counts uses.
  void BeginUses(const std::string& name);
  void ShowSearchCaption(const std::string& caption, int dots = 0);
  void AddResult(const TGrepHit& hit);
  // Shows what a running search produced since the last call.
  void ShowProgress(TGrepProgress progress);
  // The caption "%d matches in %d scripts for %s", or "No matches for %s", which the window
  // also shows when it lists nothing; for uses "%d uses of %s in %d scripts" or "No uses of %s".
  void ShowSummary();

  // Lists rows that are no search's hits (the problems of the scripts) under a caption of their
  // own, shown also as the empty window's text; each is opened as a hit is.
  void ShowList(const std::vector<TGrepHit>& rows, const std::string& caption);

  // Selects the result on line index (0-based) and asks for it to be opened; false when that
  // line holds no result.
  bool ChooseResult(int index);
  // Chooses the result after (or before) the one chosen last, or, when the caret has moved
  // to another line since, the result at the caret. False when there is none.
  bool ChooseNextResult(bool backwards);

  TSynEdit* Messages() const { return synMessages; }
  // The text the empty window shows, or empty while it lists results.
  QString EmptyText() const;
  // What the gutter shows beside a 1-based line: the script's text on the first hit of each
  // script and on the top line, so that every view names the script of its lines, and the
  // hit's line number.
  std::string GutterText(int line) const;

 signals:
  // A double click or Enter on a result line, or F4 in the main window.
  void resultChosen(const zolt::TGrepInfo& info);

 private:
  // Where each line's hit is: the line's script (an index into FScriptTexts) and the matched
  // part of the line.
  struct TResultRow {
    std::size_t Script;
    int LineNo;
    int MatchStart;
    int MatchLength;
  };

  void synMessagesDblClick();
  // Open and Copy. A result that is not in the selection becomes it, as an item of a list
  // does, so that Copy takes the result the menu was opened on.
  void FillContextMenu(QMenu& menu);
  // The result on line index (0-based); null when that line holds none.
  std::shared_ptr<const TGrepInfo> ResultAt(int index) const;
  void SelectResultLine(int index);
  // The caption, which the window also shows as its text while it lists nothing.
  // Adds the row with its line read in that encoding: the list shows UTF-8, so that lines of
  // either kind of script show as their characters.
  void AddRow(const TGrepHit& hit, TTextEncoding lineEncoding);
  void ShowCaption(const std::string& caption);
  // How many dots fit after text in the caption.
  int CaptionRoomForDots(const QString& text) const;

  TSynEdit* synMessages;
  QLabel* FEmptyNote;
  std::unique_ptr<TGrepResultsHighlighter> FHighlighter;
  std::string FTerm;
  bool FListsUses = false;  // the calls of the alias FTerm, not a search's hits
  std::vector<TResultRow> FRows;
  std::vector<std::string> FScriptTexts;  // one per script with hits, in order
  std::size_t FLastScript = SIZE_MAX;     // the searched script of the last row
  int FNameChars = 0;                     // gutter room for the script's text
  int FNumberChars = 0;                   // and for the line number
  int FChosen = -1;                       // line index of the result chosen last
};

}  // namespace zolt
