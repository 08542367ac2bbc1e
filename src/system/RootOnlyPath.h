#pragma once

#include <QString>

// Whether only root can change what runs from a path, as it must be before the path is handed to pkexec:
// the file the path resolves to (every symbolic link followed) and each folder of the resolved path up to /
// are owned by root and writable by neither their group nor others. Whatever can write any of them can put
// its own program there between the check and the password. A sticky folder that others may write (/tmp)
// counts as writable: its names are anyone's to take first. Any thread; reads the file system only.
struct RootOnlyPath {
    QString resolved;  // the path with its symbolic links resolved; empty when it does not resolve
    QString refusal;   // why it is not root's alone, naming the part at fault; empty when it is

    // Checks `path`. Each part of the resolved path is read with lstat(2), so that a symbolic link swapped
    // in after the resolution is refused rather than followed.
    static RootOnlyPath check(const QString& path);
};
