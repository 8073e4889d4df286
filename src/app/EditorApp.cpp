#include "EditorApp.h"

#include <QApplication>

#include "F_Main.h"
#include "Glyphs.h"
#include "WindowSettings.h"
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
  frmMain.UseSettingsFile(DefaultSettingsFile());
  frmMain.show();
  // Made absolute so that the tree's paths are too; never decoded, so any byte survives.
  frmMain.OpenAtStart(argc > 1 ? std::optional(AbsolutePath(argv[1])) : std::nullopt);
  return QApplication::exec();
}

}  // namespace zolt
