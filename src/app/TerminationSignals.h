#pragma once

#include "common/Mutex.h"

#include <QObject>

#include <functional>
#include <thread>

class QSocketNotifier;

// The signals that end or stop the program, caught so that no key it holds is left down.
//
// SIGTERM, SIGINT and SIGHUP become a call of `onSignal` on the main thread, from its event loop: the
// orderly exit. A second one while the program is ending lets go of everything held (the release set with
// SignalRelease), then the program dies of that signal; a deadline of a second (alarm()) ends it even when
// the release cannot complete. SIGTSTP (Ctrl-Z) lets go of everything held, then stops the process;
// SIGCONT resumes it without pressing anything again. SIGKILL and SIGSTOP cannot be caught.
//
// The handler is async-signal-safe: it writes the signal's number to one of two pipes and may set the
// alarm. The orderly pipe is read on the main thread by a socket notifier; the urgent one by a thread of
// the object's own, which never waits for the main thread (the main thread may be what hangs). One
// instance per process, created and destroyed on the main thread.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    // Lets go of everything held, then runs `then` before anything can be pressed again.
    using Release = std::function<void(const std::function<void()>& then)>;

    explicit TerminationSignals(std::function<void(int signalNumber)> onSignal, QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // "SIGTERM", "SIGINT", "SIGHUP" or "SIGTSTP".
    static const char* signalName(int signalNumber);

private:
    void readSignal();
    void runUrgent();  // the urgent thread
    friend class SignalRelease;
    void setRelease(Release release);

    std::function<void(int)> m_onSignal;
    QSocketNotifier* m_notifier = nullptr;
    Mutex m_releaseMutex;  // held while m_release runs
    Release m_release GUARDED_BY(m_releaseMutex);
    std::thread m_urgent;
};

// The release the urgent signals use while this object lives. Its destruction runs `settle` first, with
// the release still set: `settle` ends in order whatever the release covers (the tap in progress
// completes, every hold ends), so that a second signal meanwhile still lets go of it all; only then is the
// release unset (nothing released after). Declare it after what it releases and before everything that
// presses, so that nothing can be pressed once it has settled. Main thread.
class SignalRelease {
public:
    SignalRelease(TerminationSignals& termination, TerminationSignals::Release release,
                  std::function<void()> settle);
    ~SignalRelease();
    SignalRelease(const SignalRelease&) = delete;
    SignalRelease& operator=(const SignalRelease&) = delete;

private:
    TerminationSignals& m_signals;
    std::function<void()> m_settle;
};
