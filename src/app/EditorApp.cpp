#include "EditorApp.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>

#include "F_Main.h"
#include "Glyphs.h"
#include "platform/AnsiCodec.h"

namespace zolt {

int RunEditor(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("zoltscript"));
  QApplication::setApplicationDisplayName(QStringLiteral("Zolt Script Ide"));
  QApplication::setWindowIcon(ApplicationIcon());

  TfrmMain frmMain(MakeDialogPrompts(), LocalPathBytes(QCoreApplication::applicationDirPath()));
  const QRect desktop = frmMain.screen()->availableGeometry();
  frmMain.move(desktop.center() - frmMain.rect().center());
  frmMain.show();
  if (argc > 1) {
    // The path's bytes as given, made absolute so that the tree's paths are too.
    const QString path = QFileInfo(QFile::decodeName(argv[1])).absoluteFilePath();
    frmMain.OpenMainIniFile(LocalPathBytes(path));
  }
  return QApplication::exec();
}

}  // namespace zolt
