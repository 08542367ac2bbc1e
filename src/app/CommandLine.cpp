#include "app/CommandLine.h"

#include "app/MappingArguments.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <utility>
#include <variant>
#include <vector>

namespace {

using Request = CommandLine::Request;

const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                    QStringLiteral("Show this help and exit."));
const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                       QStringLiteral("Show the version and exit."));
const QCommandLineOption menuBarOption(
    QStringLiteral("menu-bar"),
    QStringLiteral("Start with MENU_BAR_MODE ticked: a tray icon instead of the task-bar entry. Where the "
                   "desktop has no status area the window opens as usual."));
const QCommandLineOption autostartOption(
    QStringLiteral("autostart"),
    QStringLiteral("on: start Zandrel at login, in menu-bar mode (writes "
                   "$XDG_CONFIG_HOME/autostart/org.zandrel.Zandrel.desktop); off: remove that file."),
    QStringLiteral("on|off"));

const QCommandLineOption mapOption(
    QStringLiteral("map"),
    QStringLiteral("Map a button of the running Zandrel as its key picker does. BUTTON=KEY[+MODIFIER...]: "
                   "BUTTON and KEY by their raw values (buttonA, leftTrigger, ...; space, a, num1, f5, ...), "
                   "MODIFIERs ctrl, shift, alt, super; KEY may be mouse-left, mouse-right or mouse-middle. "
                   "The button taps, or with --hold holds while it is down."),
    QStringLiteral("BUTTON=KEY"));
const QCommandLineOption holdOption(QStringLiteral("hold"),
                                    QStringLiteral("With --map: hold the key down while the button is."));
const QCommandLineOption unmapOption(QStringLiteral("unmap"),
                                     QStringLiteral("Leave a button of the running Zandrel unmapped."),
                                     QStringLiteral("BUTTON"));

// The verbs without a value: those sent to the running instance, then --release, in the order the help
// lists them.
struct Verb {
    QCommandLineOption option;
    Request request;
};
const std::vector<Verb>& verbs() {
    static const std::vector<Verb> table = {
        {QCommandLineOption(QStringLiteral("toggle"),
                            QStringLiteral("Switch key mapping on or off in the running Zandrel.")),
         Request::toggle},
        {QCommandLineOption(QStringLiteral("enable"), QStringLiteral("Switch key mapping on.")),
         Request::enable},
        {QCommandLineOption(QStringLiteral("disable"), QStringLiteral("Switch key mapping off.")),
         Request::disable},
        {QCommandLineOption(QStringLiteral("show"),
                            QStringLiteral("Show the running Zandrel's window (it leaves menu-bar mode).")),
         Request::show},
        {QCommandLineOption(QStringLiteral("quit"),
                            QStringLiteral("End the running Zandrel in order and wait until it has ended.")),
         Request::quit},
        {QCommandLineOption(QStringLiteral("status"),
                            QStringLiteral("Print whether mapping is on and which controller is attached.")),
         Request::status},
        {QCommandLineOption(
             QStringLiteral("release"),
             QStringLiteral(
                 "Let go of the keys, modifiers and mouse buttons that a Zandrel killed on this display "
                 "(SIGKILL) left held, as the next start does; without starting. Needs the display. "
                 "Leaves a running Zandrel's holds alone.")),
         Request::release},
    };
    return table;
}

void describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral(
        "Zandrel lets a game controller stand in for the keyboard and mouse.\n"
        "Without options it starts the program; one runs per desktop session, and starting it again shows\n"
        "the running one's window. The options that name the running Zandrel reach it over the session bus\n"
        "and need no display; with none running they print one line and exit with status 1."));
    parser.addOption(helpOption);
    parser.addOption(versionOption);
    parser.addOption(menuBarOption);
    for (const Verb& verb : verbs()) {
        parser.addOption(verb.option);
    }
    parser.addOption(mapOption);
    parser.addOption(holdOption);
    parser.addOption(unmapOption);
    parser.addOption(autostartOption);
}

CommandLine answer(Request request) {
    CommandLine commandLine;
    commandLine.request = request;
    return commandLine;
}

CommandLine usageError(QString error, Request request = Request::usageError) {
    CommandLine commandLine = answer(request);
    commandLine.error = std::move(error);
    return commandLine;
}

CommandLine badValue(QString error) {
    return usageError(std::move(error), Request::badValue);
}

// The single value of a value option, or why not.
std::variant<QString, CommandLine> singleValue(const QCommandLineParser& parser,
                                               const QCommandLineOption& option) {
    const QStringList values = parser.values(option);
    if (values.size() != 1) {
        return badValue(
            QStringLiteral("--%1 takes one value, not %2.").arg(option.names().first()).arg(values.size()));
    }
    return values.first();
}

}  // namespace

CommandLine CommandLine::parse(const QStringList& arguments) {
    QCommandLineParser parser;
    describe(parser);
    if (!parser.parse(arguments)) {
        return usageError(parser.errorText());
    }
    if (parser.isSet(helpOption)) {
        return answer(Request::help);
    }
    if (parser.isSet(versionOption)) {
        return answer(Request::version);
    }
    if (!parser.positionalArguments().isEmpty()) {
        return usageError(
            QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first()));
    }

    QStringList given;
    CommandLine commandLine;
    for (const Verb& verb : verbs()) {
        if (parser.isSet(verb.option)) {
            given << QStringLiteral("--") + verb.option.names().first();
            commandLine.request = verb.request;
        }
    }
    if (parser.isSet(autostartOption)) {
        given << QStringLiteral("--autostart");
        const QStringList values = parser.values(autostartOption);
        if (values.size() != 1 || (values[0] != QLatin1String("on") && values[0] != QLatin1String("off"))) {
            return usageError(
                QStringLiteral("--autostart takes on or off, not '%1'.").arg(values.join(QLatin1Char(' '))));
        }
        commandLine.request = values[0] == QLatin1String("on") ? Request::autostartOn : Request::autostartOff;
    }
    if (parser.isSet(mapOption)) {
        given << QStringLiteral("--map");
        commandLine.request = Request::map;
    }
    if (parser.isSet(unmapOption)) {
        given << QStringLiteral("--unmap");
        commandLine.request = Request::unmap;
    }
    if (given.size() > 1) {
        return usageError(
            QStringLiteral("%1 do not go together: give one.").arg(given.join(QStringLiteral(", "))));
    }
    if (parser.isSet(menuBarOption)) {
        if (!given.isEmpty()) {
            return usageError(
                QStringLiteral("--menu-bar starts the program; it does not go with %1.").arg(given.first()));
        }
        commandLine.startOptions.menuBarMode = true;
    }
    if (parser.isSet(holdOption) && commandLine.request != Request::map) {
        return usageError(QStringLiteral("--hold goes with --map only."));
    }
    if (commandLine.request == Request::map || commandLine.request == Request::unmap) {
        const bool map = commandLine.request == Request::map;
        const auto value = singleValue(parser, map ? mapOption : unmapOption);
        if (const auto* answer = std::get_if<CommandLine>(&value)) {
            return *answer;
        }
        const QString& raw = std::get<QString>(value);
        if (map) {
            const auto mapping = mapping_arguments::parseMapOption(raw, parser.isSet(holdOption));
            if (const auto* error = std::get_if<QString>(&mapping)) {
                return badValue(*error);
            }
            commandLine.button = std::get<mapping_arguments::Mapping>(mapping).button;
            commandLine.action = std::get<mapping_arguments::Mapping>(mapping).action;
        } else {
            const auto button = mapping_arguments::parseButton(raw);
            if (const auto* error = std::get_if<QString>(&button)) {
                return badValue(*error);
            }
            commandLine.button = std::get<GamepadButton>(button);
        }
    }
    return commandLine;
}

CommandLine CommandLine::parse(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    return parse(arguments);
}

QString CommandLine::helpText() {
    QCommandLineParser parser;
    describe(parser);
    return parser.helpText();
}
