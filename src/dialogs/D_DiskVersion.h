// A read-only window with the version of a script that is on disk now, its lines that the
// editor's text does not hold marked: shown when a save finds that someone else changed the
// script, so that the user can compare and take over what they need.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "platform/TextEncoding.h"

class QPlainTextEdit;

namespace zolt {

class TdlgDiskVersion : public QDialog {
  Q_OBJECT
 public:
  // Lines are bytes in the script's encoding. The window is not modal and deletes itself when
  // closed.
  TdlgDiskVersion(QWidget* parent, const QString& caption,
                  const std::vector<std::string>& diskLines,
                  const std::vector<std::string>& editorLines,
                  TTextEncoding encoding = TTextEncoding::Ansi);

  QPlainTextEdit* Text() const { return FText; }
  // The 0-based numbers of the marked lines.
  const std::vector<int>& MarkedLines() const { return FMarked; }

 private:
  QPlainTextEdit* FText = nullptr;
  std::vector<int> FMarked;
};

}  // namespace zolt
