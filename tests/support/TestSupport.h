#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <functional>

namespace testing_support {

// Runs the main thread's event loop until `condition` holds or `timeout` passes; returns the condition.
// The timeout only bounds a failure: generous, since a loaded machine can take seconds to start a peer.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(20));
// Runs the event loop for `duration`.
void processEventsFor(std::chrono::milliseconds duration);

// Captures what the process writes to standard output (file descriptor 1) while it lives.
class CapturedStdout {
public:
    CapturedStdout();
    ~CapturedStdout();
    CapturedStdout(const CapturedStdout&) = delete;
    CapturedStdout& operator=(const CapturedStdout&) = delete;

    // Everything written so far (reading does not stop the capture).
    QString text();
    QStringList lines();

private:
    void drain();

    int m_savedFd = -1;
    int m_readFd = -1;
    QByteArray m_bytes;
};

// A scratch directory with a settings file path inside it.
struct ScratchSettings {
    QTemporaryDir directory;
    QString filePath() const { return directory.filePath(QStringLiteral("Zandrel.conf")); }
};

}  // namespace testing_support
