#pragma once

#include "app/StartOptions.h"

#include <QString>
#include <QStringList>

// What the command line asks for. Only a start opens a window and needs a display; every other request is
// answered without one: help, version, a usage error, a verb for the running instance, autostart.
struct CommandLine {
    enum class Request {
        start,         // no verb: start the program (or hand over to the one running)
        help,          // -h, --help
        version,       // -v, --version
        usageError,    // an unknown option, an argument, or options that do not go together
        toggle,        // --toggle
        enable,        // --enable
        disable,       // --disable
        show,          // --show
        quit,          // --quit
        status,        // --status
        autostartOn,   // --autostart on
        autostartOff,  // --autostart off
    };

    Request request = Request::start;
    StartOptions startOptions;  // for Request::start
    QString error;              // for Request::usageError: what is wrong, one line

    // `arguments` as main() has them, the program's path first. No application object is needed.
    static CommandLine parse(const QStringList& arguments);
    static CommandLine parse(int argc, char** argv);

    // The help text: usage, what the program does, every option. Names the program as it was started, so
    // it is asked for once the application object exists.
    static QString helpText();
};
