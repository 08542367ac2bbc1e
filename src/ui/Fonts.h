#pragma once

#include <QFont>

// The window's fonts. The base font is the system's monospaced font; Chinese text falls back to the
// installed CJK font. Sizes are in the layout's units (logical pixels, like its margins), so text keeps
// its proportions to the frames whatever the screen's DPI setting.
namespace Fonts {
// The window's base font (monospaced, body size).
QFont base();
// The system font at `pointSize` with `weight`; `monospaced` picks the monospaced design.
QFont system(qreal pointSize, QFont::Weight weight = QFont::Normal, bool monospaced = false);
// A caption title: the caption text style at the heaviest weight.
QFont captionTitle();
// The height of one line of text in `font`, English or Chinese alike. Chinese glyphs come from the CJK
// fallback font, whose line is taller than the Latin font's at some sizes: whatever is sized by this
// height stays put when the interface language changes.
int lineHeight(const QFont& font);
}  // namespace Fonts
