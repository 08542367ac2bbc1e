#include "output/LeftoverHolds.h"

#include "common/PrintLine.h"
#include "common/ProcessStart.h"
#include "output/HeldRecord.h"
#include "output/HeldRecordMessages.h"

#include <QStringList>

namespace msg = held_record_messages;

int releaseLeftoverHolds(const HeldRecordFile& file, LeftoverRequest request,
                         const std::function<std::unique_ptr<StuckInputRelease>()>& openRelease) {
    const HeldRecordFile::Read read = file.read();
    if (read.outcome == HeldRecordFile::Read::Outcome::missing) {
        return 0;
    }
    if (read.outcome == HeldRecordFile::Read::Outcome::refused) {
        printLine(msg::ignored(file.path(), read.why));
        file.remove();
        return 0;
    }
    const auto decoded = HeldRecord::decode(read.bytes);
    if (const auto* why = std::get_if<QString>(&decoded)) {
        printLine(msg::ignored(file.path(), *why));
        file.remove();
        return 0;
    }
    const HeldRecord& record = std::get<HeldRecord>(decoded);
    if (record.display != file.display()) {
        printLine(msg::ignored(file.path(), QStringLiteral("属于另一个显示 %1").arg(record.display)));
        file.remove();
        return 0;
    }
    if (processStartTime(static_cast<pid_t>(record.owner.pid)) == record.owner.started) {
        if (request == LeftoverRequest::onRequest) {
            printLine(msg::ownerRunning(record.owner.pid));
        }
        return 0;
    }
    if (!record.held.empty()) {
        const std::unique_ptr<StuckInputRelease> release = openRelease();
        if (!release) {
            printLine(msg::displayNotOpened(file.display()));
            return 1;
        }
        QStringList names;
        for (const OutputTarget& target : release->releaseIfDown(record.held)) {
            names << heldTargetName(target);
        }
        if (!names.isEmpty()) {
            printLine(msg::released(names.join(QStringLiteral(", "))));
        }
    }
    file.remove();
    return 0;
}
