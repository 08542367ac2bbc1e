#include "app/SingleInstance.h"

#include "app/AppMessages.h"
#include "app/ControlClient.h"
#include "app/ControlInterface.h"
#include "common/PrintLine.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

SingleInstance::SingleInstance(QDBusConnection bus) : m_bus(std::move(bus)) {
    if (!m_bus.isConnected()) {
        m_holder = claimByLock();
        return;
    }
    // Not queued: a start that does not get the name at once is not the instance, and ends.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        m_bus.interface()->registerService(control_interface::serviceName(),
                                           QDBusConnectionInterface::DontQueueService,
                                           QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) {
        printLine(app_messages::busNameNotClaimed(reply.error().message()));
        m_holder = claimByLock();
        return;
    }
    m_holder = reply.value() == QDBusConnectionInterface::ServiceRegistered ? Holder::thisProcess
                                                                            : Holder::anotherOnBus;
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Holder SingleInstance::claimByLock() {
    const QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (directory.isEmpty()) {
        printLine(app_messages::instanceNotChecked(QStringLiteral("XDG_RUNTIME_DIR")));
        return Holder::thisProcess;
    }
    m_lock = std::make_unique<QLockFile>(QDir(directory).filePath(QStringLiteral(ZANDREL_APP_ID ".lock")));
    // The lock is held for the program's whole life: only a dead owner makes it stale, never its age
    // (QLockFile's own flock guards a live owner too, where the file system has flock).
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        return Holder::thisProcess;
    }
    if (m_lock->error() == QLockFile::LockFailedError) {
        return Holder::anotherByLock;
    }
    printLine(app_messages::instanceNotChecked(m_lock->fileName()));
    m_lock.reset();
    return Holder::thisProcess;
}

int SingleInstance::handOverToFirst(const StartOptions& options) const {
    if (m_holder == Holder::anotherByLock) {
        printLine(app_messages::alreadyRunningWithoutBus(m_lock->fileName()));
        return 0;
    }
    if (options.menuBarMode) {
        printLine(app_messages::alreadyRunning());
        return 0;
    }
    const ControlClient::Answer answer = ControlClient(m_bus).call(QStringLiteral("Show"));
    if (answer.outcome != ControlClient::Outcome::done) {
        printLine(app_messages::controlFailed(answer.outcome == ControlClient::Outcome::noInstance
                                                  ? app_messages::instanceEndedMeanwhile()
                                                  : answer.error));
        return 1;
    }
    printLine(app_messages::alreadyRunningShown());
    return 0;
}
