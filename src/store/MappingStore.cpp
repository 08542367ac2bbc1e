#include "store/MappingStore.h"

#include "platform/KeyValueStore.h"
#include "platform/PrintLine.h"
#include "store/StoreMessages.h"

#include <algorithm>

const QString MappingStore::kSettingsKey = QStringLiteral("gamepad_keyboard_mappings");
const QString MappingStore::kUnreadableKey = QStringLiteral("gamepad_keyboard_mappings.unreadable");

MappingStore::MappingStore(KeyValueStore& settings, QObject* parent) : QObject(parent), m_settings(settings) {
    load();
    m_settings.setChangedOutsideHandler([this] { load(); });
}

MappingStore::~MappingStore() {
    m_settings.setChangedOutsideHandler({});
}

void MappingStore::load() {
    const QList<ButtonMapping> stored = loadMappings();
    if (stored.isEmpty()) {
        createDefaultMappings();
    } else if (stored != m_mappings) {
        setMappings(stored);
    }
}

QList<ButtonMapping> MappingStore::defaultMappings() {
    return {
        {GamepadButton::buttonA, KeyboardKey::space},
        {GamepadButton::buttonB, KeyboardKey::escape},
        {GamepadButton::buttonX, KeyboardKey::returnKey},
        {GamepadButton::buttonY, KeyboardKey::tab},
        {GamepadButton::dpadUp, KeyboardKey::upArrow},
        {GamepadButton::dpadDown, KeyboardKey::downArrow},
        {GamepadButton::dpadLeft, KeyboardKey::leftArrow},
        {GamepadButton::dpadRight, KeyboardKey::rightArrow},
    };
}

void MappingStore::createDefaultMappings() {
    if (m_mappings != defaultMappings()) {
        setMappings(defaultMappings());
    }
    saveMappings();
}

QList<ButtonMapping> MappingStore::loadMappings() {
    const std::optional<QVariant> stored = m_settings.value(kSettingsKey);
    if (!stored) {
        return {};
    }
    QString error;
    if (stored->typeId() == QMetaType::QByteArray) {
        MappingDocumentResult decoded = decodeMappingDocument(stored->toByteArray());
        if (decoded.mappings) {
            return std::move(*decoded.mappings);
        }
        error = decoded.error;
    } else {
        error = QStringLiteral("the value is not a byte blob");
    }
    // The defaults are about to overwrite the stored value: keep the user's bytes first.
    const QByteArray bytes =
        stored->typeId() == QMetaType::QByteArray ? stored->toByteArray() : stored->toString().toUtf8();
    m_settings.setValue(kUnreadableKey, bytes);
    printLine(store_messages::unreadableMappingsKept(error, kUnreadableKey));
    return {};
}

void MappingStore::saveMappings() {
    m_settings.setValue(kSettingsKey, encodeMappingDocument(m_mappings));
    if (!m_settings.sync()) {
        printLine(store_messages::saveFailed(m_settings.location()));
    }
}

void MappingStore::updateMapping(GamepadButton button, KeyboardKey key) {
    QList<ButtonMapping> mappings = m_mappings;
    const auto first = std::find_if(mappings.begin(), mappings.end(), [button](const ButtonMapping& mapping) {
        return mapping.gamepadButton == button;
    });
    if (first != mappings.end()) {
        *first = ButtonMapping(button, key);
    } else {
        mappings.append(ButtonMapping(button, key));
    }
    setMappings(std::move(mappings));
    saveMappings();
}

void MappingStore::removeMapping(GamepadButton button) {
    QList<ButtonMapping> mappings = m_mappings;
    const qsizetype removed =
        mappings.removeIf([button](const ButtonMapping& mapping) { return mapping.gamepadButton == button; });
    if (removed == 0) {
        return;
    }
    setMappings(std::move(mappings));
    saveMappings();
}

std::optional<KeyboardKey> MappingStore::getKeyboardKey(GamepadButton button) const {
    for (const ButtonMapping& mapping : m_mappings) {
        if (mapping.gamepadButton == button) {
            return mapping.keyboardKey;
        }
    }
    return std::nullopt;
}

void MappingStore::setMappings(QList<ButtonMapping> mappings) {
    m_mappings = std::move(mappings);
    emit mappingsChanged(m_mappings);
}
