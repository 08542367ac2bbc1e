#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <chrono>

// The real program (bin/zandrel) in a child process with settings and home directories of the test's
// own, for tests that start it against hostile input and end it with signals. Standard output is
// collected as it arrives. Main thread only; the waits run the event loop.
class HostileProgram {
public:
    // `configHome` becomes XDG_CONFIG_HOME (and HOME): the settings file is configHome/Zandrel/Zandrel.conf.
    // Without a display in the environment the program runs on Qt's offscreen platform.
    HostileProgram(QString program, QString configHome);
    // Kills the child if it is still running.
    ~HostileProgram();
    HostileProgram(const HostileProgram&) = delete;
    HostileProgram& operator=(const HostileProgram&) = delete;

    // Runs the child as user and group 65534 (nobody) when the test runs as root, so that file
    // permissions hold for it. The directories it needs must be readable by that user. It gets a runtime
    // directory of its own: /tmp/runtime-nobody, Qt's fallback, is shared by every run on the machine, and
    // the program's one-instance lock lives there.
    void dropRootPrivileges() { m_dropRoot = true; }
    QProcessEnvironment& environment() { return m_environment; }
    // Collects standard error with standard output, in the order written (before start()).
    void mergeStandardError() { m_process.setProcessChannelMode(QProcess::MergedChannels); }

    bool start(const QStringList& arguments = {});
    // Writes `bytes` to the child's standard input.
    void write(const QByteArray& bytes);
    // Whether standard output has contained `text`, waiting up to `timeout` for it.
    bool waitForOutput(const QString& text, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    QString output();
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    // Sends `signal` to the child.
    void signal(int signal);
    // Whether the child ended within `timeout`.
    bool waitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // The exit code of a normal exit, or -1 after a crash or a signal that ended it.
    int exitCode() const;
    qint64 pid() const { return m_process.processId(); }

private:
    QString m_program;
    QProcessEnvironment m_environment;
    bool m_dropRoot = false;
    QTemporaryDir m_runtimeDirectory;  // the unprivileged child's XDG_RUNTIME_DIR
    QProcess m_process;
    QByteArray m_output;
};
