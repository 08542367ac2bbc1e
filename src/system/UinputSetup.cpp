#include "system/UinputSetup.h"

#include "common/PrintLine.h"
#include "system/SystemMessages.h"
#include "system/WritableNodeWatch.h"

#include <QFileInfo>

namespace msg = system_messages;

UinputSetup::UinputSetup(Paths paths, QObject* parent) : QObject(parent), m_paths(std::move(paths)) {
    // The helper's lines (and pkexec's) go where the program's own go.
    m_pkexec.setProcessChannelMode(QProcess::ForwardedChannels);
    m_pkexec.setStandardInputFile(QProcess::nullDevice());
    connect(&m_pkexec, &QProcess::finished, this, &UinputSetup::pkexecFinished);
    connect(&m_pkexec, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            fallBack(msg::pkexecNotStarted(m_pkexec.errorString()));
        }
    });
}

UinputSetup::~UinputSetup() {
    if (isRunning()) {
        m_pkexec.disconnect(this);
        m_pkexec.kill();
        m_pkexec.waitForFinished();
    }
}

void UinputSetup::run() {
    if (isRunning()) {
        return;
    }
    const QFileInfo helper(m_paths.helper);
    if (!helper.isFile() || !helper.isExecutable()) {
        fallBack(msg::uinputHelperMissing(m_paths.helper));
        return;
    }
    const RootOnlyPath checked = m_paths.checkHelper(m_paths.helper);
    if (!checked.refusal.isEmpty()) {
        fallBack(msg::uinputHelperNotRootOnly(m_paths.helper, checked.refusal));
        return;
    }
    const QFileInfo pkexec(m_paths.pkexec);
    if (!pkexec.isFile() || !pkexec.isExecutable()) {
        fallBack(msg::noPkexec());
        return;
    }
    printLine(msg::uinputSetupStarted(checked.resolved));
    m_pkexec.start(m_paths.pkexec, {checked.resolved});
}

void UinputSetup::pkexecFinished(int exitCode, QProcess::ExitStatus exitStatus) {
    if (exitStatus != QProcess::NormalExit) {
        fallBack(msg::pkexecCrashed());
    } else if (exitCode == kDismissed) {
        fallBack(msg::uinputSetupDismissed(exitCode));
    } else if (exitCode == kNotAuthorized) {
        fallBack(msg::uinputSetupNotAuthorized(exitCode));
    } else if (exitCode != 0) {
        fallBack(msg::uinputHelperFailed(exitCode));
    } else if (!WritableNodeWatch::isWritable(m_paths.node)) {
        // A session that is not the active one at its seat (a remote login) gets no access from the rule.
        fallBack(msg::uinputStillNotWritable(m_paths.node));
    } else {
        printLine(msg::uinputSetupDone(m_paths.node));
        emit ended(true);
    }
}

void UinputSetup::fallBack(const QString& reason) {
    printLine(msg::uinputSetupFallback(reason));
    emit helpNeeded();
    emit ended(false);
}
