#include "controller/EventLogText.h"

namespace {

// Qt's long time format is the medium one plus the time zone ("t"): drop the zone, keep quoted text.
QString mediumTimeFormat(const QLocale& locale) {
    const QString longFormat = locale.timeFormat(QLocale::LongFormat);
    QString format;
    bool quoted = false;
    for (const QChar c : longFormat) {
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
        }
        if (quoted || c != QLatin1Char('t')) {
            format += c;
        }
    }
    return format.simplified();
}

bool isUnsafe(char32_t c) {
    const bool bidiControl = (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E ||
                             c == 0x200F || c == 0x061C;
    return QChar::category(c) == QChar::Other_Control || c == 0x2028 || c == 0x2029 || bidiControl;
}

}  // namespace

QString mediumTimeOfDay(const QTime& time, const QLocale& locale) {
    return locale.toString(time, mediumTimeFormat(locale));
}

QString logEntry(const QString& message) {
    return QStringLiteral("[%1] %2").arg(mediumTimeOfDay(QTime::currentTime()), message);
}

QString withControlCharactersReplaced(const QString& text) {
    QString safe;
    safe.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (isUnsafe(c)) {
            safe += QChar(QChar::ReplacementCharacter);
        } else {
            safe += QString::fromUcs4(&c, 1);
        }
    }
    return safe;
}
