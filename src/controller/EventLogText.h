#pragma once

#include <QLocale>
#include <QString>
#include <QTime>

// The time of day in the locale's medium style: hours, minutes and seconds, no date and no time zone.
QString mediumTimeOfDay(const QTime& time, const QLocale& locale = QLocale::system());

// An event log entry: "[{time}] {message}", stamped now.
QString logEntry(const QString& message);

// Device text made safe for a log line: control characters (and the line, paragraph and bidirectional
// controls that would reshape a terminal line) become U+FFFD.
QString withControlCharactersReplaced(const QString& text);
