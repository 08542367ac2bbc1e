#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>

// A program of the build (bin/zandrel, bench_app, ...) in a child process with settings and home directories
// of the test's own, for tests that start it, read what it prints and end it with signals. Standard output
// is collected as it arrives. Main thread only; the waits run the event loop.
class ProgramProcess {
public:
    // `configHome` becomes XDG_CONFIG_HOME, and HOME too unless `home` is given: the settings file is
    // configHome/Zandrel/Zandrel.conf. Without a display in the environment the program runs on Qt's
    // offscreen platform.
    ProgramProcess(QString program, QString configHome, QString home = QString());
    // Kills the child if it is still running.
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    // Runs the child as user and group 65534 (nobody) when the test runs as root, so that file
    // permissions hold for it. The directories it needs must be readable by that user. It gets a runtime
    // directory of its own: /tmp/runtime-nobody, Qt's fallback, is shared by every run on the machine, and
    // the program's one-instance lock lives there.
    void dropRootPrivileges() { m_dropRoot = true; }
    // The child's environment; changes count from the next start().
    QProcessEnvironment& environment() { return m_environment; }
    // Collects standard error with standard output, in the order written (before start()).
    void mergeStandardError() { m_process.setProcessChannelMode(QProcess::MergedChannels); }

    // Starts the child and waits until it runs.
    bool start(const QStringList& arguments = {});
    // Writes `bytes` to the child's standard input.
    void write(const QByteArray& bytes);
    // Whether standard output has contained `text`, waiting up to `timeout` for it or for the child's end.
    bool waitForOutput(const QString& text, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    QString output();
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    // Sends `signal` to the child, if it still runs.
    void signal(int signal);
    // Whether the child ended within `timeout`.
    bool waitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // The exit code of a normal exit, or -1 after a crash or a signal that ended it.
    int exitCode() const;
    // Sends `signal` and waits up to 20 s for the end: the exit code, or -1 when it did not end in order.
    int endWith(int signal);
    qint64 pid() const { return m_process.processId(); }

private:
    QString m_program;
    QProcessEnvironment m_environment;
    bool m_dropRoot = false;
    QTemporaryDir m_runtimeDirectory;  // the unprivileged child's XDG_RUNTIME_DIR
    QProcess m_process;
    QByteArray m_output;
};

namespace testing_support {

// A command-line run of a program that ends by itself.
struct Finished {
    int exitCode = -1;  // -1: it crashed, or did not end within the time
    QString out;
    QString err;
    qint64 milliseconds = 0;  // from the start to the end, on this process's clock
    QString outAndErr() const { return out + err; }
};
// Runs `program` with `arguments` in `environment` to its end, for at most `timeout`.
Finished runToEnd(const QString& program, const QStringList& arguments,
                  const QProcessEnvironment& environment,
                  std::chrono::milliseconds timeout = std::chrono::seconds(30));

}  // namespace testing_support
