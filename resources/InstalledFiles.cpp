#include "resources/InstalledFiles.h"

#include "common/PrintLine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace installed_files {

namespace {

// ZANDREL_DATA_FROM_PROGRAM and ZANDREL_LIBEXEC_FROM_PROGRAM come from the install layout
// (cmake/Install.cmake), for example "../share/zandrel" and "../libexec/zandrel".
QString besideProgram(const char* directory, const QString& name) {
    const QDir programDirectory(QCoreApplication::applicationDirPath());
    return QDir::cleanPath(programDirectory.filePath(QString::fromUtf8(directory) + QLatin1Char('/') + name));
}

}  // namespace

QString inputPermissionPage() {
    return besideProgram(ZANDREL_DATA_FROM_PROGRAM, QStringLiteral("input-permission.html"));
}

QString uinputSetupHelper() {
    return besideProgram(ZANDREL_LIBEXEC_FROM_PROGRAM, QStringLiteral("zandrel-setup-uinput"));
}

QStringList missing() {
    QStringList paths;
    if (!QFileInfo(inputPermissionPage()).isFile()) {
        paths << inputPermissionPage();
    }
    if (!QFileInfo(uinputSetupHelper()).isExecutable()) {
        paths << uinputSetupHelper();
    }
    return paths;
}

void reportMissing() {
    for (const QString& path : missing()) {
        printLine(QStringLiteral("⚠️  找不到随程序安装的文件: ") + path);
    }
}

}  // namespace installed_files
