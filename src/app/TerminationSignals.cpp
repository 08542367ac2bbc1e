#include "app/TerminationSignals.h"

#include "app/AppMessages.h"
#include "platform/PrintLine.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

constexpr std::array<int, 2> kSignals = {SIGTERM, SIGINT};

// The pipe's ends: written by the handler (any thread, any moment), read on the main thread.
int g_readFd = -1;
int g_writeFd = -1;

extern "C" void writeSignalNumber(int signalNumber) {
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = write(g_writeFd, &byte, 1);
    errno = savedErrno;
}

void setDisposition(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : kSignals) {
        sigaction(signalNumber, &action, nullptr);
    }
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void(int)> onSignal, QObject* parent)
    : QObject(parent), m_onSignal(std::move(onSignal)) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        printLine(app_messages::signalsNotWatched(std::strerror(errno)));
        return;
    }
    g_readFd = fds[0];
    g_writeFd = fds[1];
    m_notifier = new QSocketNotifier(g_readFd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
    setDisposition(writeSignalNumber);
}

TerminationSignals::~TerminationSignals() {
    if (g_readFd < 0) {
        return;
    }
    setDisposition(SIG_DFL);
    delete m_notifier;
    close(g_readFd);
    close(g_writeFd);
    g_readFd = g_writeFd = -1;
}

void TerminationSignals::readSignal() {
    unsigned char byte = 0;
    bool received = false;
    while (read(g_readFd, &byte, 1) == 1) {
        received = true;
    }
    if (!received) {
        return;
    }
    // A second signal while the program is ending takes the default action.
    setDisposition(SIG_DFL);
    m_notifier->setEnabled(false);
    if (m_onSignal) {
        m_onSignal(byte);
    }
}
