#pragma once

#include <QByteArray>
#include <QString>

namespace testing_support {

// Writes an SDL game controller mapping database (gamecontrollerdb.txt's format) at `path`: one line each
// for `otherPads` made-up pads (SDL takes longer over each line it adds than over the one before, so a few
// thousand keep it busy a while), then `lines` as they stand. Whether the whole file was written.
bool writeMappingDatabase(const QString& path, int otherPads, const QByteArray& lines = {});

}  // namespace testing_support
