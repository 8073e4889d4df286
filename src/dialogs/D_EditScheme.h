// The highlighting-scheme dialog: edits the colours and font styles of the live highlighter's
// elements in place, so that every editor painting with it shows each change at once, puts
// them back as they were unless it ends with OK, and holds the two word lists as plain text for
// the caller to take over on OK. A named scheme chosen from its drop-down is applied to the live
// highlighter as a whole, word lists included, and Cancel puts those back too.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "platform/Graphics.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QWidget;

namespace zolt {

class TColorGrid;
class TColorSwatch;
class TSynEdit;
class TSynHighlighterAttributes;
class TSynIrc;

class TdlgEditScheme : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgEditScheme(QWidget* owner);

  // The highlighter being edited (not owned); the example editor paints with it too. Its
  // colours, styles and word lists as they are now are what Cancel puts back. Selects the first
  // element.
  void SetEditedHighlighter(TSynIrc* highlighter);

  // The help file's words (Windows-1252, as completion offers them) that the Light and Dark
  // schemes take their word lists from.
  void SetHelpWords(std::vector<std::string> words) { helpWords = std::move(words); }

  // The word editors' lines, one word per line, as Windows-1252 bytes.
  std::vector<std::string> ReservedWords() const;
  void SetReservedWords(const std::vector<std::string>& words);
  std::vector<std::string> IrcCommands() const;
  void SetIrcCommands(const std::vector<std::string>& words);

  // The attribute of the element selected in lstElements; none when no element is selected.
  TSynHighlighterAttributes* SelectedAttributes() const;

  // Any end but OK (Cancel, Esc, the close box) puts back every colour, style and word list as
  // they were when the highlighter was handed over.
  void done(int result) override;

 private:
  enum class TColorPart { Foreground, Background };

  struct TSavedAttribute {
    TSynHighlighterAttributes* Attribute;
    TColor Background;
    TColor Foreground;
    TFontStyles Style;
  };

  QWidget* CreateColorsPage();
  QWidget* CreateWordsPage();
  QWidget* CreateButtons();
  void ConnectHandlers();

  void lstElementsClick();
  void schemeActivated(int index);
  void cgSynColorsFGChange();
  void cgSynColorsBGChange();
  void chkFGClick();
  void chkBGClick();
  void chkBoldClick();
  void chkItalicClick();
  void chkUnderlineClick();
  void chkStrikeOutClick();
  void StyleBoxClicked(const QCheckBox* box, TFontStyle style);

  // Marks the element's colours on the grid, the hidden boxes and the swatch, changing nothing.
  void ShowColors(const TSynHighlighterAttributes& attributes);
  // "More colours…": a colour of any value, or none, for the selected element.
  void PickColor(TColorPart part);
  void SetSelectedColor(TColorPart part, TColor color);

  TSynIrc* FEditedHighlighter = nullptr;
  std::vector<TSavedAttribute> FOpeningAttributes;
  std::vector<std::string> openingKeyWords;
  std::vector<std::string> openingIrcCommands;
  std::vector<std::string> helpWords;

  // Controls that the handlers and the caller work with; the rest are set up and left alone.
  QComboBox* schemeBox = nullptr;
  QListWidget* lstElements = nullptr;
  TColorGrid* cgSynColors = nullptr;
  TColorSwatch* swtColors = nullptr;
  QPushButton* btnMoreColors = nullptr;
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
