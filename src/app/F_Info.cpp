/*
 * Shows the About window: a read-only text box that fills the dialog with no margin, holding the
 * static lines of AboutLines joined with newlines. The lines give the version note, the editor's
 * key shortcuts and the licence text. AboutLines is static, so other code can read the text
 * without building the window.
 */
#include "F_Info.h"

#include <QTextEdit>
#include <QVBoxLayout>

#include "widgets/WindowPlacement.h"

namespace zolt {

// RichEdit1 is parented to the dialog, so it is deleted with it.
TfrmInfo::TfrmInfo(QWidget* owner) : QDialog(owner), RichEdit1(new QTextEdit(this)) {
  setWindowTitle(QStringLiteral("About ZoltScript IDE"));
  // This size matches the fixed text, whose longest licence lines are close to 80 characters and
  // which is scrolled rather than wrapped.
  resize(447, 353);
  // On the desktop, as the main window first opens, rather than over wherever the main window
  // was moved.
  CenterOnDesktop(*this);
  auto* layout = new QVBoxLayout(this);
  // Zero margins let the text box fill the whole dialog.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(RichEdit1);
  RichEdit1->setReadOnly(true);
  // The lines are not wrapped, so each licence line and dashed rule keeps its own width and the
  // columns line up as written.
  RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
  RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Both scroll bars are always shown, so the layout does not shift as the window is resized past
  // the text's size.
  RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The text is set as plain text, so the quotes and parentheses in the licence are shown exactly
  // as written.
  RichEdit1->setPlainText(AboutLines().join(QLatin1Char('\n')));
}

QStringList TfrmInfo::AboutLines() {
  // These are the dashed rules between sections, 40 and 64 characters long. The empty strings in
  // the list become blank lines once the list is joined.
  const QString dashes(40, QLatin1Char('-'));
  const QString longDashes(64, QLatin1Char('-'));
  return {
      QStringLiteral("This is Alpha Version 0.001"),
      dashes,
      QString(),
      QStringLiteral("See changes.txt for changes and bug fixes"),
      QString(),
      QStringLiteral("Please report ideas and faults to the Zolt Script Editor team,"),
      QStringLiteral("through the project's issue tracker."),
      QString(),
      longDashes,
      QString(),
      QStringLiteral("Some general notes:"),
      QString(),
      QStringLiteral("Press F1 on a word in the editing window to open help on it;"),
      QStringLiteral("try it on /alias or /background."),
      QString(),
      QStringLiteral("Press Ctrl + Shift + a digit to set a bookmark on the current line,"),
      QStringLiteral("and Ctrl + that digit to jump back to it."),
      QString(),
      QStringLiteral("Press Ctrl + Shift + I to indent a marked block of text."),
      QString(),
      QStringLiteral("Press Ctrl + Shift + U to un-indent a marked block of text."),
      QString(),
      QStringLiteral("Indenting fixed."),
      QString(),
      QStringLiteral("Find shortcut = Ctrl + F in the editor"),
      QString(),
      QStringLiteral("Replace shortcut = Ctrl + H in the editor"),
      QString(),
      QStringLiteral("F3 to Find / Replace the next match"),
      QString(),
      QStringLiteral("Shift + F3 to go back to the previous match."),
      QString(),
      QStringLiteral("Ideas and fault reports are always welcome."),
      QString(),
      dashes,
      QStringLiteral("MIT License"),
      QString(),
      QStringLiteral("Copyright (c) 2026 The Zolt Script Editor developers"),
      QString(),
      QStringLiteral(
          "Permission is hereby granted, free of charge, to any person obtaining a copy"),
      QStringLiteral(
          "of this software and associated documentation files (the \"Software\"), to deal"),
      QStringLiteral(
          "in the Software without restriction, including without limitation the rights"),
      QStringLiteral("to use, copy, modify, merge, publish, distribute, sublicense, and/or sell"),
      QStringLiteral("copies of the Software, and to permit persons to whom the Software is"),
      QStringLiteral("furnished to do so, subject to the following conditions:"),
      QString(),
      QStringLiteral(
          "The above copyright notice and this permission notice shall be included in all"),
      QStringLiteral("copies or substantial portions of the Software."),
      QString(),
      QStringLiteral(
          "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR"),
      QStringLiteral("IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,"),
      QStringLiteral("FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE"),
      QStringLiteral("AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER"),
      QStringLiteral(
          "LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,"),
      QStringLiteral(
          "OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE"),
      QStringLiteral("SOFTWARE."),
  };
}

}  // namespace zolt
