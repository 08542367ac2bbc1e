#include "app/WindowlessCommand.h"

#include "app/AppMessages.h"
#include "app/Autostart.h"
#include "app/ControlClient.h"
#include "app/InputOutputChoice.h"
#include "common/PrintLine.h"
#include "common/Version.h"
#include "controller/EventLogText.h"
#include "output/HeldRecordMessages.h"
#include "output/LeftoverHolds.h"

#include <QCoreApplication>

#include <chrono>

namespace {

using Request = CommandLine::Request;
using Outcome = ControlClient::Outcome;

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsageError = 2;
// An orderly exit completes a key tap and removes the virtual device: well under a second.
constexpr std::chrono::seconds kQuitTimeout{10};

// The help text ends with a newline of its own.
QString withoutFinalNewline(QString text) {
    if (text.endsWith(QLatin1Char('\n'))) {
        text.chop(1);
    }
    return text;
}

// One line for a call that did not reach the instance; kDone for one that did.
int reportFailure(const ControlClient::Answer& answer) {
    switch (answer.outcome) {
        case Outcome::done:
            return kDone;
        case Outcome::noBus:
            printLine(app_messages::noSessionBus());
            break;
        case Outcome::noInstance:
            printLine(app_messages::noInstance());
            break;
        case Outcome::failed:
            printLine(app_messages::controlFailed(answer.error));
            break;
    }
    return kFailed;
}

int call(const QString& method, const QVariantList& arguments = {}) {
    return reportFailure(ControlClient().call(method, arguments));
}

// SetMapping's arguments: the button, the target, the modifiers and the behaviour by their raw values.
QVariantList mappingArguments(const CommandLine& commandLine) {
    const MappingAction& action = commandLine.action;
    QStringList modifiers;
    for (const KeyModifier modifier : kAllKeyModifiers) {
        if (action.modifiers.contains(modifier)) {
            modifiers << rawValue(modifier);
        }
    }
    const QString target = action.key() ? rawValue(*action.key()) : rawValue(*action.mouseButton());
    return {rawValue(commandLine.button), target, modifiers, rawValue(action.behavior)};
}

int printStatus() {
    const ControlClient::Answer answer = ControlClient().readProperties();
    if (answer.outcome != Outcome::done) {
        return reportFailure(answer);
    }
    printLine(app_messages::mappingStatus(answer.properties.value(QStringLiteral("Enabled")).toBool()));
    // The name comes from the device: it reaches the terminal as text, never as control sequences.
    printLine(app_messages::controllerStatus(
        withControlCharactersReplaced(answer.properties.value(QStringLiteral("Controller")).toString())));
    return kDone;
}

int quit() {
    ControlClient client;
    if (const int status = reportFailure(client.call(QStringLiteral("Quit"))); status != kDone) {
        return status;
    }
    // Returns once the instance has ended, so that a start right after is a start of its own.
    if (!client.waitUntilEnded(kQuitTimeout)) {
        printLine(app_messages::notEndedInTime(static_cast<int>(kQuitTimeout.count())));
        return kFailed;
    }
    return kDone;
}

int setAutostart(bool on) {
    const autostart::Result result =
        on ? autostart::enable(QCoreApplication::applicationFilePath()) : autostart::disable();
    if (!result.ok) {
        printLine(on ? app_messages::autostartNotWritten(result.path, result.reason)
                     : app_messages::autostartNotRemoved(result.path, result.reason));
        return kFailed;
    }
    printLine(on ? app_messages::autostartOn(result.path) : app_messages::autostartOff(result.path));
    return kDone;
}

// What a killed Zandrel left held on this display, let go of as a start would.
int releaseLeftovers() {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        printLine(held_record_messages::noDisplay());
        return kFailed;
    }
    // Without a runtime directory no Zandrel kept a record: nothing to let go of.
    const std::optional<HeldRecordFile> file = HeldRecordFile::forThisSession();
    return file ? releaseLeftoverHolds(*file, LeftoverRequest::onRequest, &openStuckInputRelease) : kDone;
}

}  // namespace

int runWindowlessCommand(const CommandLine& commandLine) {
    // The session bus is reached only for the verbs that need it.
    switch (commandLine.request) {
        case Request::start:
            break;
        case Request::help:
            printLine(withoutFinalNewline(CommandLine::helpText()));
            return kDone;
        case Request::version:
            printLine(QStringLiteral("zandrel " ZANDREL_VERSION));
            return kDone;
        case Request::usageError:
            printLineTo(stderr, commandLine.error);
            printLineTo(stderr, withoutFinalNewline(CommandLine::helpText()));
            return kUsageError;
        case Request::badValue:
            printLineTo(stderr, commandLine.error);
            return kUsageError;
        case Request::toggle:
            return call(QStringLiteral("Toggle"));
        case Request::enable:
            return call(QStringLiteral("SetEnabled"), {true});
        case Request::disable:
            return call(QStringLiteral("SetEnabled"), {false});
        case Request::show:
            return call(QStringLiteral("Show"));
        case Request::quit:
            return quit();
        case Request::status:
            return printStatus();
        case Request::release:
            return releaseLeftovers();
        case Request::map:
            return call(QStringLiteral("SetMapping"), mappingArguments(commandLine));
        case Request::unmap:
            return call(QStringLiteral("RemoveMapping"), {rawValue(commandLine.button)});
        case Request::autostartOn:
            return setAutostart(true);
        case Request::autostartOff:
            return setAutostart(false);
    }
    return kUsageError;
}
