#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

// The program's symbols (resources/icons/<name>.svg, drawn in black ink on transparency; white strokes
// erase what lies under them) as pixmaps in one colour.
namespace SymbolImage {
// `name` at `height` (width by the drawing's aspect ratio) in `color`, for a screen of `devicePixelRatio`.
// An unknown name gives an empty pixmap.
QPixmap pixmap(const QString& name, int height, const QColor& color, qreal devicePixelRatio = 1.0);
}  // namespace SymbolImage
