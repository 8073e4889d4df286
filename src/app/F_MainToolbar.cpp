// The toolbar: its flat buttons with their glyphs and what each one starts.
#include <QToolButton>

#include "F_Info.h"
#include "F_Main.h"
#include "Glyphs.h"
#include "SchemeEditing.h"
#include "ScriptTree.h"
#include "TextFinder.h"
#include "editor/SynEdit.h"

namespace zolt {
namespace {

QFont ToolbarFont() {
  QFont font(QStringLiteral("Courier New"));
  font.setPixelSize(13);
  font.setBold(true);
  return font;
}

QToolButton* MakeToolButton(QWidget* panel, int left, int width, const QString& caption,
                            TToolbarGlyph glyph) {
  auto* button = new QToolButton(panel);
  button->setGeometry(left, 4, width, 40);
  button->setAutoRaise(true);
  button->setIcon(ToolbarGlyph(glyph));
  button->setIconSize(QSize(32, 32));
  button->setFont(ToolbarFont());
  button->setFocusPolicy(Qt::NoFocus);
  if (!caption.isEmpty()) {
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  }
  return button;
}

}  // namespace

void TfrmMain::CreateToolbar() {
  pnlTools = new QWidget;
  pnlTools->setFixedHeight(49);
  SpeedButton1 = MakeToolButton(pnlTools, 5, 80, QStringLiteral("OPEN"), TToolbarGlyph::OpenFolder);
  btnSave = MakeToolButton(pnlTools, 85, 80, QStringLiteral("SAVE"), TToolbarGlyph::Diskette);
  SpeedButton4 =
      MakeToolButton(pnlTools, 173, 100, QStringLiteral("CONFIG"), TToolbarGlyph::ColouredCubes);
  SpeedButton6 = MakeToolButton(pnlTools, 281, 40, QString(), TToolbarGlyph::FindLens);
  SpeedButton3 = MakeToolButton(pnlTools, 321, 40, QString(), TToolbarGlyph::ReplaceLens);
  SpeedButton8 = MakeToolButton(pnlTools, 362, 40, QString(), TToolbarGlyph::GrepLens);
  SpeedButton5 = MakeToolButton(pnlTools, 506, 80, QStringLiteral("ABOUT"), TToolbarGlyph::Book);
  SpeedButton1->setToolTip(QStringLiteral("Open the client's zolt.ini (Ctrl+O)"));
  btnSave->setToolTip(QStringLiteral("Save the script (Ctrl+S)"));
  SpeedButton6->setToolTip(QStringLiteral("Find (Ctrl+F)"));
  SpeedButton3->setToolTip(QStringLiteral("Replace (Ctrl+H)"));
  SpeedButton8->setToolTip(QStringLiteral("Search all scripts (Ctrl+G)"));

  connect(SpeedButton1, &QToolButton::clicked, this,
          [this] { Guarded([this] { OpenMainIni(); }); });
  connect(btnSave, &QToolButton::clicked, this, [this] { Guarded([this] { ConfirmAndSave(); }); });
  connect(SpeedButton4, &QToolButton::clicked, this, [this] {
    Guarded([this] { EditScheme(*this, *FSyn, *FScriptTabs, FHelpFile, FSchemeFile); });
  });
  connect(SpeedButton6, &QToolButton::clicked, this, [this] {
    Guarded([this] { FFinder->AskSearchOptions(false); });
    Buff()->setFocus();
  });
  connect(SpeedButton3, &QToolButton::clicked, this, [this] {
    Guarded([this] { FFinder->AskSearchOptions(true); });
    Buff()->setFocus();
  });
  connect(SpeedButton8, &QToolButton::clicked, this,
          [this] { Guarded([this] { StartScriptGrep(); }); });
  connect(SpeedButton5, &QToolButton::clicked, this, [this] {
    Guarded([this] {
      TfrmInfo about(this);
      about.exec();
    });
  });
}

}  // namespace zolt
