#include "app/Autostart.h"

#include "common/ApplicationId.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace autostart {

namespace {

// Characters that make an Exec argument need quotes (the reserved characters of the desktop entry format).
bool isReserved(QChar c) {
    return QStringLiteral(" \t\n\"'\\><~|&;$*?#()`").contains(c);
}

bool hasControlCharacter(const QString& text) {
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control) {
            return true;
        }
    }
    return false;
}

// A string value: a backslash is written doubled (the other escapes stand for control characters, which
// never get this far).
QString stringValue(const QString& text) {
    QString value = text;
    return value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

}  // namespace

QString entryPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("autostart/" ZANDREL_APP_ID ".desktop"));
}

QString execArgument(const QString& argument) {
    // A literal percent sign is doubled, inside quotes or not: single ones start field codes.
    QString escaped;
    bool needsQuotes = argument.isEmpty();
    for (const QChar c : argument) {
        needsQuotes = needsQuotes || isReserved(c);
        if (c == QLatin1Char('%')) {
            escaped += QStringLiteral("%%");
        } else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                   c == QLatin1Char('\\')) {
            escaped += QLatin1Char('\\') + c;
        } else {
            escaped += c;
        }
    }
    // Unquoted, it holds none of the characters escaped above: they are all reserved.
    return needsQuotes ? stringValue(QLatin1Char('"') + escaped + QLatin1Char('"')) : escaped;
}

std::optional<QByteArray> entryFor(const QString& program) {
    if (hasControlCharacter(program)) {
        return std::nullopt;
    }
    const QString entry = QStringLiteral(
                              "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=Zandrel\n"
                              "Comment=Use a game controller as keyboard and mouse\n"
                              "Icon=" ZANDREL_APP_ID
                              "\n"
                              "TryExec=%1\n"
                              "Exec=%2 --menu-bar\n"
                              "Terminal=false\n")
                              .arg(stringValue(program), execArgument(program));
    return entry.toUtf8();
}

Result enable(const QString& program) {
    Result result;
    result.path = entryPath();
    const std::optional<QByteArray> entry = entryFor(program);
    if (!entry) {
        result.reason = QStringLiteral("程序路径含控制字符, 桌面文件写不下");
        return result;
    }
    if (!QDir().mkpath(QFileInfo(result.path).absolutePath())) {
        result.reason = QStringLiteral("无法创建文件夹 %1").arg(QFileInfo(result.path).absolutePath());
        return result;
    }
    QSaveFile file(result.path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*entry) != entry->size() || !file.commit()) {
        result.reason = file.errorString();
        return result;
    }
    result.ok = true;
    return result;
}

Result disable() {
    Result result;
    result.path = entryPath();
    QFile file(result.path);
    if (!file.exists() || file.remove()) {
        result.ok = true;
    } else {
        result.reason = file.errorString();
    }
    return result;
}

}  // namespace autostart
