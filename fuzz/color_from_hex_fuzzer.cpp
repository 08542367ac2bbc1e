// Feeds arbitrary text to colorFromHex. Beyond not crashing: the colour is always valid, and characters
// around the digits that are not letters or digits never change it.
#include "ui/AppTheme.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QColor color = colorFromHex(text);
    if (!color.isValid() || color.alphaF() < 0.0f || color.alphaF() > 1.0f) {
        std::abort();
    }
    if (colorFromHex(QStringLiteral("#") + text + QStringLiteral(" \t")) != color) {
        std::abort();
    }
    return 0;
}
