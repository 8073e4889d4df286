// The toolbar glyphs (32 x 32) and tree pictures (16 x 16), drawn in code.
#pragma once

#include <QIcon>

namespace zolt {

enum class TToolbarGlyph {
  OpenFolder,
  Diskette,
  ColouredCubes,
  FindLens,
  ReplaceLens,
  GrepLens,
  Book
};

QIcon ToolbarGlyph(TToolbarGlyph glyph);

// The tree's image list: 0 folder, 1 open folder (selected), 2 alias and popup scripts,
// 3 remote scripts.
QIcon TreeImage(int index);

// The application's icon.
QIcon ApplicationIcon();

}  // namespace zolt
