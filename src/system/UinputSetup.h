#pragma once

#include "system/RootOnlyPath.h"

#include <QObject>
#include <QProcess>
#include <QString>

#include <functional>

// The one-step uinput set-up behind the permission card's FIX: runs the set-up helper installed with the
// program as root through pkexec (polkit asks the user for the password), with a fixed argument list and no
// shell. The helper takes nothing from the program; it installs the udev rule, has uinput loaded at boot,
// loads it now and has udev apply the rule. The program's /dev/uinput watch then switches the output; this
// class only runs the helper and says how it went.
//
// pkexec is run by its absolute path and the helper only when it is root's alone (RootOnlyPath): the
// user's PATH and a helper in a build tree or a home are what any program running as the user can change,
// and pkexec would run them as root the moment the administrator typed the password. pkexec gets the
// helper's resolved path, the one checked, which is also the path the polkit action
// org.zandrel.Zandrel.setup-uinput installed with the program names.
//
// Where the set-up cannot run or does not work (no pkexec, no helper or one not root's alone, the user
// cancelled or polkit has no agent, the helper failed, the node still not writable after it), one line says
// why and helpNeeded() asks for the page on doing it by hand. Main thread only; the helper runs as a
// separate process.
class UinputSetup : public QObject {
    Q_OBJECT

public:
    struct Paths {
        QString helper;  // installed_files::uinputSetupHelper() in the program
        QString node;    // /dev/uinput in the program
        // Set in code only, never from the environment: tests name a pkexec of their own, and a check
        // that trusts a helper in their scratch folder.
        QString pkexec = QStringLiteral("/usr/bin/pkexec");
        std::function<RootOnlyPath(const QString&)> checkHelper = &RootOnlyPath::check;
    };

    explicit UinputSetup(Paths paths, QObject* parent = nullptr);
    // Ends a helper still running (pkexec, waiting for the password).
    ~UinputSetup() override;

    // Starts the set-up; does nothing while one is running.
    void run();
    bool isRunning() const { return m_pkexec.state() != QProcess::NotRunning; }

    // pkexec's own exit statuses: the user dismissed the dialog (or there is no agent to show one), and
    // not authorised (or no agent, or the program could not be run).
    static constexpr int kDismissed = 126;
    static constexpr int kNotAuthorized = 127;

signals:
    // The set-up could not be done in one step: the page on doing it by hand should be shown.
    void helpNeeded();
    // A run has ended, done (`setUp`) or not (helpNeeded() came first then).
    void ended(bool setUp);

private:
    void pkexecFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void fallBack(const QString& reason);

    Paths m_paths;
    QProcess m_pkexec;
};
