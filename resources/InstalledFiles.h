#pragma once

#include <QString>
#include <QStringList>

// The files installed with the program, found relative to the program's own directory: <prefix>/bin/zandrel
// beside <prefix>/share/zandrel/ and <prefix>/libexec/zandrel/, and build/bin/zandrel beside the same
// folders under build/, so the build tree and an installation under any prefix work alike. Any thread
// (after the QCoreApplication exists).
namespace installed_files {

// The page on granting the program input access.
QString inputPermissionPage();
// The uinput set-up helper, run as root: installs the udev rule and loads uinput.
QString uinputSetupHelper();

// Those of the files above that are not where the program looks for them: a broken installation.
QStringList missing();
// One diagnostic line on standard output for each missing file.
void reportMissing();

}  // namespace installed_files
