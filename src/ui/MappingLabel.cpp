#include "ui/MappingLabel.h"

#include "ui/PanelTexts.h"

#include <QStringList>

QString modifierName(KeyModifier modifier) {
    switch (modifier) {
        case KeyModifier::ctrl:
            return QString::fromUtf8(PanelTexts::ctrlModifier);
        case KeyModifier::shift:
            return QString::fromUtf8(PanelTexts::shiftModifier);
        case KeyModifier::alt:
            return QString::fromUtf8(PanelTexts::altModifier);
        case KeyModifier::super:
            return QString::fromUtf8(PanelTexts::superModifier);
    }
    return QString();
}

QString mouseButtonName(MouseButton button, AppLanguage language) {
    switch (button) {
        case MouseButton::left:
            return PanelTexts::mouseLeft.in(language);
        case MouseButton::right:
            return PanelTexts::mouseRight.in(language);
        case MouseButton::middle:
            return PanelTexts::mouseMiddle.in(language);
    }
    return QString();
}

QString mappingLabel(const MappingAction& action, AppLanguage language) {
    QStringList parts;
    for (const KeyModifier modifier : kAllKeyModifiers) {
        if (action.modifiers.contains(modifier)) {
            parts << modifierName(modifier);
        }
    }
    if (const auto key = action.key()) {
        parts << displayName(*key, language);
    } else if (const auto button = action.mouseButton()) {
        parts << PanelTexts::mouseTarget.in(language) + mouseButtonName(*button, language);
    }
    return parts.join(QLatin1Char('+'));
}
