#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The record of what Zandrel holds on one X display: <runtime directory>/zandrel/held-<display>.json,
// private to the user (folder 0700, file 0600). Written whole through a temporary file renamed over it, so
// a reader never sees half a record. Read only when it is a regular file of the user's own, not a link,
// and not larger than a record can be. Any thread; one writer at a time.
class HeldRecordFile {
public:
    // `display` as normalisedDisplay() gives it.
    HeldRecordFile(QString runtimeDirectory, QString display);
    // From XDG_RUNTIME_DIR and DISPLAY; empty when either is unset (no record is kept then).
    static std::optional<HeldRecordFile> forThisSession();

    QString path() const { return m_path; }
    QString display() const { return m_display; }

    struct Read {
        enum class Outcome { missing, read, refused };
        Outcome outcome = Outcome::missing;
        QByteArray bytes;  // read
        QString why;       // refused: a phrase for the log line
    };
    Read read() const;
    // False, with why, when the record could not be written.
    bool write(const QByteArray& bytes, QString* why) const;
    // Removes the record (a link is removed, never followed).
    void remove() const;

private:
    QString m_folder;
    QString m_display;
    QString m_path;
};
