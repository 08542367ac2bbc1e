#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>

namespace testing_support {

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeout.count()) {
            return condition();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return true;
}

void processEventsFor(std::chrono::milliseconds duration) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < duration.count()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
}

CapturedStdout::CapturedStdout() {
    std::fflush(stdout);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return;
    }
    // A large pipe, read without blocking, so a chatty test never stalls on a full pipe.
    fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    m_readFd = fds[0];
    m_savedFd = dup(STDOUT_FILENO);
    dup2(fds[1], STDOUT_FILENO);
    close(fds[1]);
}

CapturedStdout::~CapturedStdout() {
    drain();
    if (m_savedFd >= 0) {
        dup2(m_savedFd, STDOUT_FILENO);
        close(m_savedFd);
    }
    // Pass everything on, so the program's lines and any failure reported meanwhile stay in the log.
    if (!m_bytes.isEmpty()) {
        std::fwrite(m_bytes.constData(), 1, m_bytes.size(), stdout);
        std::fflush(stdout);
    }
    if (m_readFd >= 0) {
        close(m_readFd);
    }
}

void CapturedStdout::drain() {
    std::fflush(stdout);
    char buffer[4096];
    while (m_readFd >= 0) {
        const ssize_t n = read(m_readFd, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        m_bytes.append(buffer, n);
    }
}

QString CapturedStdout::text() {
    drain();
    return QString::fromUtf8(m_bytes);
}

QStringList CapturedStdout::lines() {
    return text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace testing_support
