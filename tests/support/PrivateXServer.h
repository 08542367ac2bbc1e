#pragma once

#include <QProcess>
#include <QString>

// An X server of the test's own (Xvfb on a free display number, no TCP), for tests that kill it: the
// session's display is never touched. It ends with the object. Main thread.
class PrivateXServer {
public:
    // Whether the server resets when its last client leaves, as a bare X server does by default.
    enum class Reset { never, whenLastClientLeaves };

    explicit PrivateXServer(Reset reset = Reset::never);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool isRunning() const { return m_server.state() == QProcess::Running && !m_display.isEmpty(); }
    // ":N", for DISPLAY.
    QString display() const { return m_display; }
    // Kills the server at once (SIGKILL), as a crash would end it, and waits until it is gone.
    void kill();

private:
    QProcess m_server;
    QString m_display;
};
