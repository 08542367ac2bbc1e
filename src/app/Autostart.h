#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Starting Zandrel at login: the autostart entry that freedesktop desktops run at login,
// $XDG_CONFIG_HOME/autostart/org.zandrel.Zandrel.desktop (~/.config/autostart/… without XDG_CONFIG_HOME),
// which starts this program in menu-bar mode. Any thread; touches only that file.
namespace autostart {

QString entryPath();

// The entry that starts `program` (an absolute path) with --menu-bar; none when the path holds a control
// character, which a desktop entry cannot carry.
std::optional<QByteArray> entryFor(const QString& program);

// `argument` as one argument of a desktop entry's Exec key, as written in the file: quoted where it holds a
// reserved character, with the escapes of a quoted argument and of a string value.
QString execArgument(const QString& argument);

struct Result {
    bool ok = false;
    QString path;    // the entry's path
    QString reason;  // why it failed
};
// Writes the entry for `program` (replacing one that is there), creating the folder as needed.
Result enable(const QString& program);
// Removes the entry; there being none is success.
Result disable();

}  // namespace autostart
