#include "D_GrepResults.h"

#include <QVBoxLayout>

#include "editor/SynEdit.h"
#include "platform/AnsiCodec.h"

namespace zolt {

TdlgGrepRslts::TdlgGrepRslts(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), synMessages(new TSynEdit(this)) {
  setObjectName(QStringLiteral("dlgGrepRslts"));
  setWindowTitle(QStringLiteral("Search Results:"));
  setFixedSize(527, 117);
  move(222, 524);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(synMessages);
  synMessages->SetReadOnly(true);
  synMessages->SetSelectionMode(TSynSelectionMode::smLine);
  synMessages->SetGutterVisible(false);
  connect(synMessages, &TSynEdit::doubleClicked, this, &TdlgGrepRslts::synMessagesDblClick);
}

void TdlgGrepRslts::ClearResults() {
  synMessages->Lines().Clear();
}

void TdlgGrepRslts::ShowSearchCaption(const std::string& caption) {
  setWindowTitle(DisplayText(caption));
}

void TdlgGrepRslts::AddResult(const TGrepHit& hit) {
  synMessages->Lines().Add(hit.Line, std::make_shared<TGrepInfo>(hit.Info));
}

void TdlgGrepRslts::ShowProgress(TGrepProgress progress) {
  if (progress.Caption) ShowSearchCaption(*progress.Caption);
  if (progress.Hits.empty()) return;
  synMessages->Lines().BeginUpdate();
  for (const TGrepHit& hit : progress.Hits)
    AddResult(hit);
  synMessages->Lines().EndUpdate();
}

void TdlgGrepRslts::synMessagesDblClick() {
  const int index = synMessages->CaretXY().Line - 1;
  if (index < 0 || index >= synMessages->Lines().Count()) return;
  const auto info = std::static_pointer_cast<TGrepInfo>(synMessages->Lines().Objects(index));
  if (info) emit resultChosen(*info);
}

}  // namespace zolt
