// Colours of the highlighter and the scheme file on screen: a TColor becomes a QColor, the
// system colours following the application's palette so that the editor matches the desktop.
#pragma once

#include "Graphics.h"

class QColor;
class QPalette;

namespace zolt {

// clNone gives an invalid QColor: the caller keeps its own colour.
QColor ToQColor(TColor color);
QColor ToQColor(TColor color, const QPalette& palette);

// A system colour as the plain RGB value it shows now; other colours unchanged.
TColor ResolveToRgb(TColor color);

TColor FromQColor(const QColor& color);

}  // namespace zolt
