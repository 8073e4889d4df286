#include "EditorApp.h"

#include <QApplication>
#include <QMainWindow>

namespace zolt {

int RunEditor(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Zolt Script Ide"));
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Zolt Script Editor"));
  window.show();
  return QApplication::exec();
}

}  // namespace zolt
