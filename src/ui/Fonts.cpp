#include "ui/Fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>

namespace {

// Text styles of the layout, in the window's coordinate units.
constexpr int kBodySize = 13;
constexpr int kCaptionSize = 10;

// Sizes are in the same units as the layout's margins and spacings (logical pixels), so text keeps its
// proportions to the frames around it whatever the screen's DPI setting.
QFont sized(QFont font, qreal size, QFont::Weight weight) {
    font.setPixelSize(qRound(size));
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

}  // namespace

namespace Fonts {

QFont base() {
    return sized(QFontDatabase::systemFont(QFontDatabase::FixedFont), kBodySize, QFont::Normal);
}

QFont system(qreal pointSize, QFont::Weight weight, bool monospaced) {
    const auto kind = monospaced ? QFontDatabase::FixedFont : QFontDatabase::GeneralFont;
    return sized(QFontDatabase::systemFont(kind), pointSize, weight);
}

QFont captionTitle() {
    return system(kCaptionSize, QFont::Black);
}

int lineHeight(const QFont& font) {
    // Measured as a label measures its text: a line holding both scripts is as tall as the taller.
    const QFontMetrics metrics(font);
    return metrics
        .boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignLeft | Qt::TextSingleLine, QStringLiteral("Mg中文"))
        .height();
}

}  // namespace Fonts
