#include "ui/UrlOpener.h"

#include "resources/InstalledFiles.h"

#include <QDesktopServices>

UrlOpener desktopUrlOpener() {
    return [](const QUrl& url) { QDesktopServices::openUrl(url); };
}

QUrl inputPermissionHelpUrl() {
    return QUrl::fromLocalFile(installed_files::inputPermissionPage());
}
