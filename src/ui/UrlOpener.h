#pragma once

#include <QUrl>

#include <functional>

// Opens a URL in the desktop's default handler. Panels take one, so tests can see what would be opened.
using UrlOpener = std::function<void(const QUrl&)>;

// QDesktopServices::openUrl; a failure is not reported.
UrlOpener desktopUrlOpener();

// The page on granting this program input access, installed beside it (share/zandrel/input-permission.html).
QUrl inputPermissionHelpUrl();
