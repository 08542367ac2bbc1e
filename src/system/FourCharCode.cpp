#include "system/FourCharCode.h"

#include <QByteArray>

#include <iconv.h>
#include <algorithm>
#include <optional>

namespace {

// The text in Mac OS Roman, or none when some character has no Mac OS Roman form (no lossy substitution).
std::optional<QByteArray> macRomanBytes(const QString& text) {
    iconv_t converter = iconv_open("MACINTOSH", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    QByteArray input = text.toUtf8();
    // Mac OS Roman has one byte per character, never more than the UTF-8 form.
    QByteArray output(input.size(), '\0');
    char* in = input.data();
    std::size_t inLeft = static_cast<std::size_t>(input.size());
    char* out = output.data();
    std::size_t outLeft = static_cast<std::size_t>(output.size());
    const std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    if (result == static_cast<std::size_t>(-1) || inLeft != 0 || result != 0) {
        return std::nullopt;
    }
    output.truncate(output.size() - static_cast<qsizetype>(outLeft));
    return output;
}

}  // namespace

std::int64_t fourCharCodeValue(const QString& text) {
    const std::optional<QByteArray> bytes = macRomanBytes(text);
    if (!bytes) {
        return 0;
    }
    std::int64_t value = 0;
    for (qsizetype i = 0; i < std::min<qsizetype>(bytes->size(), 4); ++i) {
        value = value * 256 + static_cast<unsigned char>(bytes->at(i));
    }
    return value;
}
