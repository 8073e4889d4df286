// The results window of the search across scripts: one line per hit, as stored in the file,
// each carrying its TGrepInfo; a double click asks for the hit to be opened.
#pragma once

#include <QDialog>
#include <string>

#include "thread_Grep.h"

namespace zolt {

class TSynEdit;

class TdlgGrepRslts : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgGrepRslts(QWidget* parent = nullptr);

  void ClearResults();
  void ShowSearchCaption(const std::string& caption);
  void AddResult(const TGrepHit& hit);
  // Shows what a running search produced since the last call.
  void ShowProgress(TGrepProgress progress);

  TSynEdit* Messages() const { return synMessages; }

 signals:
  // A double click on a result line.
  void resultChosen(const zolt::TGrepInfo& info);

 private:
  void synMessagesDblClick();

  TSynEdit* synMessages;
};

}  // namespace zolt
