#include "ui/ContentViewModel.h"

#include "controller/GameControllerManager.h"
#include "output/KeyboardSimulator.h"
#include "store/MappingStore.h"
#include "system/HotkeyManager.h"
#include "system/MenuBarManager.h"

#include <QPointer>

ContentViewModel::ContentViewModel(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)) {
    connect(&m_services.mappingStore, &MappingStore::mappingsChanged, this,
            &ContentViewModel::mappingsDidChange);
    connect(&m_services.menuBarManager, &MenuBarManager::isMenuBarModeChanged, this,
            &ContentViewModel::menuBarModeDidChange);
}

GameControllerManager& ContentViewModel::controllerManager() const {
    return m_services.controllerManager;
}

MappingStore& ContentViewModel::mappingStore() const {
    return m_services.mappingStore;
}

MenuBarManager& ContentViewModel::menuBarManager() const {
    return m_services.menuBarManager;
}

bool ContentViewModel::isEnabled() const {
    return m_isEnabled;
}

void ContentViewModel::setEnabled(bool enabled) {
    if (enabled == m_isEnabled) {
        return;
    }
    m_isEnabled = enabled;
    emit isEnabledChanged(enabled);
    mappingSwitchDidChange(enabled);
}

void ContentViewModel::toggleEnabled() {
    setEnabled(!m_isEnabled);
}

std::optional<GamepadButton> ContentViewModel::selectedGamepadButton() const {
    return m_selectedGamepadButton;
}

void ContentViewModel::setSelectedGamepadButton(std::optional<GamepadButton> button) {
    if (button == m_selectedGamepadButton) {
        return;
    }
    m_selectedGamepadButton = button;
    if (button) {
        const MappingAction current =
            m_services.mappingStore.action(*button).value_or(MappingAction::tapOf(KeyboardKey::space));
        setPickerOptions(current.behavior, current.modifiers);
    }
    emit selectedGamepadButtonChanged();
}

void ContentViewModel::selectKey(KeyboardKey key) {
    selectAction(MappingAction{key, m_pickerModifiers, m_pickerBehavior});
}

void ContentViewModel::selectMouseButton(MouseButton button) {
    selectAction(MappingAction{button, m_pickerModifiers, m_pickerBehavior});
}

void ContentViewModel::selectAction(MappingAction action) {
    if (!m_selectedGamepadButton) {
        return;
    }
    setMapping(*m_selectedGamepadButton, action);
    setSelectedGamepadButton(std::nullopt);
}

MappingBehavior ContentViewModel::pickerBehavior() const {
    return m_pickerBehavior;
}

void ContentViewModel::setPickerBehavior(MappingBehavior behavior) {
    setPickerOptions(behavior, m_pickerModifiers);
}

KeyModifiers ContentViewModel::pickerModifiers() const {
    return m_pickerModifiers;
}

void ContentViewModel::togglePickerModifier(KeyModifier modifier) {
    setPickerOptions(m_pickerBehavior, m_pickerModifiers.contains(modifier)
                                           ? m_pickerModifiers.without(modifier)
                                           : m_pickerModifiers.with(modifier));
}

void ContentViewModel::setPickerOptions(MappingBehavior behavior, KeyModifiers modifiers) {
    if (behavior == m_pickerBehavior && modifiers == m_pickerModifiers) {
        return;
    }
    m_pickerBehavior = behavior;
    m_pickerModifiers = modifiers;
    emit pickerOptionsChanged();
}

void ContentViewModel::setMapping(GamepadButton button, const MappingAction& action) {
    m_services.mappingStore.updateMapping(button, action);
    if (m_isEnabled) {
        m_services.controllerManager.updateMappings(m_services.mappingStore.mappings());
    }
}

void ContentViewModel::removeMapping(GamepadButton button) {
    // The store's change notice passes the list on.
    m_services.mappingStore.removeMapping(button);
}

bool ContentViewModel::isMenuBarMode() const {
    return m_services.menuBarManager.isMenuBarMode();
}

void ContentViewModel::setMenuBarMode(bool on) {
    if (on == isMenuBarMode()) {
        return;
    }
    if (on) {
        m_services.menuBarManager.setupMenuBar(m_isEnabled, toggleAction(), showWindowAction(), quitAction());
        m_services.menuBarManager.hideFromDock();
    } else {
        // Leaving the mode notifies menuBarModeDidChange(), which removes the status item.
        m_services.menuBarManager.showInDock();
    }
}

void ContentViewModel::refreshPermission() {
    m_services.controllerManager.checkAccessibilityPermission();
}

void ContentViewModel::windowDidAppear() {
    m_services.hotkeyManager.registerHotkey(toggleAction());
}

void ContentViewModel::showWindow() {
    m_services.menuBarManager.showInDock();
    emit windowShowRequested();
}

void ContentViewModel::windowDidClose() {
    if (!m_services.menuBarManager.canHideToStatusArea()) {
        quit();
    }
}

void ContentViewModel::quit() {
    if (m_services.quit) {
        m_services.quit();
    }
}

void ContentViewModel::mappingSwitchDidChange(bool enabled) {
    if (enabled) {
        // Asked for its prompt only; mapping is switched on either way and each tap checks again.
        m_services.keyboard.checkAccessibilityPermission();
        m_services.controllerManager.updateMappings(m_services.mappingStore.mappings());
    } else {
        m_services.controllerManager.updateMappings({});
    }
    if (m_services.menuBarManager.isMenuBarMode()) {
        m_services.menuBarManager.setupMenuBar(enabled, toggleAction(), showWindowAction(), quitAction());
    }
}

void ContentViewModel::menuBarModeDidChange(bool on) {
    if (!on) {
        m_services.menuBarManager.removeMenuBar();
    }
    emit isMenuBarModeChanged(on);
}

void ContentViewModel::mappingsDidChange(const QList<ButtonMapping>& mappings) {
    if (m_isEnabled) {
        m_services.controllerManager.updateMappings(mappings);
    }
}

// The actions outlive this object in the hot-key manager and the status menu's handler: they hold it
// weakly and do nothing once it is gone.
std::function<void()> ContentViewModel::toggleAction() {
    return [self = QPointer(this)] {
        if (self) {
            self->toggleEnabled();
        }
    };
}

std::function<void()> ContentViewModel::showWindowAction() {
    return [self = QPointer(this)] {
        if (self) {
            self->showWindow();
        }
    };
}

std::function<void()> ContentViewModel::quitAction() {
    return [self = QPointer(this)] {
        if (self) {
            self->quit();
        }
    };
}
