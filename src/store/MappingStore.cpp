#include "store/MappingStore.h"

#include "common/PrintLine.h"
#include "interfaces/KeyValueStore.h"
#include "store/StoreMessages.h"

#include <algorithm>

const QString MappingStore::kSettingsKey = QStringLiteral("gamepad_keyboard_mappings");
const QString MappingStore::kUnreadableKey = QStringLiteral("gamepad_keyboard_mappings.unreadable");
const QString MappingStore::kMouseSettingsKey = QStringLiteral("gamepad_mouse_mappings");
const QString MappingStore::kMouseUnreadableKey = QStringLiteral("gamepad_mouse_mappings.unreadable");

MappingStore::MappingStore(KeyValueStore& settings, QObject* parent) : QObject(parent), m_settings(settings) {
    load();
    m_settings.setChangedOutsideHandler([this] { load(); });
}

MappingStore::~MappingStore() {
    m_settings.setChangedOutsideHandler({});
}

void MappingStore::load() {
    QList<ButtonMapping> stored = loadMappings();
    if (stored.isEmpty()) {
        createDefaultMappings();
    } else if (stored != m_mappings) {
        setMappings(std::move(stored));
    } else {
        // The same list: only members this program does not use may differ, and they go with the next save.
        for (qsizetype i = 0; i < stored.size(); ++i) {
            m_mappings[i].keptMembers = std::move(stored[i].keptMembers);
        }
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
    if (!save()) {
        printLine(store_messages::loadedListNotSaved(m_settings.location()));
    }
}

namespace {

// `decode` applied to a stored byte blob; any other value cannot be decoded.
template <typename Decode>
MappingDocumentResult decodeStored(const QVariant& stored, Decode decode) {
    if (stored.typeId() != QMetaType::QByteArray) {
        return {std::nullopt, QStringLiteral("the value is not a byte blob"), {}};
    }
    return decode(stored.toByteArray());
}

}  // namespace

QList<ButtonMapping> MappingStore::loadMappings() {
    const std::optional<QVariant> stored = m_settings.value(kSettingsKey);
    if (!stored) {
        keepMouseRecordsAside();
        return {};
    }
    MappingDocumentResult decoded = decodeStored(*stored, decodeMappingDocument);
    if (!decoded.mappings) {
        // The defaults are about to overwrite the stored value: keep the user's bytes first.
        printLine(store_messages::unreadableMappingsKept(decoded.error,
                                                         keepUnreadable(kSettingsKey, kUnreadableKey)));
        keepMouseRecordsAside();
        return {};
    }
    reportDegraded(decoded.degraded);
    const std::optional<QVariant> storedMouse = m_settings.value(kMouseSettingsKey);
    if (!storedMouse) {
        return std::move(*decoded.mappings);
    }
    MappingDocumentResult merged = decodeStored(*storedMouse, [&](const QByteArray& document) {
        return mergeMouseMappingDocument(document, *decoded.mappings);
    });
    if (merged.mappings) {
        reportDegraded(merged.degraded);
        reportButtonsInBothDocuments(*merged.mappings);
        return std::move(*merged.mappings);
    }
    // The key mappings stay; the mouse records that cannot be read are kept aside, and the key holds
    // what is loaded from now on.
    printLine(store_messages::unreadableMouseMappingsKept(
        merged.error, keepUnreadable(kMouseSettingsKey, kMouseUnreadableKey)));
    m_settings.setValue(kMouseSettingsKey, encodeMouseMappingDocument({}));
    if (!m_settings.sync()) {
        printLine(store_messages::loadedListNotSaved(m_settings.location()));
    }
    return std::move(*decoded.mappings);
}

void MappingStore::keepMouseRecordsAside() {
    const std::optional<QByteArray> storedMouse = m_settings.storedText(kMouseSettingsKey);
    if (storedMouse && *storedMouse != encodeMouseMappingDocument({})) {
        m_settings.setValue(kMouseUnreadableKey, *storedMouse);
    }
}

QString MappingStore::keepUnreadable(const QString& key, const QString& keptUnder) {
    m_settings.setValue(keptUnder, m_settings.storedText(key).value_or(QByteArray()));
    return m_settings.sync() ? keptUnder : QString();
}

void MappingStore::reportDegraded(const QList<DegradedRecord>& degraded) {
    for (const DegradedRecord& record : degraded) {
        printLine(store_messages::degradedMapping(rawValue(record.button), record.target));
    }
}

void MappingStore::reportButtonsInBothDocuments(const QList<ButtonMapping>& mappings) {
    for (const GamepadButton button : kAllGamepadButtons) {
        bool keyTarget = false;
        bool mouseTarget = false;
        const ButtonMapping* last = nullptr;
        for (const ButtonMapping& mapping : mappings) {
            if (mapping.gamepadButton == button) {
                (mapping.mouseButton ? mouseTarget : keyTarget) = true;
                last = &mapping;
            }
        }
        if (keyTarget && mouseTarget) {
            // What a press sends: the dispatch table takes each button's records in list order, the last
            // one staying.
            const QString target =
                last->mouseButton ? rawValue(*last->mouseButton) : rawValue(last->keyboardKey);
            printLine(store_messages::mappedInBothDocuments(rawValue(button), target));
        }
    }
}

bool MappingStore::save() {
    m_settings.setValue(kSettingsKey, encodeMappingDocument(m_mappings));
    // A list that never held a mouse record stores nothing more than before there were any.
    if (hasMouseMappings(m_mappings) || m_settings.value(kMouseSettingsKey)) {
        m_settings.setValue(kMouseSettingsKey, encodeMouseMappingDocument(m_mappings));
    }
    return m_settings.sync();
}

void MappingStore::saveMappings() {
    if (!save()) {
        printLine(store_messages::saveFailed(m_settings.location()));
    }
}

void MappingStore::updateMapping(GamepadButton button, KeyboardKey key) {
    updateMapping(button, MappingAction::tapOf(key));
}

void MappingStore::updateMapping(GamepadButton button, const MappingAction& action) {
    QList<ButtonMapping> mappings = m_mappings;
    const auto first = std::find_if(mappings.begin(), mappings.end(), [button](const ButtonMapping& mapping) {
        return mapping.gamepadButton == button;
    });
    if (first != mappings.end()) {
        *first = ButtonMapping(button, action);
    } else {
        mappings.append(ButtonMapping(button, action));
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
    const std::optional<MappingAction> found = action(button);
    return found ? found->key() : std::nullopt;
}

std::optional<MappingAction> MappingStore::action(GamepadButton button) const {
    for (const ButtonMapping& mapping : m_mappings) {
        if (mapping.gamepadButton == button) {
            return mapping.action();
        }
    }
    return std::nullopt;
}

void MappingStore::setMappings(QList<ButtonMapping> mappings) {
    m_mappings = std::move(mappings);
    emit mappingsChanged(m_mappings);
}
