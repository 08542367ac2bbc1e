#include "controller/EventLogText.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

// Runs `edit` on every unquoted run of a time format; quoted text stays as it is.
QString withUnquotedEdited(const QString& format, const std::function<void(QString&)>& edit) {
    QString edited;
    QString unquoted;  // the unquoted text since the last quoted run
    const auto takeUnquoted = [&] {
        edit(unquoted);
        edited += unquoted;
        unquoted.clear();
    };
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\'')) {
            takeUnquoted();
            quoted = !quoted;
        }
        (quoted || c == QLatin1Char('\'') ? edited : unquoted) += c;
    }
    takeUnquoted();
    return edited;
}

// The short style with the seconds after the minutes, behind the separator that stands between hours and
// minutes ("H:mm" → "H:mm:ss", "AP h:mm" → "AP h:mm:ss", "H.mm" → "H.mm.ss"); empty where that separator
// is a word ("HH 'h' mm").
std::optional<QString> shortFormatWithSeconds(const QString& format) {
    qsizetype hourEnd = -1;
    qsizetype minuteStart = -1;
    qsizetype minuteEnd = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == QLatin1Char('s')) {
            return format;  // the seconds are there already
        } else if (c == QLatin1Char('h') || c == QLatin1Char('H')) {
            hourEnd = i + 1;
        } else if (c == QLatin1Char('m')) {
            minuteStart = minuteStart < 0 ? i : minuteStart;
            minuteEnd = i + 1;
        }
    }
    if (hourEnd < 0 || minuteStart < hourEnd) {
        return std::nullopt;
    }
    const QString separator = format.mid(hourEnd, minuteStart - hourEnd);
    if (separator.isEmpty() ||
        std::any_of(separator.begin(), separator.end(), [](QChar c) { return c.isLetter() || c == u'\''; })) {
        return std::nullopt;
    }
    return format.left(minuteEnd) + separator + QString(minuteEnd - minuteStart, QLatin1Char('s')) +
           format.mid(minuteEnd);
}

// The long style without the time zone ("t"), its brackets and the separator beside it (es_ES "H:mm:ss
// (t)", zh_HK "APh:mm:ss [t]", zh_CN "t HH:mm:ss", sq_AL "h:mm:ss AP, t").
QString longFormatWithoutZone(const QString& format) {
    static const QRegularExpression zone(
        QStringLiteral("[,，]?\\s*(\\(\\s*t+\\s*\\)|\\[\\s*t+\\s*\\]|（\\s*t+\\s*）|t+)\\s*[,，]?"));
    return withUnquotedEdited(format, [](QString& text) { text.replace(zone, QStringLiteral(" ")); })
        .simplified();
}

// Qt has a short and a long time style, no medium one. The medium style is the short one with the seconds
// wherever the short one puts punctuation between hours and minutes: the long one names the units in some
// of those (ja_JP "H時mm分ss秒 t", ko_KR "AP h시 m분 s초 t"). Where the short one names them too (fr_CA
// "HH 'h' mm"), the medium is the long one without its zone.
QString mediumTimeFormat(const QLocale& locale) {
    const QString format = shortFormatWithSeconds(locale.timeFormat(QLocale::ShortFormat))
                               .value_or(longFormatWithoutZone(locale.timeFormat(QLocale::LongFormat)));
    // CLDR's flexible day period, which Qt does not know and would print as a "B": AM or PM instead.
    return withUnquotedEdited(format,
                              [](QString& text) { text.replace(QLatin1Char('B'), QStringLiteral("AP")); });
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
