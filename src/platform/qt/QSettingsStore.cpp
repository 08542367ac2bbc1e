#include "platform/qt/QSettingsStore.h"

#include "platform/PrintLine.h"

#include <QFile>

QSettingsStore::QSettingsStore()
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                             QStringLiteral("Zandrel"), QStringLiteral("Zandrel"))) {
    keepUnreadableFile();
}

QSettingsStore::QSettingsStore(const QString& filePath)
    : m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat)) {
    keepUnreadableFile();
}

std::optional<QVariant> QSettingsStore::value(const QString& key) const {
    if (!m_settings->contains(key)) {
        return std::nullopt;
    }
    return m_settings->value(key);
}

void QSettingsStore::setValue(const QString& key, const QVariant& value) {
    m_settings->setValue(key, value);
}

bool QSettingsStore::sync() {
    m_settings->sync();
    // A file that could not be parsed keeps FormatError after a successful write; only AccessError means
    // the values did not reach the disk.
    return m_settings->status() != QSettings::AccessError;
}

QString QSettingsStore::location() const {
    return m_settings->fileName();
}

// A settings file QSettings cannot parse would be replaced by the next write; keep a copy of the user's
// bytes beside it first.
void QSettingsStore::keepUnreadableFile() {
    m_settings->allKeys();  // QSettings parses the file, and sets its status, on the first full read
    if (m_settings->status() != QSettings::FormatError) {
        return;
    }
    const QString path = m_settings->fileName();
    const QString copy = path + QStringLiteral(".unreadable");
    QFile::remove(copy);
    const bool kept = QFile::copy(path, copy);
    printLine(QStringLiteral("⚠️  设置文件无法解析: ") + path +
              (kept ? QStringLiteral("，原文件已另存为 ") + copy : QStringLiteral("，无法另存原文件")));
}
