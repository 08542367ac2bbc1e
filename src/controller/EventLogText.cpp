#include "controller/EventLogText.h"

#include <QRegularExpression>

namespace {

// Qt's long time format is the medium one plus the time zone ("t"): drop the zone with the brackets around
// it and the separator beside it (es_ES "H:mm:ss (t)", zh_HK "APh:mm:ss [t]", zh_CN "t HH:mm:ss",
// sq_AL "h:mm:ss AP, t"). Quoted text stays as it is.
QString mediumTimeFormat(const QLocale& locale) {
    static const QRegularExpression zone(
        QStringLiteral("[,，]?\\s*(\\(\\s*t+\\s*\\)|\\[\\s*t+\\s*\\]|（\\s*t+\\s*）|t+)\\s*[,，]?"));
    QString format;
    QString unquoted;  // the unquoted text since the last quoted run
    const auto takeUnquoted = [&] {
        unquoted.replace(zone, QStringLiteral(" "));
        // CLDR's flexible day period, which Qt does not know and would print as a "B": AM or PM instead.
        unquoted.replace(QLatin1Char('B'), QStringLiteral("AP"));
        format += unquoted;
        unquoted.clear();
    };
    bool quoted = false;
    for (const QChar c : locale.timeFormat(QLocale::LongFormat)) {
        if (c == QLatin1Char('\'')) {
            takeUnquoted();
            quoted = !quoted;
        }
        (quoted || c == QLatin1Char('\'') ? format : unquoted) += c;
    }
    takeUnquoted();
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
    // Making the format takes a regular expression, and entries are made on the press path: each thread
    // keeps the format of the last locale it saw.
    thread_local QLocale formatLocale = QLocale::c();
    thread_local QString format;
    const QLocale locale = QLocale::system();
    if (format.isEmpty() || locale != formatLocale) {
        formatLocale = locale;
        format = mediumTimeFormat(locale);
    }
    return QStringLiteral("[%1] %2").arg(locale.toString(QTime::currentTime(), format), message);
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
