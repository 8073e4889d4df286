#include "D_EditScheme.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>

#include "editor/SynEdit.h"
#include "highlighter/SynIrc.h"
#include "widgets/ColorGrid.h"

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

struct TElement {
  const char* Caption;
  TSynHighlighterAttributes* (TSynIrc::*Attribute)() const;
};

// The elements the list offers, in list order; the preprocessor attribute is not among them.
constexpr std::array<TElement, 10> kElements = {{
    {"Comments", &TSynIrc::CommentAttri},
    {"Identifiers", &TSynIrc::IdentifierAttri},
    {"Reserved Words", &TSynIrc::KeyAttri},
    {"Numbers", &TSynIrc::NumberAttri},
    {"Whitespace", &TSynIrc::SpaceAttri},
    {"Strings", &TSynIrc::StringAttri},
    {"Symbols", &TSynIrc::SymbolAttri},
    {"$ Identifiers", &TSynIrc::DollarIdentAttri},
    {"Variables", &TSynIrc::VariableAttri},
    {"IRC Commands", &TSynIrc::IRCCommandsAttri},
}};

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

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, TButtonGlyph glyph,
                        QRect geometry) {
  auto* button = Named(new QPushButton(ButtonGlyph(glyph), text, parent), name);
  button->setGeometry(geometry);
  return button;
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
  } else {
    // With no cell chosen this is clNone, which the element selection then confirms.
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
  setFixedSize(469, 350);
  if (const QScreen* desktop = screen()) {
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                    desktop->availableGeometry()));
  }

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
  MakeLabel(tabColors, "Label1", QStringLiteral("Element:"), {8, 8});
  lstElements = Named(new QListWidget(tabColors), "lstElements");
  lstElements->setGeometry(8, 24, 129, 137);
  for (const TElement& element : kElements)
    lstElements->addItem(QString::fromLatin1(element.Caption));

  MakeLabel(tabColors, "Label2", QStringLiteral("Color:"), {144, 8});
  cgSynColors = Named(new TColorGrid(tabColors), "cgSynColors");
  cgSynColors->setGeometry(144, 24, 152, 136);

  auto* GroupBox1 = Named(new QGroupBox(QStringLiteral("Text Attributes"), tabColors), "GroupBox1");
  GroupBox1->setGeometry(306, 8, 151, 84);
  chkBold = MakeCheckBox(GroupBox1, "chkBold", QStringLiteral("Bold"), {8, 18});
  chkStrikeOut = MakeCheckBox(GroupBox1, "chkStrikeOut", QStringLiteral("StrikeOut"), {72, 18});
  chkItalic = MakeCheckBox(GroupBox1, "chkItalic", QStringLiteral("Italic"), {8, 39});
  chkUnderline = MakeCheckBox(GroupBox1, "chkUnderline", QStringLiteral("Underline"), {8, 60});

  // Kept hidden: its boxes only carry the "no colour of its own" state between the handlers.
  auto* GroupBox2 =
      Named(new QGroupBox(QStringLiteral("Use defaults for"), tabColors), "GroupBox2");
  GroupBox2->setGeometry(306, 96, 151, 63);
  GroupBox2->setVisible(false);
  chkFG = MakeCheckBox(GroupBox2, "chkFG", QStringLiteral("Foreground"), {8, 18});
  chkBG = MakeCheckBox(GroupBox2, "chkBG", QStringLiteral("Background"), {8, 39});

  syneExample = Named(new TSynEdit(tabColors), "syneExample");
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
  BitBtn1->setDefault(true);
  BitBtn2->setAutoDefault(false);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  // Esc rejects the dialog as this button does.
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  return pnlTools;
}

void TdlgEditScheme::ConnectHandlers() {
  connect(lstElements, &QListWidget::itemSelectionChanged, this, &TdlgEditScheme::lstElementsClick);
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
}

std::vector<std::string> TdlgEditScheme::ReservedWords() const {
  return synReserved->Lines().Strings();
}

void TdlgEditScheme::SetReservedWords(const std::vector<std::string>& words) {
  synReserved->Lines().Assign(words);
}

std::vector<std::string> TdlgEditScheme::IrcCommands() const {
  return synIrcCommands->Lines().Strings();
}

void TdlgEditScheme::SetIrcCommands(const std::vector<std::string>& words) {
  synIrcCommands->Lines().Assign(words);
}

TSynHighlighterAttributes* TdlgEditScheme::SelectedAttributes() const {
  const QList<QListWidgetItem*> selected = lstElements->selectedItems();
  if (selected.isEmpty() || FEditedHighlighter == nullptr) return nullptr;
  const auto row = static_cast<std::size_t>(lstElements->row(selected.front()));
  return (FEditedHighlighter->*kElements[row].Attribute)();
}

void TdlgEditScheme::lstElementsClick() {
  const TSynHighlighterAttributes* attributes = SelectedAttributes();
  if (attributes == nullptr) return;
  // Writing the indexes runs the grid handlers, which give the element the cells' plain
  // colours; a colour outside the grid ends as "no colour" through the hidden boxes.
  cgSynColors->SetForegroundIndex(cgSynColors->ColorToIndex(attributes->Foreground()));
  cgSynColors->SetBackgroundIndex(cgSynColors->ColorToIndex(attributes->Background()));
  chkFG->setChecked(cgSynColors->ForegroundIndex() == TColorGrid::kNoCell);
  chkBG->setChecked(cgSynColors->BackgroundIndex() == TColorGrid::kNoCell);
  const TFontStyles style = attributes->Style();
  chkBold->setChecked((style & fsBold) != 0);
  chkItalic->setChecked((style & fsItalic) != 0);
  chkUnderline->setChecked((style & fsUnderline) != 0);
  chkStrikeOut->setChecked((style & fsStrikeOut) != 0);
}

void TdlgEditScheme::cgSynColorsFGChange() {
  if (TSynHighlighterAttributes* attributes = SelectedAttributes())
    GridIndexWritten(kForeground, *cgSynColors, *attributes, *chkFG);
}

void TdlgEditScheme::cgSynColorsBGChange() {
  if (TSynHighlighterAttributes* attributes = SelectedAttributes())
    GridIndexWritten(kBackground, *cgSynColors, *attributes, *chkBG);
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
