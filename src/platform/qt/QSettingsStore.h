#pragma once

#include "interfaces/KeyValueStore.h"

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QHash>
#include <QSet>
#include <QTimer>
#include <QVariantMap>

struct RegularFileRead;

// The defaults database in an INI file (on Linux ~/.config/Zandrel/Zandrel.conf), read and written whole.
// QSettings serves as the file format only, on copies of its own: each read parses the bytes just read,
// each write writes every value afresh and replaces the file atomically (QSaveFile, which follows a link
// to its target), so every write reports its own result; QSettings' status would keep its first error for
// good. Only a regular file is read or written: anything else at the path (a FIFO, a device, a directory),
// or a file that cannot be read, gets a line, and the program carries on with no stored values and
// writes nothing there.
//
// A file QSettings cannot parse is copied beside it (".unreadable") before anything replaces it. Changes
// other programs make to the file are noticed (a file watcher; the file is read once it has been quiet
// for a moment) and taken in as a fresh read would take them; the changed-outside handler then runs. A
// write that finds such a change not yet taken in takes it in first, with this program's changes on top.
//
// Main thread only.
class QSettingsStore final : public KeyValueStore {
public:
    // The user's settings (userFilePath()).
    QSettingsStore();
    // A settings file of its own, for tests and tools.
    explicit QSettingsStore(const QString& filePath);
    // A last attempt at changes that could not be written.
    ~QSettingsStore() override;
    QSettingsStore(const QSettingsStore&) = delete;
    QSettingsStore& operator=(const QSettingsStore&) = delete;

    // A value QSettings reads as neither a byte array nor a string (a list, where a hand-edited file has an
    // unquoted comma; a value of another type, such as "@Rect(1 2 3 4)") reads back as the text written in
    // the file.
    std::optional<QVariant> value(const QString& key) const override;
    // For a value read from the file and not a byte array: what follows "key=" on its line there.
    std::optional<QByteArray> storedText(const QString& key) const override;
    // Written at once (unless the file holds exactly what would be written); one that cannot be
    // written stays pending for sync().
    void setValue(const QString& key, const QVariant& value) override;
    bool sync() override;
    QString location() const override { return m_path; }
    void setChangedOutsideHandler(std::function<void()> handler) override;

    // Where QSettings keeps organisation "Zandrel", application "Zandrel": Zandrel/Zandrel.conf in the XDG
    // configuration directory. Worked out without opening anything there.
    static QString userFilePath();

private:
    // Takes in what is at the path now; true when a value this program has not changed since its last
    // write came out different.
    bool takeIn(const RegularFileRead& read);
    bool write();
    // The watcher's change, once the file has been quiet.
    void checkForOutsideChange();
    // Watches the file and its folder (again, after the file was replaced or the folder made).
    void watch();

    const QString m_path;
    QVariantMap m_values;                      // the file's values as last read, with this program's changes
    QSet<QString> m_pending;                   // keys changed since the last write that reached the file
    QHash<QString, QByteArray> m_writtenText;  // for values read from the file, not byte arrays: their text
    QByteArray m_fingerprint;                  // of what was at the path when last read or written
    bool m_fileUsable = true;                  // false while the path holds something never to be written
    std::function<void()> m_changedOutside;
    QFileSystemWatcher m_watcher;
    QTimer m_quiet;  // restarted by every change the watcher reports
};
