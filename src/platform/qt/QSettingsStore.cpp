#include "platform/qt/QSettingsStore.h"

#include "common/PrintLine.h"
#include "common/RegularFile.h"
#include "platform/qt/QtMessages.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>

namespace {

namespace msg = qt_messages;
using Outcome = RegularFileRead::Outcome;

// How long the file must stay unchanged before an outside change is read: a program writing it in
// several steps (truncate, then write) is never caught half-way.
constexpr std::chrono::milliseconds kQuietBeforeReading{200};

// Tells apart what readRegularFile() found, without keeping the bytes.
QByteArray fingerprintOf(const RegularFileRead& read) {
    switch (read.outcome) {
        case Outcome::read:
            return QCryptographicHash::hash(read.bytes, QCryptographicHash::Sha256);
        case Outcome::missing:
            return {};
        case Outcome::notRegular:
            return QByteArrayLiteral("not a regular file");
        case Outcome::failed:
            return QByteArrayLiteral("unreadable: ") + read.error.toUtf8();
    }
    return {};
}

struct ParsedSettings {
    bool parsed = false;    // QSettings could make something of the bytes (maybe not all of them)
    bool complete = false;  // ... all of them
    QVariantMap values;
    QStringList keys;
};

// A folder for QSettings' private copies: in the runtime directory (a tmpfs of the user's own, where the
// sync that QSettings makes after each write costs nothing), else in the temporary one.
QTemporaryDir privateFolder() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty()) {
        QTemporaryDir folder(runtime + QStringLiteral("/zandrel-settings-XXXXXX"));
        if (folder.isValid()) {
            return folder;
        }
    }
    return QTemporaryDir();
}

// QSettings keeps every file it has read or written, values and all, in a process-wide cache after the
// QSettings object is gone (with a 10 MB value, 10 MB more for each temporary file). Removing the file
// and syncing again makes it read the file as empty, and an empty file is not cached.
void forgetFile(QSettings& settings) {
    QFile::remove(settings.fileName());
    settings.sync();
}

// QSettings reads only files: it parses a private copy of the bytes, so what it parses is what was read.
ParsedSettings parse(const QByteArray& bytes) {
    const QTemporaryDir directory = privateFolder();
    const QString path = directory.filePath(QStringLiteral("settings.conf"));
    QFile copy(path);
    if (!directory.isValid() || !copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() ||
        !copy.flush()) {
        return {};
    }
    copy.close();
    QSettings reader(path, QSettings::IniFormat);
    // QSettings parses each section when it is first read in full, and sets its status then.
    QStringList keys = reader.allKeys();
    keys.removeAll(QString());  // a line "=…": no key to read or write again
    ParsedSettings result{true, reader.status() == QSettings::NoError, {}, keys};
    for (const QString& key : std::as_const(result.keys)) {
        result.values.insert(key, reader.value(key));
    }
    forgetFile(reader);
    return result;
}

// The INI text of every value, as QSettings writes it; none when it could not be made.
std::optional<QByteArray> serialise(const QVariantMap& values) {
    const QTemporaryDir directory = privateFolder();
    if (!directory.isValid()) {
        return std::nullopt;
    }
    const QString path = directory.filePath(QStringLiteral("settings.conf"));
    QSettings writer(path, QSettings::IniFormat);
    for (auto value = values.cbegin(); value != values.cend(); ++value) {
        writer.setValue(value.key(), value.value());
    }
    writer.sync();
    QFile file(path);
    std::optional<QByteArray> bytes;
    if (writer.status() == QSettings::NoError) {
        if (!file.exists()) {
            bytes = QByteArray();  // no values: QSettings writes no file
        } else if (file.open(QIODevice::ReadOnly)) {
            bytes = file.readAll();
        }
    }
    forgetFile(writer);
    return bytes;
}

// The text after "key=" of each key in the file, up to the end of its line (and of the lines a trailing
// backslash continues it onto), under the name QSettings gives it: the plain name in the [General]
// section, "section/name" in another; of the last such line, as QSettings reads the last.
QHash<QString, QByteArray> writtenTexts(const QByteArray& bytes) {
    QHash<QString, QByteArray> texts;
    const QList<QByteArray> lines = bytes.split('\n');
    QByteArray prefix;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            const QByteArray section = line.mid(1, line.size() - 2);
            prefix = section == "General" ? QByteArray() : section + '/';
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals < 0) {
            continue;
        }
        QByteArray text = line.mid(equals + 1);
        while (text.endsWith('\\') && i + 1 < lines.size()) {
            QByteArray next = lines[++i];
            if (next.endsWith('\r')) {
                next.chop(1);
            }
            text += '\n' + next;
        }
        texts.insert(QString::fromUtf8(prefix + line.left(equals).trimmed()), text.trimmed());
    }
    return texts;
}

// Replaces the file at `path` (or the file a link there leads to) by `bytes`, atomically. Unbuffered:
// QSaveFile (Qt 6.4) misses an error of the buffer's last write, made only at commit(), and would then
// put an empty file in place of the old one on a full disk.
bool replaceFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(bytes) == bytes.size() &&
           file.commit();
}

}  // namespace

QSettingsStore::QSettingsStore() : QSettingsStore(userFilePath()) {}

QSettingsStore::QSettingsStore(const QString& filePath) : m_path(filePath) {
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(kQuietBeforeReading);
    QObject::connect(&m_quiet, &QTimer::timeout, &m_quiet, [this] { checkForOutsideChange(); });
    QObject::connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_quiet, qOverload<>(&QTimer::start));
    QObject::connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_quiet,
                     qOverload<>(&QTimer::start));
    takeIn(readRegularFile(m_path));
    watch();
}

QSettingsStore::~QSettingsStore() {
    if (!m_pending.isEmpty()) {
        write();
    }
}

QString QSettingsStore::userFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Zandrel/Zandrel.conf");
}

std::optional<QVariant> QSettingsStore::value(const QString& key) const {
    const auto found = m_values.constFind(key);
    if (found == m_values.cend()) {
        return std::nullopt;
    }
    const auto text = m_writtenText.constFind(key);
    const bool readAsText = found->typeId() == QMetaType::QByteArray || found->typeId() == QMetaType::QString;
    return text != m_writtenText.cend() && !readAsText ? QVariant(QString::fromUtf8(*text)) : *found;
}

std::optional<QByteArray> QSettingsStore::storedText(const QString& key) const {
    const auto found = m_values.constFind(key);
    if (found == m_values.cend()) {
        return std::nullopt;
    }
    const auto text = m_writtenText.constFind(key);
    if (text != m_writtenText.cend()) {
        return *text;
    }
    // A value this program set.
    return found->typeId() == QMetaType::QByteArray ? found->toByteArray() : found->toString().toUtf8();
}

void QSettingsStore::setValue(const QString& key, const QVariant& value) {
    m_values.insert(key, value);
    m_writtenText.remove(key);
    m_pending.insert(key);
    write();
}

bool QSettingsStore::sync() {
    return m_pending.isEmpty() || write();
}

void QSettingsStore::setChangedOutsideHandler(std::function<void()> handler) {
    m_changedOutside = std::move(handler);
}

bool QSettingsStore::takeIn(const RegularFileRead& read) {
    QVariantMap values;
    QHash<QString, QByteArray> texts;
    m_fileUsable = read.outcome == Outcome::read || read.outcome == Outcome::missing;
    if (read.outcome == Outcome::notRegular) {
        printLine(msg::settingsFileNotRegular(m_path));
    } else if (read.outcome == Outcome::failed) {
        printLine(msg::settingsFileUnreadable(m_path, read.error));
    } else if (read.outcome == Outcome::read) {
        const ParsedSettings parsed = parse(read.bytes);
        if (!parsed.parsed) {
            // Nowhere to parse it: take it for unreadable, so that it is never replaced unseen.
            m_fileUsable = false;
            printLine(msg::settingsFileUnreadable(m_path, msg::noTemporaryDirectory(QDir::tempPath())));
        } else if (!parsed.complete) {
            // Whatever replaces the file next would lose the user's bytes: keep a copy beside it first.
            const QString copy = m_path + QStringLiteral(".unreadable");
            printLine(msg::settingsFileUnparsable(m_path, replaceFile(copy, read.bytes) ? copy : QString()));
        }
        values = parsed.values;
        const QHash<QString, QByteArray> written = writtenTexts(read.bytes);
        for (const QString& key : parsed.keys) {
            const auto text = written.constFind(key);
            if (values.value(key).typeId() != QMetaType::QByteArray && text != written.cend()) {
                texts.insert(key, *text);
            }
        }
    }
    // This program's changes not yet written stay on top.
    for (const QString& key : std::as_const(m_pending)) {
        values.insert(key, m_values.value(key));
        texts.remove(key);
    }
    bool changed = false;
    QSet<QString> keys(m_values.keyBegin(), m_values.keyEnd());
    keys.unite(QSet<QString>(values.keyBegin(), values.keyEnd()));
    for (const QString& key : std::as_const(keys)) {
        changed = changed || (!m_pending.contains(key) && values.value(key) != m_values.value(key));
    }
    m_values = std::move(values);
    m_writtenText = std::move(texts);
    m_fingerprint = fingerprintOf(read);
    return changed;
}

bool QSettingsStore::write() {
    const RegularFileRead current = readRegularFile(m_path);
    if (fingerprintOf(current) != m_fingerprint && takeIn(current)) {
        // Told from the event loop, not from inside the write its owner asked for.
        QTimer::singleShot(0, &m_quiet, [this] {
            if (m_changedOutside) {
                m_changedOutside();
            }
        });
    }
    if (!m_fileUsable) {
        return false;
    }
    const std::optional<QByteArray> bytes = serialise(m_values);
    if (!bytes) {
        return false;
    }
    // Nothing new, as when the language read at the start is stored again: no write, and no wait for
    // the disk.
    const bool unchanged = current.outcome == RegularFileRead::Outcome::read && current.bytes == *bytes;
    if (!unchanged && !replaceFile(m_path, *bytes)) {
        return false;
    }
    m_pending.clear();
    m_fingerprint = QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256);
    watch();
    return true;
}

void QSettingsStore::checkForOutsideChange() {
    watch();
    const RegularFileRead read = readRegularFile(m_path);
    if (fingerprintOf(read) != m_fingerprint && takeIn(read) && m_changedOutside) {
        m_changedOutside();
    }
}

void QSettingsStore::watch() {
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    for (const QString& path : {QFileInfo(m_path).absolutePath(), m_path}) {
        if (!watched.contains(path) && QFileInfo::exists(path)) {
            m_watcher.addPath(path);
        }
    }
}
