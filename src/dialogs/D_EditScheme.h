// The highlighting-scheme dialog: edits the colours and font styles of the live highlighter's
// elements in place, so that every editor painting with it shows each change at once, and
// holds the two word lists as plain text for the caller to take over on OK.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "platform/Graphics.h"

class QCheckBox;
class QListWidget;
class QWidget;

namespace zolt {

class TColorGrid;
class TSynEdit;
class TSynHighlighterAttributes;
class TSynIrc;

class TdlgEditScheme : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgEditScheme(QWidget* owner);

  // The highlighter being edited (not owned); the example editor paints with it too.
  void SetEditedHighlighter(TSynIrc* highlighter);

  // The word editors' lines, one word per line, as Windows-1252 bytes.
  std::vector<std::string> ReservedWords() const;
  void SetReservedWords(const std::vector<std::string>& words);
  std::vector<std::string> IrcCommands() const;
  void SetIrcCommands(const std::vector<std::string>& words);

  // The attribute of the element selected in lstElements; none when no element is selected.
  TSynHighlighterAttributes* SelectedAttributes() const;

 private:
  QWidget* CreateColorsPage();
  QWidget* CreateWordsPage();
  QWidget* CreateButtons();
  void ConnectHandlers();

  void lstElementsClick();
  void cgSynColorsFGChange();
  void cgSynColorsBGChange();
  void chkFGClick();
  void chkBGClick();
  void chkBoldClick();
  void chkItalicClick();
  void chkUnderlineClick();
  void chkStrikeOutClick();
  void StyleBoxClicked(const QCheckBox* box, TFontStyle style);

  TSynIrc* FEditedHighlighter = nullptr;

  // Controls that the handlers and the caller work with; the rest are set up and left alone.
  QListWidget* lstElements = nullptr;
  TColorGrid* cgSynColors = nullptr;
  QCheckBox* chkBold = nullptr;
  QCheckBox* chkStrikeOut = nullptr;
  QCheckBox* chkItalic = nullptr;
  QCheckBox* chkUnderline = nullptr;
  QCheckBox* chkFG = nullptr;
  QCheckBox* chkBG = nullptr;
  TSynEdit* syneExample = nullptr;
  TSynEdit* synReserved = nullptr;
  TSynEdit* synIrcCommands = nullptr;
};

}  // namespace zolt
