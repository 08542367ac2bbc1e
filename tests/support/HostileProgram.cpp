#include "support/HostileProgram.h"

#include "support/TestSupport.h"

#include <QFile>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

HostileProgram::HostileProgram(QString program, QString configHome)
    : m_program(std::move(program)), m_environment(QProcessEnvironment::systemEnvironment()) {
    m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    m_environment.insert(QStringLiteral("HOME"), configHome);
    if (!m_environment.contains(QStringLiteral("DISPLAY"))) {
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

HostileProgram::~HostileProgram() {
    if (isRunning()) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool HostileProgram::start(const QStringList& arguments) {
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

void HostileProgram::write(const QByteArray& bytes) {
    m_process.write(bytes);
    m_process.waitForBytesWritten(1000);
}

QString HostileProgram::output() {
    m_output += m_process.readAllStandardOutput();
    return QString::fromUtf8(m_output);
}

bool HostileProgram::waitForOutput(const QString& text, std::chrono::milliseconds timeout) {
    return testing_support::waitUntil([&] { return output().contains(text); }, timeout);
}

void HostileProgram::signal(int signal) {
    if (m_process.processId() > 0) {
        ::kill(static_cast<pid_t>(m_process.processId()), signal);
    }
}

bool HostileProgram::waitForExit(std::chrono::milliseconds timeout) {
    const bool ended = testing_support::waitUntil([&] { return !isRunning(); }, timeout);
    output();
    return ended;
}

int HostileProgram::exitCode() const {
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}
