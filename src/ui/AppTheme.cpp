#include "ui/AppTheme.h"

#include <cstdint>

namespace {

QString trimmedToAlphanumerics(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && !text.at(begin).isLetterOrNumber()) {
        ++begin;
    }
    while (end > begin && !text.at(end - 1).isLetterOrNumber()) {
        --end;
    }
    return text.mid(begin, end - begin);
}

int hexDigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    return -1;
}

// Reads hexadecimal digits from the start, after an optional 0x / 0X prefix, up to the first character
// that is not one; 0 when none can be read. Saturates instead of wrapping, as a scanner does.
std::uint64_t scanHex(const QString& text) {
    qsizetype i = 0;
    if (text.size() > 2 && text.at(0) == u'0' && (text.at(1) == u'x' || text.at(1) == u'X') &&
        hexDigitValue(text.at(2)) >= 0) {
        i = 2;
    }
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = hexDigitValue(text.at(i));
        if (digit < 0) {
            break;
        }
        if (value > (UINT64_MAX >> 4)) {
            return UINT64_MAX;
        }
        value = (value << 4) | static_cast<std::uint64_t>(digit);
    }
    return value;
}

QColor fromHexOnce(const char* hex) {
    return colorFromHex(QString::fromLatin1(hex));
}

}  // namespace

QColor colorFromHex(const QString& hex) {
    const QString trimmed = trimmedToAlphanumerics(hex);
    const std::uint64_t v = scanHex(trimmed);
    int r = 1, g = 1, b = 0, alpha = 1;
    switch (trimmed.size()) {
        case 3:
            r = static_cast<int>((v >> 8) * 17);
            g = static_cast<int>(((v >> 4) & 0xF) * 17);
            b = static_cast<int>((v & 0xF) * 17);
            alpha = 255;
            break;
        case 6:
            r = static_cast<int>(v >> 16);
            g = static_cast<int>((v >> 8) & 0xFF);
            b = static_cast<int>(v & 0xFF);
            alpha = 255;
            break;
        case 8:
            alpha = static_cast<int>(v >> 24);
            r = static_cast<int>((v >> 16) & 0xFF);
            g = static_cast<int>((v >> 8) & 0xFF);
            b = static_cast<int>(v & 0xFF);
            break;
        default:
            break;
    }
    return QColor::fromRgbF(r / 255.0, g / 255.0, b / 255.0, alpha / 255.0);
}

namespace AppTheme {

QColor background() {
    static const QColor color = fromHexOnce("E0E0E0");
    return color;
}

QColor cardBackground() {
    return QColor(Qt::white);
}

QColor accent() {
    static const QColor color = fromHexOnce("FF004D");
    return color;
}

QColor secondaryAccent() {
    static const QColor color = fromHexOnce("29ADFF");
    return color;
}

QColor success() {
    static const QColor color = fromHexOnce("00E436");
    return color;
}

QColor warning() {
    static const QColor color = fromHexOnce("FF6B9D");
    return color;
}

QColor text() {
    static const QColor color = fromHexOnce("1D1D1D");
    return color;
}

QColor secondaryText() {
    static const QColor color = fromHexOnce("5F574F");
    return color;
}

QColor borderColor() {
    static const QColor color = fromHexOnce("000000");
    return color;
}

QColor withOpacity(const QColor& color, double opacity) {
    QColor result = color;
    result.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return result;
}

}  // namespace AppTheme
