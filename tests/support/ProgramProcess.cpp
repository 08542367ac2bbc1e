#include "support/ProgramProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <functional>

namespace {

// Runs the event loop until `done` holds or `timeout` passes, asleep between events: the child's output
// and its end arrive as events, and a wait that spun would take a core from the child on a loaded machine.
bool waitForEvents(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer wake;  // bounds each sleep, so that the timeout holds when nothing happens
    wake.start(10);
    while (!done()) {
        if (elapsed.elapsed() > timeout.count()) {
            return done();
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

}  // namespace

ProgramProcess::ProgramProcess(QString program, QString configHome, QString home)
    : m_program(std::move(program)), m_environment(QProcessEnvironment::systemEnvironment()) {
    m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    m_environment.insert(QStringLiteral("HOME"), home.isEmpty() ? configHome : home);
    if (!m_environment.contains(QStringLiteral("DISPLAY"))) {
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

ProgramProcess::~ProgramProcess() {
    if (isRunning()) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool ProgramProcess::start(const QStringList& arguments) {
    m_process.setProcessEnvironment(m_environment);
    if (m_dropRoot && geteuid() == 0) {
        const QByteArray runtime = QFile::encodeName(m_runtimeDirectory.path());
        if (chown(runtime.constData(), 65534, 65534) == 0 && chmod(runtime.constData(), 0700) == 0) {
            m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtimeDirectory.path());
            m_process.setProcessEnvironment(m_environment);
        }
        m_process.setChildProcessModifier([] {
            // Only async-signal-safe calls between fork and exec.
            const gid_t nobodyGroup = 65534;
            if (setgroups(1, &nobodyGroup) != 0 || setgid(nobodyGroup) != 0 || setuid(65534) != 0) {
                _exit(127);
            }
        });
    }
    m_process.start(m_program, arguments);
    return m_process.waitForStarted(10000);
}

void ProgramProcess::write(const QByteArray& bytes) {
    m_process.write(bytes);
    m_process.waitForBytesWritten(1000);
}

QString ProgramProcess::output() {
    m_output += m_process.readAllStandardOutput();
    return QString::fromUtf8(m_output);
}

bool ProgramProcess::waitForOutput(const QString& text, std::chrono::milliseconds timeout) {
    waitForEvents([&] { return output().contains(text) || !isRunning(); }, timeout);
    return output().contains(text);
}

void ProgramProcess::signal(int signal) {
    // processId() is 0 once the child has ended, and kill(0, ...) would signal the whole process group
    // (ctest and scripts/test with it).
    if (m_process.processId() > 0) {
        ::kill(static_cast<pid_t>(m_process.processId()), signal);
    }
}

bool ProgramProcess::waitForExit(std::chrono::milliseconds timeout) {
    const bool ended = waitForEvents([&] { return !isRunning(); }, timeout);
    output();
    return ended;
}

int ProgramProcess::exitCode() const {
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

int ProgramProcess::endWith(int signal) {
    this->signal(signal);
    return waitForExit(std::chrono::seconds(20)) ? exitCode() : -1;
}

namespace testing_support {

Finished runToEnd(const QString& program, const QStringList& arguments,
                  const QProcessEnvironment& environment, std::chrono::milliseconds timeout) {
    QProcess process;
    process.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    Finished finished;
    if (process.waitForFinished(static_cast<int>(timeout.count())) &&
        process.exitStatus() == QProcess::NormalExit) {
        finished.exitCode = process.exitCode();
    }
    finished.milliseconds = timer.elapsed();
    finished.out = QString::fromUtf8(process.readAllStandardOutput());
    finished.err = QString::fromUtf8(process.readAllStandardError());
    return finished;
}

}  // namespace testing_support
