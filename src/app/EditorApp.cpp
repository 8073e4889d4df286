#include "EditorApp.h"

#include <QApplication>
#include <QScreen>

#include "F_Main.h"
#include "Glyphs.h"
#include "platform/AnsiCodec.h"
#include "platform/FileIO.h"

namespace zolt {

int RunEditor(int argc, char** argv) {
  QApplication application(argc, argv);
  // The application's title; not the display name, which X11 would append to every caption.
  QApplication::setApplicationName(QStringLiteral("Zolt Script Ide"));
  QGuiApplication::setDesktopFileName(QStringLiteral("zoltscript"));
  QApplication::setWindowIcon(ApplicationIcon());

  TfrmMain frmMain(MakeDialogPrompts(), LocalPathBytes(QCoreApplication::applicationDirPath()));
  const QRect desktop = frmMain.screen()->availableGeometry();
  frmMain.move(desktop.center() - frmMain.rect().center());
  frmMain.show();
  if (argc > 1) {
    // Made absolute so that the tree's paths are too; never decoded, so any byte survives.
    frmMain.OpenMainIniFile(AbsolutePath(argv[1]));
  }
  return QApplication::exec();
}

}  // namespace zolt
