// Opens the editor on a generated script as the main window would, goes through a short
// session (open, jump to the end, type, undo) and prints the timings and the process's
// resident memory. With --hold it stays open on a short sample, for a look at the painting;
// --utf8 takes the sample as UTF-8 text, with characters of other scripts on some lines.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <cstdio>
#include <cstring>

#include "SampleScript.h"
#include "editor/SynEdit.h"
#include "highlighter/SynIrc.h"

namespace {

// "VmRSS" or "VmHWM" of this process, in kB.
long StatusKb(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(field))
      return line.mid(static_cast<qsizetype>(std::strlen(field)) + 1)
          .trimmed()
          .split(' ')
          .front()
          .toLong();
  }
  return -1;
}

void ShowcaseSelection(zolt::TSynEdit& editor, bool utf8) {
  editor.SetBookmark(1, {1, 3});
  editor.SetBookmark(2, {1, 9});
  if (utf8) {
    // From after the box's corner to after the emoji on line 18.
    editor.SetCaretXY({34, 18});
    editor.SetBlockBegin({14, 18});
    editor.SetBlockEnd({34, 18});
    return;
  }
  editor.SetCaretXY({7, 9});
  editor.SetBlockBegin({3, 9});
  editor.SetBlockEnd({14, 11});
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QStringList arguments = QApplication::arguments();
  const bool hold = arguments.contains(QStringLiteral("--hold"));
  const bool utf8 = arguments.contains(QStringLiteral("--utf8"));
  const int count = arguments.size() > 1 && arguments[1].toInt() > 0 ? arguments[1].toInt()
                    : hold                                           ? 40
                                                                     : 100000;

  zolt::TSynIrc highlighter;
  zolt::ApplyMainWindowSettings(highlighter);
  zolt::TSynEdit editor;
  editor.resize(800, 600);
  editor.SetHighlighter(&highlighter);
  editor.SetWantTabs(true);
  if (utf8) editor.SetEncoding(zolt::TTextEncoding::Utf8);
  editor.show();
  editor.setFocus();
  QCoreApplication::processEvents();

  std::vector<std::string> lines =
      utf8 ? zolt::bench::SampleUtf8Script(count) : zolt::bench::SampleScript(count);
  if (hold && utf8) {
    lines[16] =
        "\t; \xC2\xA9 2024 Ren\xC3\xA9 \xD0\x96\xD1\x83\xD0\xBA\t; tab stops every 8 columns";
    lines[17] =
        "  echo -a \xE2\x94\x8C\xE2\x94\x80\xE2\x94\x80\xE2\x94\x90 caf\xC3\xA9 "
        "\xF0\x9F\x98\x80 \"\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\" %na\xC3\xAFve "
        "$\xC3\xA9t\xC3\xA9 | " +
        std::string(40, '=');
  } else if (hold) {
    lines[16] = "\tif (%x == 1) {\t; tab stops every 8 columns";
    lines[17] = "  echo -a caf\xE9 \x80 5 \x93quoted\x94 a long line " + std::string(80, '=');
  }
  QElapsedTimer timer;
  timer.start();
  editor.Lines().Assign(std::move(lines));
  QCoreApplication::processEvents();
  const double openMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;

  if (hold) {
    ShowcaseSelection(editor, utf8);
    editor.activateWindow();
    return application.exec();
  }

  timer.restart();
  editor.SetCaretXY({1, count});
  QCoreApplication::processEvents();
  const double jumpMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  for (int i = 0; i < 20; ++i) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(&editor, &press);
    QCoreApplication::processEvents();
  }
  editor.Undo();
  QCoreApplication::processEvents();

  std::printf(
      "font: %s\nlines: %d\nopen to first paint: %.1f ms\njump to last line: %.1f ms\n"
      "VmRSS: %.1f MB\nVmHWM: %.1f MB\n",
      qPrintable(editor.FontFamilyUsed()), count, openMs, jumpMs,
      static_cast<double>(StatusKb("VmRSS:")) / 1024.0,
      static_cast<double>(StatusKb("VmHWM:")) / 1024.0);
  return 0;
}
