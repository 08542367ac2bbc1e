#pragma once

#include "app/StartOptions.h"
#include "model/GamepadButton.h"
#include "model/MappingAction.h"

#include <QString>
#include <QStringList>

// What the command line asks for. Only a start opens a window and needs a display; every other request is
// answered without one: help, version, a usage error or a bad value, a verb for the running instance,
// autostart, and --release (which needs the display but starts nothing).
struct CommandLine {
    enum class Request {
        start,         // no verb: start the program (or hand over to the one running)
        help,          // -h, --help
        version,       // -v, --version
        usageError,    // an unknown option, an argument, or options that do not go together
        badValue,      // a value --map or --unmap cannot take
        toggle,        // --toggle
        enable,        // --enable
        disable,       // --disable
        show,          // --show
        quit,          // --quit
        status,        // --status
        release,       // --release
        map,           // --map BUTTON=KEY[+MODIFIER...] [--hold]
        unmap,         // --unmap BUTTON
        autostartOn,   // --autostart on
        autostartOff,  // --autostart off
    };

    Request request = Request::start;
    StartOptions startOptions;  // for Request::start
    QString error;              // for Request::usageError and badValue: what is wrong, one line
    GamepadButton button = GamepadButton::buttonA;  // for Request::map and unmap
    MappingAction action;                           // for Request::map

    // `arguments` as main() has them, the program's path first. No application object is needed.
    static CommandLine parse(const QStringList& arguments);
    static CommandLine parse(int argc, char** argv);

    // The help text: usage, what the program does, every option. Names the program as it was started, so
    // it is asked for once the application object exists.
    static QString helpText();
};
