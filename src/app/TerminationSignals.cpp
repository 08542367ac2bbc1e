#include "app/TerminationSignals.h"

#include "app/AppMessages.h"
#include "common/PrintLine.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

constexpr std::array<int, 3> kEndingSignals = {SIGTERM, SIGINT, SIGHUP};
// After a second ending signal the program is gone within this many seconds, released or not.
constexpr unsigned int kDeadlineSeconds = 1;
// Written to the urgent pipe to end its thread.
constexpr unsigned char kStopUrgent = 0;

// The pipes' ends: written by the handler (any thread, any moment), read on the main thread (orderly) and
// on the urgent thread.
int g_orderlyRead = -1;
int g_orderlyWrite = -1;
int g_urgentRead = -1;
int g_urgentWrite = -1;
// Set by the first ending signal.
std::atomic<bool> g_ending{false};
static_assert(std::atomic<bool>::is_always_lock_free, "used from a signal handler");

void writeByte(int fd, unsigned char byte) {
    [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
}

extern "C" void handleSignal(int signalNumber) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    if (signalNumber == SIGTSTP) {
        writeByte(g_urgentWrite, byte);
    } else if (!g_ending.exchange(true)) {
        writeByte(g_orderlyWrite, byte);
    } else {
        alarm(kDeadlineSeconds);
        writeByte(g_urgentWrite, byte);
    }
    errno = savedErrno;
}

void setDisposition(int signalNumber, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signalNumber, &action, nullptr);
}

void setDispositions(void (*handler)(int)) {
    for (int signalNumber : kEndingSignals) {
        setDisposition(signalNumber, handler);
    }
    setDisposition(SIGTSTP, handler);
}

// The urgent thread, after the release: the program ends of `signalNumber` as it would have without
// the handler.
[[noreturn]] void dieOf(int signalNumber) {
    setDisposition(signalNumber, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signalNumber);
    _exit(128 + signalNumber);
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void(int)> onSignal, QObject* parent)
    : QObject(parent), m_onSignal(std::move(onSignal)) {
    int orderly[2];
    int urgent[2];
    if (pipe2(orderly, O_CLOEXEC | O_NONBLOCK) != 0) {
        printLine(app_messages::signalsNotWatched(std::strerror(errno)));
        return;
    }
    // The urgent thread blocks on its end; the handler's end never blocks.
    if (pipe2(urgent, O_CLOEXEC) != 0 || fcntl(urgent[1], F_SETFL, O_NONBLOCK) != 0) {
        printLine(app_messages::signalsNotWatched(std::strerror(errno)));
        close(orderly[0]);
        close(orderly[1]);
        return;
    }
    g_orderlyRead = orderly[0];
    g_orderlyWrite = orderly[1];
    g_urgentRead = urgent[0];
    g_urgentWrite = urgent[1];
    g_ending = false;
    m_notifier = new QSocketNotifier(g_orderlyRead, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
    m_urgent = std::thread([this] { runUrgent(); });
    setDispositions(handleSignal);
}

TerminationSignals::~TerminationSignals() {
    if (g_orderlyRead < 0) {
        return;
    }
    setDispositions(SIG_DFL);
    writeByte(g_urgentWrite, kStopUrgent);
    m_urgent.join();
    delete m_notifier;
    for (int* fd : {&g_orderlyRead, &g_orderlyWrite, &g_urgentRead, &g_urgentWrite}) {
        close(*fd);
        *fd = -1;
    }
}

const char* TerminationSignals::signalName(int signalNumber) {
    switch (signalNumber) {
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
        case SIGTSTP:
            return "SIGTSTP";
        default:
            return "SIGTERM";
    }
}

void TerminationSignals::readSignal() {
    unsigned char byte = 0;
    bool received = false;
    while (read(g_orderlyRead, &byte, 1) == 1) {
        received = true;
    }
    if (!received) {
        return;
    }
    m_notifier->setEnabled(false);
    if (m_onSignal) {
        m_onSignal(byte);
    }
}

void TerminationSignals::runUrgent() {
    for (;;) {
        unsigned char byte = kStopUrgent;
        const ssize_t got = read(g_urgentRead, &byte, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got != 1 || byte == kStopUrgent) {
            return;
        }
        const int signalNumber = byte;
        const bool stop = signalNumber == SIGTSTP;
        // The line comes after the release: standard output may be a pipe nobody reads.
        const std::function<void()> then = [stop, signalNumber] {
            printLine(stop ? app_messages::stoppingReleased(signalName(signalNumber))
                           : app_messages::dyingReleased(signalName(signalNumber)));
            if (stop) {
                // Stopped here until SIGCONT, with everything let go of and nothing pressed meanwhile.
                raise(SIGSTOP);
            } else {
                dieOf(signalNumber);
            }
        };
        MutexLock lock(m_releaseMutex);
        if (m_release) {
            m_release(then);
        } else {
            then();
        }
    }
}

void TerminationSignals::setRelease(Release release) {
    MutexLock lock(m_releaseMutex);
    m_release = std::move(release);
}

SignalRelease::SignalRelease(TerminationSignals& termination, TerminationSignals::Release release,
                             std::function<void()> settle)
    : m_signals(termination), m_settle(std::move(settle)) {
    m_signals.setRelease(std::move(release));
}

SignalRelease::~SignalRelease() {
    // Not under the release's lock: the urgent thread must be able to take it while this waits.
    if (m_settle) {
        m_settle();
    }
    m_signals.setRelease(nullptr);
}
