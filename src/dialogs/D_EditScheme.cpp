#include "D_EditScheme.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/SynEdit.h"
#include "highlighter/NamedSchemes.h"
#include "highlighter/SynIrc.h"
#include "highlighter/SynIrcAttributes.h"
#include "platform/ColorConv.h"
#include "widgets/ColorGrid.h"
#include "widgets/ColorSwatch.h"
#include "widgets/WindowPlacement.h"

namespace zolt {

namespace {

// The foreground and background handlers differ only in the side they work on.
struct TColorSide {
  TColor (TSynHighlighterAttributes::*Color)() const;
  void (TSynHighlighterAttributes::*SetColor)(TColor);
  int (TColorGrid::*Index)() const;
  void (TColorGrid::*SetIndex)(int);
  TColor (TColorGrid::*CellColor)() const;
};

constexpr TColorSide kForeground{
    &TSynHighlighterAttributes::Foreground, &TSynHighlighterAttributes::SetForeground,
    &TColorGrid::ForegroundIndex, &TColorGrid::SetForegroundIndex, &TColorGrid::ForegroundColor};
constexpr TColorSide kBackground{
    &TSynHighlighterAttributes::Background, &TSynHighlighterAttributes::SetBackground,
    &TColorGrid::BackgroundIndex, &TColorGrid::SetBackgroundIndex, &TColorGrid::BackgroundColor};

// A popup menu that shows most kinds of token.
const std::vector<std::string> kSampleText = {
    ";Clear this window:/clear",
    "Change the font:/font",
    "-",
    "Services",
    ".Nickserv",
    "..Setup:/nickserv_setup",
    "..Change Nick To( $+ %keepnick $+ ):/nick %keepnick",
    "..Identify:/msg nickserv identify %keeppass",
    "..Identify As...:/msg nickserv identify $$?=\"Nickname:\" $$?=\"Password:\"",
    "..Recover:/msg nickserv recover %keepnick $$?=\"Password:\"",
    "..Release:/msg nickserv release %keepnick $$?=\"Password:\"",
    "..Ghost:/msg nickserv ghost $$?=\"Nickname to ghost:\" %keeppass",
};

// The row of the named schemes above the element's own controls, which keep their places.
constexpr int kSchemeRowHeight = 28;

template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QPoint at) {
  auto* label = Named(new QLabel(text, parent), name);
  label->move(at);
  label->adjustSize();
  return label;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& text, QPoint at) {
  auto* box = Named(new QCheckBox(text, parent), name);
  box->move(at);
  box->adjustSize();
  return box;
}

TSynEdit* MakeWordEditor(const char* name) {
  auto* editor = Named(new TSynEdit, name);
  editor->SetGutterVisible(false);
  return editor;
}

enum class TButtonGlyph { Ok, Cancel };

// Drawn here so that the buttons look alike on every desktop.
QIcon ButtonGlyph(TButtonGlyph glyph) {
  const bool ok = glyph == TButtonGlyph::Ok;
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(ok ? QColor(0, 128, 0) : QColor(192, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
  if (ok) {
    painter.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
  } else {
    painter.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    painter.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
  }
  return QIcon(pixmap);
}

// No button is the default one: Enter in the list, a box or the tabs must not end the dialog
// (and with OK rewrite the scheme file).
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, QRect geometry) {
  auto* button = Named(new QPushButton(text, parent), name);
  button->setGeometry(geometry);
  button->setAutoDefault(false);
  return button;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, TButtonGlyph glyph,
                        QRect geometry) {
  QPushButton* button = MakeButton(parent, name, text, geometry);
  button->setIcon(ButtonGlyph(glyph));
  return button;
}

// A word editor's lines, one word each. Emptied, the editor keeps one empty line to type in;
// that is no word: the user sees an empty list and means one.
std::vector<std::string> WordsOf(const TSynEdit& editor) {
  const std::vector<std::string>& lines = editor.Lines().Strings();
  if (lines.size() == 1 && lines.front().empty()) return {};
  return lines;
}

// The grid's index of that side was written: a cell gives the element its colour.
void GridIndexWritten(const TColorSide& side, const TColorGrid& grid,
                      TSynHighlighterAttributes& attributes, QCheckBox& useDefault) {
  if ((grid.*side.Index)() != TColorGrid::kNoCell)
    (attributes.*side.SetColor)((grid.*side.CellColor)());
  useDefault.setChecked((attributes.*side.Color)() == clNone);
}

// The hidden "use defaults" box of that side changed its tick.
void UseDefaultClicked(const TColorSide& side, TColorGrid& grid,
                       TSynHighlighterAttributes& attributes, const QCheckBox& useDefault) {
  if (useDefault.isChecked()) {
    (attributes.*side.SetColor)(clNone);
    (grid.*side.SetIndex)(TColorGrid::kNoCell);
  } else if ((grid.*side.Index)() != TColorGrid::kNoCell) {
    // Without a cell there is no colour to take: a colour off the grid stays as it is.
    (attributes.*side.SetColor)((grid.*side.CellColor)());
  }
}

}  // namespace

TdlgEditScheme::TdlgEditScheme(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("dlgEditScheme"));
  setWindowTitle(QStringLiteral("Highlighting Scheme"));
  QFont formFont(QStringLiteral("MS Sans Serif"));
  formFont.setPixelSize(11);
  setFont(formFont);
  setFixedSize(469, 350 + kSchemeRowHeight);
  CenterOnDesktop(*this);

  auto* PageControl1 = Named(new QTabWidget, "PageControl1");
  PageControl1->addTab(CreateColorsPage(), QStringLiteral("Colors"));
  PageControl1->addTab(CreateWordsPage(), QStringLiteral("Words"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(PageControl1, 1);
  layout->addWidget(CreateButtons());
  ConnectHandlers();
}

QWidget* TdlgEditScheme::CreateColorsPage() {
  auto* tabColors = Named(new QWidget, "tabColors");
  auto* pnlScheme = Named(new QWidget, "pnlScheme");
  pnlScheme->setFixedHeight(kSchemeRowHeight);
  const QLabel* lblScheme = MakeLabel(pnlScheme, "lblScheme", QStringLiteral("Scheme:"), {8, 11});
  schemeBox = Named(new QComboBox(pnlScheme), "schemeBox");
  schemeBox->setGeometry(lblScheme->geometry().right() + 6, 7, 85, 21);
  for (const std::string_view name : NamedSchemeNames())
    schemeBox->addItem(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
  // No scheme is shown as chosen: the colours in force may be any.
  schemeBox->setPlaceholderText(QStringLiteral("Choose\u2026"));
  schemeBox->setCurrentIndex(-1);

  auto* pnlElement = Named(new QWidget, "pnlElement");
  auto* layout = new QVBoxLayout(tabColors);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(pnlScheme);
  layout->addWidget(pnlElement, 1);
  MakeLabel(pnlElement, "Label1", QStringLiteral("Element:"), {8, 8});
  lstElements = Named(new QListWidget(pnlElement), "lstElements");
  lstElements->setGeometry(8, 24, 129, 137);
  for (const TSynIrcAttribute* element : SchemeDialogElements())
    lstElements->addItem(QString::fromLatin1(element->Element.data(),
                                             static_cast<qsizetype>(element->Element.size())));

  MakeLabel(pnlElement, "Label2", QStringLiteral("Color:"), {144, 8});
  cgSynColors = Named(new TColorGrid(pnlElement), "cgSynColors");
  cgSynColors->setGeometry(144, 24, 152, 136);

  auto* GroupBox1 =
      Named(new QGroupBox(QStringLiteral("Text Attributes"), pnlElement), "GroupBox1");
  GroupBox1->setGeometry(306, 8, 151, 84);
  chkBold = MakeCheckBox(GroupBox1, "chkBold", QStringLiteral("Bold"), {8, 18});
  chkStrikeOut = MakeCheckBox(GroupBox1, "chkStrikeOut", QStringLiteral("StrikeOut"), {72, 18});
  chkItalic = MakeCheckBox(GroupBox1, "chkItalic", QStringLiteral("Italic"), {8, 39});
  chkUnderline = MakeCheckBox(GroupBox1, "chkUnderline", QStringLiteral("Underline"), {8, 60});

  // Kept hidden: its boxes only carry the "no colour of its own" state between the handlers.
  auto* GroupBox2 =
      Named(new QGroupBox(QStringLiteral("Use defaults for"), pnlElement), "GroupBox2");
  GroupBox2->setGeometry(306, 96, 151, 63);
  GroupBox2->setVisible(false);
  chkFG = MakeCheckBox(GroupBox2, "chkFG", QStringLiteral("Foreground"), {8, 18});
  chkBG = MakeCheckBox(GroupBox2, "chkBG", QStringLiteral("Background"), {8, 39});

  // Where the hidden group would stand: the element's colours, grid colours or not, and a way
  // to any colour the scheme file can hold, or back to none.
  swtColors = Named(new TColorSwatch(pnlElement), "swtColors");
  swtColors->setGeometry(306, 100, 151, 28);
  btnMoreColors = MakeButton(pnlElement, "btnMoreColors", QStringLiteral("More colours\u2026"),
                             {306, 134, 151, 25});
  btnMoreColors->setEnabled(false);  // until an element is selected
  auto* colorMenu = Named(new QMenu(btnMoreColors), "mnuMoreColors");
  colorMenu->addAction(QStringLiteral("Foreground colour\u2026"),
                       [this] { PickColor(TColorPart::Foreground); });
  colorMenu->addAction(QStringLiteral("Background colour\u2026"),
                       [this] { PickColor(TColorPart::Background); });
  colorMenu->addSeparator();
  colorMenu->addAction(QStringLiteral("Default foreground"),
                       [this] { SetSelectedColor(TColorPart::Foreground, clNone); });
  colorMenu->addAction(QStringLiteral("Default background"),
                       [this] { SetSelectedColor(TColorPart::Background, clNone); });
  btnMoreColors->setMenu(colorMenu);

  syneExample = Named(new TSynEdit(pnlElement), "syneExample");
  syneExample->setGeometry(8, 168, 449, 113);
  syneExample->Lines().Assign(kSampleText);
  return tabColors;
}

QWidget* TdlgEditScheme::CreateWordsPage() {
  auto* TabSheet2 = Named(new QWidget, "TabSheet2");
  auto* Panel1 = Named(new QWidget, "Panel1");
  Panel1->setFixedHeight(17);
  auto* captions = new QHBoxLayout(Panel1);
  captions->setContentsMargins(0, 0, 0, 0);
  captions->setSpacing(0);
  auto* Label3 = Named(new QLabel(QStringLiteral("Reserved words to highlight")), "Label3");
  Label3->setFixedWidth(233);
  captions->addWidget(Label3);
  captions->addWidget(Named(new QLabel(QStringLiteral("IRC Commands to highlight")), "Label4"), 1);

  synReserved = MakeWordEditor("synReserved");
  synReserved->setFixedWidth(233);
  synIrcCommands = MakeWordEditor("synIrcCommands");
  auto* editors = new QHBoxLayout;
  editors->setSpacing(0);
  editors->addWidget(synReserved);
  editors->addWidget(synIrcCommands, 1);

  auto* layout = new QVBoxLayout(TabSheet2);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Panel1);
  layout->addLayout(editors, 1);
  return TabSheet2;
}

QWidget* TdlgEditScheme::CreateButtons() {
  auto* pnlTools = Named(new QWidget, "pnlTools");
  pnlTools->setFixedHeight(39);
  QPushButton* BitBtn1 =
      MakeButton(pnlTools, "BitBtn1", QStringLiteral("OK"), TButtonGlyph::Ok, {304, 8, 75, 25});
  QPushButton* BitBtn2 = MakeButton(pnlTools, "BitBtn2", QStringLiteral("Cancel"),
                                    TButtonGlyph::Cancel, {384, 8, 75, 25});
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  // Esc rejects the dialog as this button does.
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  return pnlTools;
}

void TdlgEditScheme::ConnectHandlers() {
  connect(lstElements, &QListWidget::itemSelectionChanged, this, &TdlgEditScheme::lstElementsClick);
  // activated, not currentIndexChanged: choosing the scheme shown again applies it again, over
  // the changes made since.
  connect(schemeBox, &QComboBox::activated, this, &TdlgEditScheme::schemeActivated);
  connect(cgSynColors, &TColorGrid::fgChange, this, &TdlgEditScheme::cgSynColorsFGChange);
  connect(cgSynColors, &TColorGrid::bgChange, this, &TdlgEditScheme::cgSynColorsBGChange);
  // toggled, not clicked: a tick set from code must raise the handler as a click does, and
  // only when the tick really changes.
  connect(chkFG, &QCheckBox::toggled, this, &TdlgEditScheme::chkFGClick);
  connect(chkBG, &QCheckBox::toggled, this, &TdlgEditScheme::chkBGClick);
  connect(chkBold, &QCheckBox::toggled, this, &TdlgEditScheme::chkBoldClick);
  connect(chkItalic, &QCheckBox::toggled, this, &TdlgEditScheme::chkItalicClick);
  connect(chkUnderline, &QCheckBox::toggled, this, &TdlgEditScheme::chkUnderlineClick);
  connect(chkStrikeOut, &QCheckBox::toggled, this, &TdlgEditScheme::chkStrikeOutClick);
}

void TdlgEditScheme::SetEditedHighlighter(TSynIrc* highlighter) {
  FEditedHighlighter = highlighter;
  syneExample->SetHighlighter(highlighter);
  FOpeningAttributes.clear();
  if (highlighter == nullptr) return;
  for (TSynHighlighterAttributes* attributes : highlighter->Attributes()) {
    FOpeningAttributes.push_back(
        {attributes, attributes->Background(), attributes->Foreground(), attributes->Style()});
  }
  openingKeyWords = highlighter->KeyWords().Words();
  openingIrcCommands = highlighter->IRCCommands().Words();
  // An element is always selected, so the grid marks its colours, never any for no element.
  {
    const QSignalBlocker quiet(lstElements);
    lstElements->setCurrentRow(0);
  }
  lstElementsClick();
}

void TdlgEditScheme::done(int result) {
  // Each setter repaints the editors only where the value really changes back.
  if (result != QDialog::Accepted) {
    for (const TSavedAttribute& saved : FOpeningAttributes) {
      saved.Attribute->SetBackground(saved.Background);
      saved.Attribute->SetForeground(saved.Foreground);
      saved.Attribute->SetStyle(saved.Style);
    }
    // Only a chosen scheme changes the lists before OK.
    if (FEditedHighlighter != nullptr &&
        (FEditedHighlighter->KeyWords().Words() != openingKeyWords ||
         FEditedHighlighter->IRCCommands().Words() != openingIrcCommands))
      FEditedHighlighter->SetWordLists(openingKeyWords, openingIrcCommands);
  }
  QDialog::done(result);
}

std::vector<std::string> TdlgEditScheme::ReservedWords() const {
  return WordsOf(*synReserved);
}

void TdlgEditScheme::SetReservedWords(const std::vector<std::string>& words) {
  synReserved->Lines().Assign(words);
}

std::vector<std::string> TdlgEditScheme::IrcCommands() const {
  return WordsOf(*synIrcCommands);
}

void TdlgEditScheme::SetIrcCommands(const std::vector<std::string>& words) {
  synIrcCommands->Lines().Assign(words);
}

TSynHighlighterAttributes* TdlgEditScheme::SelectedAttributes() const {
  const QList<QListWidgetItem*> selected = lstElements->selectedItems();
  if (selected.isEmpty() || FEditedHighlighter == nullptr) return nullptr;
  const auto row = static_cast<std::size_t>(lstElements->row(selected.front()));
  return FEditedHighlighter->AttributeOfKind(SchemeDialogElements()[row]->Kind);
}

void TdlgEditScheme::lstElementsClick() {
  const TSynHighlighterAttributes* attributes = SelectedAttributes();
  if (attributes == nullptr) {
    // Once an element was chosen one stays chosen: a Ctrl+click on it would otherwise leave
    // the grid and the boxes working on nothing.
    if (QListWidgetItem* current = lstElements->currentItem()) current->setSelected(true);
    return;
  }
  btnMoreColors->setEnabled(true);
  ShowColors(*attributes);
  const TFontStyles style = attributes->Style();
  chkBold->setChecked((style & fsBold) != 0);
  chkItalic->setChecked((style & fsItalic) != 0);
  chkUnderline->setChecked((style & fsUnderline) != 0);
  chkStrikeOut->setChecked((style & fsStrikeOut) != 0);
}

// The scheme takes over the live highlighter at once, as any change in the dialog does; the
// word editors show its lists, which OK hands to the caller as it does typed words.
void TdlgEditScheme::schemeActivated(int index) {
  if (FEditedHighlighter == nullptr || index < 0) return;
  ApplyNamedScheme(*FEditedHighlighter, NamedSchemeNames()[static_cast<std::size_t>(index)],
                   helpWords);
  SetReservedWords(FEditedHighlighter->KeyWords().Words());
  SetIrcCommands(FEditedHighlighter->IRCCommands().Words());
  lstElementsClick();  // the selected element's new colours and styles
}

void TdlgEditScheme::ShowColors(const TSynHighlighterAttributes& attributes) {
  // The grid marks only grid colours; the element keeps whatever it has, so neither the grid
  // nor the hidden boxes may run their handlers here.
  const QSignalBlocker gridSilent(cgSynColors);
  const QSignalBlocker foregroundSilent(chkFG);
  const QSignalBlocker backgroundSilent(chkBG);
  cgSynColors->SetForegroundIndex(cgSynColors->ColorToIndex(attributes.Foreground()));
  cgSynColors->SetBackgroundIndex(cgSynColors->ColorToIndex(attributes.Background()));
  chkFG->setChecked(attributes.Foreground() == clNone);
  chkBG->setChecked(attributes.Background() == clNone);
  swtColors->SetColors(attributes.Foreground(), attributes.Background());
}

void TdlgEditScheme::cgSynColorsFGChange() {
  if (TSynHighlighterAttributes* attributes = SelectedAttributes()) {
    GridIndexWritten(kForeground, *cgSynColors, *attributes, *chkFG);
    swtColors->SetColors(attributes->Foreground(), attributes->Background());
  }
}

void TdlgEditScheme::cgSynColorsBGChange() {
  if (TSynHighlighterAttributes* attributes = SelectedAttributes()) {
    GridIndexWritten(kBackground, *cgSynColors, *attributes, *chkBG);
    swtColors->SetColors(attributes->Foreground(), attributes->Background());
  }
}

void TdlgEditScheme::PickColor(TColorPart part) {
  const TSynHighlighterAttributes* attributes = SelectedAttributes();
  if (attributes == nullptr) return;
  const bool foreground = part == TColorPart::Foreground;
  const TColor current = foreground ? attributes->Foreground() : attributes->Background();
  const QColor initial = current != clNone ? ToQColor(current, palette())
                         : foreground      ? palette().color(QPalette::Text)
                                           : palette().color(QPalette::Base);
  QColorDialog picker(initial, this);
  picker.setWindowTitle(foreground ? QStringLiteral("Foreground colour")
                                   : QStringLiteral("Background colour"));
  if (picker.exec() == QDialog::Accepted)
    SetSelectedColor(part, FromQColor(picker.selectedColor()));
}

void TdlgEditScheme::SetSelectedColor(TColorPart part, TColor color) {
  TSynHighlighterAttributes* attributes = SelectedAttributes();
  if (attributes == nullptr) return;
  const TColorSide& side = part == TColorPart::Foreground ? kForeground : kBackground;
  (attributes->*side.SetColor)(color);
  ShowColors(*attributes);
}

void TdlgEditScheme::chkFGClick() {
  if (TSynHighlighterAttributes* attributes = SelectedAttributes())
    UseDefaultClicked(kForeground, *cgSynColors, *attributes, *chkFG);
}

void TdlgEditScheme::chkBGClick() {
  if (TSynHighlighterAttributes* attributes = SelectedAttributes())
    UseDefaultClicked(kBackground, *cgSynColors, *attributes, *chkBG);
}

void TdlgEditScheme::chkBoldClick() {
  StyleBoxClicked(chkBold, fsBold);
}

void TdlgEditScheme::chkItalicClick() {
  StyleBoxClicked(chkItalic, fsItalic);
}

void TdlgEditScheme::chkUnderlineClick() {
  StyleBoxClicked(chkUnderline, fsUnderline);
}

void TdlgEditScheme::chkStrikeOutClick() {
  StyleBoxClicked(chkStrikeOut, fsStrikeOut);
}

void TdlgEditScheme::StyleBoxClicked(const QCheckBox* box, TFontStyle style) {
  TSynHighlighterAttributes* attributes = SelectedAttributes();
  if (attributes == nullptr) return;
  const TFontStyles current = attributes->Style();
  attributes->SetStyle(
      static_cast<TFontStyles>(box->isChecked() ? current | style : current & ~style));
}

}  // namespace zolt
