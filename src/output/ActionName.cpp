#include "output/ActionName.h"

namespace {

QString mouseButtonName(MouseButton button, AppLanguage language) {
    const bool chinese = language == AppLanguage::chinese;
    switch (button) {
        case MouseButton::left:
            return chinese ? QStringLiteral("鼠标左键") : QStringLiteral("Left Mouse Button");
        case MouseButton::right:
            return chinese ? QStringLiteral("鼠标右键") : QStringLiteral("Right Mouse Button");
        case MouseButton::middle:
            return chinese ? QStringLiteral("鼠标中键") : QStringLiteral("Middle Mouse Button");
    }
    return {};
}

QString modifierName(KeyModifier modifier) {
    switch (modifier) {
        case KeyModifier::ctrl:
            return QStringLiteral("Ctrl");
        case KeyModifier::shift:
            return QStringLiteral("Shift");
        case KeyModifier::alt:
            return QStringLiteral("Alt");
        case KeyModifier::super:
            return QStringLiteral("Super");
    }
    return {};
}

}  // namespace

QString actionName(const MappingAction& action, AppLanguage language) {
    QString name;
    for (KeyModifier modifier : kAllKeyModifiers) {
        if (action.modifiers.contains(modifier)) {
            name += modifierName(modifier) + QLatin1Char('+');
        }
    }
    if (const auto key = action.key()) {
        return name + displayName(*key, language);
    }
    return name + mouseButtonName(*action.mouseButton(), language);
}
