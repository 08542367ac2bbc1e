#include "platform/portal/PortalTrigger.h"

#include "interfaces/HotkeyService.h"

#include <QStringList>

namespace {

// The XKB keysym name of the key's unshifted symbol on a US layout.
QString keysymName(KeyboardKey key) {
    switch (key) {
        case KeyboardKey::space:
            return QStringLiteral("space");
        case KeyboardKey::returnKey:
            return QStringLiteral("Return");
        case KeyboardKey::escape:
            return QStringLiteral("Escape");
        case KeyboardKey::deleteKey:
            return QStringLiteral("BackSpace");
        case KeyboardKey::tab:
            return QStringLiteral("Tab");
        case KeyboardKey::upArrow:
            return QStringLiteral("Up");
        case KeyboardKey::downArrow:
            return QStringLiteral("Down");
        case KeyboardKey::leftArrow:
            return QStringLiteral("Left");
        case KeyboardKey::rightArrow:
            return QStringLiteral("Right");
        default:
            break;
    }
    // Letters, digits and F1-F12: the English name is the symbol ("A", "7", "F5"); letters are lowercase.
    const QString name = englishName(key);
    return name.size() == 1 ? name.toLower() : name;
}

}  // namespace

QString portalTrigger(KeyboardKey key, std::uint32_t modifiers) {
    QStringList parts;
    if (modifiers & HotkeyModifier::control) {
        parts << QStringLiteral("CTRL");
    }
    if (modifiers & HotkeyModifier::option) {
        parts << QStringLiteral("ALT");
    }
    if (modifiers & HotkeyModifier::command) {
        parts << QStringLiteral("LOGO");
    }
    if (modifiers & HotkeyModifier::shift) {
        parts << QStringLiteral("SHIFT");
    }
    parts << keysymName(key);
    return parts.join(QLatin1Char('+'));
}
