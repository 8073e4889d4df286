#include "ScriptView.h"

#include "EditorProblems.h"
#include "EditorStructure.h"
#include "PlaceHistory.h"
#include "UserPrompts.h"
#include "editor/SynEdit.h"
#include "highlighter/SynIrc.h"
#include "platform/AnsiCodec.h"
#include "platform/Messages.h"
#include "scripts/RecoveryStore.h"
#include "scripts/ScriptCatalogue.h"

namespace zolt {

TScriptView::TScriptView(TScriptNodeInfo script, const TContext& context, QWidget* editorParent)
    : FContext(context), FDocument(std::move(script)), FEditor(new TSynEdit(editorParent)) {
  FEditor->SetWantTabs(true);
  FEditor->SetHighlighter(&FContext.Highlighter);
  const TScriptKind kind = ScriptKindOfSection(Script().SectionName);
  FStructure =
      std::make_unique<TEditorStructure>(*FEditor, FContext.Highlighter, [kind] { return kind; });
  FProblems = std::make_unique<TEditorProblems>(*FEditor, [kind] { return kind; });
  connect(FEditor, &TSynEdit::changed, this, &TScriptView::TextChanged);
  FEditor->OnUnstorableText = [this](const QString& text, qsizetype index) {
    return OfferConversionToUtf8(text, index);
  };
  connect(FEditor, &TSynEdit::modifiedChanged, this, [this](bool modified) {
    emit modifiedChanged(modified);
    emit canSaveChanged();
  });
  CreateDiskWatch();
  CreateRecovery();
}

TScriptView::~TScriptView() {
  CancelRecoveryCopy();
  FPlaceFollower.reset();
  FProblems.reset();
  FStructure.reset();
  // The editor paints with the window's highlighter: let it go first.
  FEditor->SetHighlighter(nullptr);
  delete FEditor;
}

void TScriptView::FollowPlaces(TPlaceHistory& history) {
  FPlaceFollower = std::make_unique<TPlaceFollower>(history, Script(), FEditor->Lines());
}

void TScriptView::Load() {
  {
    // Emptied first: after a failed load, the text of no other script may be saved into this
    // one's file.
    FEditor->Lines().Clear();
    FEditor->SetModified(false);
    TScriptLines lines = FDocument.Load();
    FEditor->SetEncoding(FDocument.Encoding());
    FEditor->Lines().Assign(std::move(lines));
  }
  WatchFile();
  SetStatus(Described("Editing %s"));
  OfferRecoveredEdits();
}

bool TScriptView::Modified() const {
  return FEditor->Modified();
}

bool TScriptView::CanSave() const {
  return Modified() || FDocument.Change() == TDiskChange::Gone;
}

QString TScriptView::Described(std::string_view pattern) const {
  return DisplayText(FDocument.Described(pattern));
}

void TScriptView::SetStatus(const QString& text) {
  FStatus = text;
  emit statusChanged();
}

bool TScriptView::Save() {
  // Someone else's change is never overwritten unasked, and never lost unasked either.
  std::optional<TScriptDocument::TReload> reload;
  for (bool overwrite = false;; overwrite = true) {
    reload = FDocument.Save(FEditor->Lines().Strings(), overwrite, FContext.Conversation,
                            FContext.DdeService);
    if (reload) break;
    const QString question =
        Described("%s was changed on disk since it was loaded. Overwrite it with your edits?");
    const TDiskConflictAnswer answer =
        FContext.Prompts.AskDiskConflict(&FContext.DialogParent, question);
    if (answer == TDiskConflictAnswer::ShowDiskVersion) ShowDiskVersion();
    if (answer != TDiskConflictAnswer::Overwrite) return false;
  }
  FEditor->SetModified(false);
  DropRecoveryCopy();
  WatchFile();  // a file made again by the save has no watch yet
  SetStatus(Described("Editing %s"));
  emit canSaveChanged();
  emit changedOnDisk();
  emit actionDone(DisplayText(FDocument.SavedText(*reload)));
  return true;
}

bool TScriptView::OfferConversionToUtf8(const QString& text, qsizetype index) {
  const std::string_view convert = Script().IsPlainText
                                       ? "Convert file %s to UTF-8?"
                                       : "Convert file %s to UTF-8, with every section it holds?";
  const QString question = UnencodableTextMessage(text, index) + QStringLiteral("\n\n") +
                           DisplayText(FormatMessage(convert, {Script().ScriptFile}));
  if (FContext.Prompts.AskYesNoCancel(&FContext.DialogParent, question) != TPromptAnswer::Yes)
    return false;
  if (!RunGuarded(FContext.Prompts, &FContext.DialogParent, [this] { FDocument.ConvertToUtf8(); }))
    return false;
  FEditor->ConvertToUtf8();
  emit convertedToUtf8();
  emit changedOnDisk();
  return true;
}

void TScriptView::FollowConversionToUtf8() {
  FDocument.ConvertToUtf8();  // the file is UTF-8 already: only the document learns it
  FEditor->ConvertToUtf8();
  emit changedOnDisk();
}

void TScriptView::DropEdits() {
  DropRecoveryCopy();
}

void TScriptView::TextChanged() {
  emit canSaveChanged();
  if (FEditor->Modified()) {
    ScheduleRecoveryCopy();
    return;
  }
  // Undone back to the saved text: nothing is left to recover, and a change on disk that
  // waited for the edits can now be loaded.
  DropRecoveryCopy();
  if (FDocument.Change() == TDiskChange::Changed) FDiskCheckTimer.start();
}

}  // namespace zolt
