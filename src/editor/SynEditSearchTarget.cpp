#include "SynEditSearchTarget.h"

#include <algorithm>
#include <stdexcept>

#include "SynEdit.h"
#include "platform/AnsiCodec.h"
#include "platform/TextCodec.h"

namespace zolt {
namespace {

class TSynEditSearchTarget final : public TSynSearchTarget {
 public:
  explicit TSynEditSearchTarget(TSynEdit& editor) : FEditor(editor) {}

  int LineCount() const override { return FEditor.Lines().Count(); }
  TTextEncoding Encoding() const override { return FEditor.Encoding(); }
  std::string_view Line(int line) const override { return FEditor.Lines().Get(line - 1); }
  TBufferCoord CaretXY() const override { return FEditor.CaretXY(); }
  TBufferCoord BlockBegin() const override { return FEditor.BlockBegin(); }
  TBufferCoord BlockEnd() const override { return FEditor.BlockEnd(); }

  void SetSelection(TBufferCoord anchor, TBufferCoord caret) override {
    // A match is a run of characters, whatever block mode the user chose last.
    FEditor.SetSelectionMode(TSynSelectionMode::smNormal);
    CentreLineIfHidden(caret.Line);
    FEditor.SetCaretXY(caret);
    FEditor.SetBlockBegin(anchor);
    FEditor.SetBlockEnd(caret);
  }

  TBufferCoord ReplaceRange(TBufferCoord begin, TBufferCoord end,
                            const std::string& text) override {
    // In line or column mode the selected text would not be the match.
    FEditor.SetSelectionMode(TSynSelectionMode::smNormal);
    FEditor.SetBlockBegin(begin);
    FEditor.SetBlockEnd(end);
    FEditor.SetSelText(text);
    return FEditor.CaretXY();
  }

  void BeginUndoBlock() override { FEditor.BeginUndoBlock(); }
  void EndUndoBlock() override { FEditor.EndUndoBlock(); }

  TSynReplaceAction AskReplace(const std::string& search, const std::string& replace, int line,
                               int column) override {
    if (!FEditor.OnReplaceText) return TSynReplaceAction::raReplace;
    return FEditor.OnReplaceText(search, replace, line, column);
  }

 private:
  // A match found far away is shown in the middle of the window, so that its surroundings
  // show too; one already on screen leaves the view alone.
  void CentreLineIfHidden(int line) {
    const int rows = std::max(1, FEditor.LinesInWindow());
    const int top = FEditor.TopLine();
    if (line < top || line >= top + rows) FEditor.SetTopLine(line - rows / 2);
  }

  TSynEdit& FEditor;
};

}  // namespace

int SearchReplace(TSynEdit& editor, const std::string& search, const std::string& replace,
                  TSynSearchOptions options) {
  TSynEditSearchTarget target(editor);
  return SearchReplace(target, search, replace, options);
}

int SearchReplaceText(TSynEdit& editor, const QString& search, const QString& replace,
                      TSynSearchOptions options) {
  const auto encoded = [&editor](const QString& text) {
    qsizetype bad = -1;
    std::optional<std::string> bytes = EncodeText(text, editor.Encoding(), &bad);
    if (!bytes) throw std::runtime_error(UnencodableTextMessage(text, bad).toStdString());
    return std::move(*bytes);
  };
  return SearchReplace(editor, encoded(search), encoded(replace), options);
}

}  // namespace zolt
