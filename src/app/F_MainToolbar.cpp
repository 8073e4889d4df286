// The toolbar: its flat buttons with their glyphs, what each one starts, and the window's keys:
// Ctrl+S and Ctrl+O for SAVE and OPEN, F6 and Enter to move between the tree and the editor.
#include <QKeyEvent>
#include <QToolButton>

#include "F_Main.h"
#include "Glyphs.h"
#include "ScriptTree.h"
#include "editor/SynEdit.h"
#include "editor/SynEditKeys.h"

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
  connect(SpeedButton4, &QToolButton::clicked, this, [this] { Guarded([this] { EditScheme(); }); });
  connect(SpeedButton6, &QToolButton::clicked, this, [this] {
    Guarded([this] { AskSearchOptions(false); });
    Buff()->setFocus();
  });
  connect(SpeedButton3, &QToolButton::clicked, this, [this] {
    Guarded([this] { AskSearchOptions(true); });
    Buff()->setFocus();
  });
  connect(SpeedButton8, &QToolButton::clicked, this,
          [this] { Guarded([this] { StartScriptGrep(); }); });
  connect(SpeedButton5, &QToolButton::clicked, this, [this] { Guarded([this] { ShowAbout(); }); });
}

void TfrmMain::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers =
      event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const int key = LatinKeyOf(*event);
  const bool ctrl = modifiers == Qt::ControlModifier;
  const bool plain = modifiers == Qt::NoModifier;
  const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
  if (modifiers.testFlag(Qt::ControlModifier) && tab) {
    CycleTabs(modifiers.testFlag(Qt::ShiftModifier) || event->key() == Qt::Key_Backtab);
  } else if (ctrl && key == Qt::Key_W) {
    CloseTab(Tabs()->currentIndex());
  } else if (ctrl && key == Qt::Key_S) {
    Guarded([this] { ConfirmAndSave(); });
  } else if (ctrl && key == Qt::Key_O) {
    Guarded([this] { OpenMainIni(); });
  } else if (plain && key == Qt::Key_F6) {
    if (FTree->hasFocus()) {
      Buff()->setFocus(Qt::ShortcutFocusReason);
    } else {
      FTree->setFocus(Qt::ShortcutFocusReason);
    }
  } else if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter) && FTree->hasFocus() &&
             PayloadOf(FTree->currentItem()) != nullptr) {
    Buff()->setFocus(Qt::ShortcutFocusReason);
  } else {
    QMainWindow::keyPressEvent(event);
    return;
  }
  event->accept();
}

}  // namespace zolt
