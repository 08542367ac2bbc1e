#pragma once

#include "app/StartOptions.h"

#include <QDBusConnection>

#include <memory>

class QLockFile;

// One Zandrel per desktop session. The first start owns the application id on the session bus (never
// queued for it); without a session bus it holds a lock file in XDG_RUNTIME_DIR instead, which a start
// finds stale, and takes over, when the process that left it has died. A later start opens nothing:
// it asks the first to show its window and ends.
//
// Main thread, once the application object exists and before anything else is opened (controllers,
// output devices, the hot key, the window).
class SingleInstance {
public:
    explicit SingleInstance(QDBusConnection bus = QDBusConnection::sessionBus());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Whether this process is the one instance (also when the claim could not be checked at all: one
    // line has said so, and the program carries on).
    bool isFirst() const { return m_holder == Holder::thisProcess; }

    // For a start that is not the first: a plain start asks the running instance to show its window (the
    // status menu's "Show Window"); a --menu-bar start leaves it as it is. Prints one line; the exit
    // status: 0, or 1 when the running instance could not be asked.
    int handOverToFirst(const StartOptions& options) const;

private:
    enum class Holder { thisProcess, anotherOnBus, anotherByLock };

    Holder claimByLock();

    QDBusConnection m_bus;
    Holder m_holder = Holder::thisProcess;
    std::unique_ptr<QLockFile> m_lock;
};
