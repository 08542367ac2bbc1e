#pragma once

#include <QColor>
#include <QString>

// A colour from a hexadecimal text: "RGB", "RRGGBB" or "AARRGGBB" (alpha first), after trimming every
// non-alphanumeric character from both ends; an optional 0x prefix is read. Never fails: a text of any
// other length gives the fallback colour (1, 1, 0) at opacity 1/255.
QColor colorFromHex(const QString& hex);

// The window's palette, fixed for the whole run.
namespace AppTheme {
QColor background();       // E0E0E0
QColor cardBackground();   // white
QColor accent();           // FF004D
QColor secondaryAccent();  // 29ADFF
QColor success();          // 00E436
QColor warning();          // FF6B9D
QColor text();             // 1D1D1D
QColor secondaryText();    // 5F574F
QColor borderColor();      // 000000
// `color` with its own opacity multiplied by `opacity`.
QColor withOpacity(const QColor& color, double opacity);
}  // namespace AppTheme
