#include "ui/UrlOpener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>

UrlOpener desktopUrlOpener() {
    return [](const QUrl& url) { QDesktopServices::openUrl(url); };
}

QUrl inputPermissionHelpUrl() {
    const QDir programDirectory(QCoreApplication::applicationDirPath());
    return QUrl::fromLocalFile(
        QDir::cleanPath(programDirectory.filePath(QStringLiteral("../share/zandrel/input-permission.html"))));
}
