#pragma once

#include "model/ButtonMapping.h"
#include "model/GamepadButton.h"
#include "model/KeyboardKey.h"
#include "model/MappingAction.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

class GameControllerManager;
class HotkeyManager;
class KeyboardSimulator;
class MappingStore;
class MenuBarManager;

// The window's state and every reaction of the window, without drawing: the mapping switch and its change
// handler (shared by the checkbox, the hot key and the status menu), the menu-bar switch and its handler,
// the three status-menu actions, the key picker's selection with its mode and modifiers, the changes the
// control interface asks for, and the mappings change handler. The panels
// only show this state and call these operations. Main thread only.
class ContentViewModel : public QObject {
    Q_OBJECT

public:
    struct Services {
        GameControllerManager& controllerManager;
        MappingStore& mappingStore;
        KeyboardSimulator& keyboard;
        HotkeyManager& hotkeyManager;
        MenuBarManager& menuBarManager;
        std::function<void()> quit;  // ends the application
    };

    explicit ContentViewModel(Services services, QObject* parent = nullptr);

    GameControllerManager& controllerManager() const;
    MappingStore& mappingStore() const;
    MenuBarManager& menuBarManager() const;

    // Mapping on or off; false at launch. Every change runs the mapping change handler.
    bool isEnabled() const;
    void setEnabled(bool enabled);
    void toggleEnabled();

    // The button whose key is being chosen; the key picker is shown exactly while it holds one. Selecting
    // a button sets the picker's mode and modifiers to those of its mapping (a plain tap when it has none).
    std::optional<GamepadButton> selectedGamepadButton() const;
    void setSelectedGamepadButton(std::optional<GamepadButton> button);
    // The key picker's selection callback: stores the key, with the picker's mode and modifiers, for the
    // selected button, pushes the list to the manager while mapping is on, and clears the selection.
    void selectKey(KeyboardKey key);
    // The same for a mouse button of the picker's MOUSE group.
    void selectMouseButton(MouseButton button);

    // The key picker's mode row (TAP / HOLD) and modifier row, applied to the next key or mouse button
    // chosen. Every change emits pickerOptionsChanged.
    MappingBehavior pickerBehavior() const;
    void setPickerBehavior(MappingBehavior behavior);
    KeyModifiers pickerModifiers() const;
    void togglePickerModifier(KeyModifier modifier);

    // The control interface's mapping changes: stored as the key picker stores them (the list pushed to
    // the manager while mapping is on); an open picker is left as it is.
    void setMapping(GamepadButton button, const MappingAction& action);
    void removeMapping(GamepadButton button);

    // The menu-bar checkbox. Every change runs the menu-bar change handler.
    bool isMenuBarMode() const;
    void setMenuBarMode(bool on);

    // The refresh button: asks the manager to check the permission again.
    void refreshPermission();

    // Registers the global hot key with an action that flips the mapping switch; run each time the
    // window's content comes on screen.
    void windowDidAppear();

    // The status menu's "Show Window" (also the control interface's Show): leaves menu-bar mode, so the
    // window is back in the task bar, and asks for the window at the front.
    void showWindow();
    // The window was closed (its close button, Alt+F4): in menu-bar mode with the status item there, the
    // window stays hidden in the status area, whose "Show Window" brings it back; otherwise the orderly
    // exit, as "Quit".
    void windowDidClose();
    // The status menu's "Quit" (also the control interface's Quit): the orderly exit.
    void quit();

signals:
    void isEnabledChanged(bool enabled);
    void selectedGamepadButtonChanged();
    void pickerOptionsChanged();
    void isMenuBarModeChanged(bool on);
    // The status menu's "Show Window" was chosen: the window should come to the front.
    void windowShowRequested();

private:
    // The mapping change handler: runs after every change of isEnabled, whatever caused it.
    void mappingSwitchDidChange(bool enabled);
    // The menu-bar change handler's reaction to leaving the mode (from the checkbox or "Show Window").
    void menuBarModeDidChange(bool on);
    // Stores `action` for the selected button and clears the selection.
    void selectAction(MappingAction action);
    void setPickerOptions(MappingBehavior behavior, KeyModifiers modifiers);
    // The mappings change handler: passes the stored list on while mapping is on.
    void mappingsDidChange(const QList<ButtonMapping>& mappings);
    // The three status-menu actions; the first is also the hot key's.
    std::function<void()> toggleAction();
    std::function<void()> showWindowAction();
    std::function<void()> quitAction();

    Services m_services;
    bool m_isEnabled = false;
    std::optional<GamepadButton> m_selectedGamepadButton;
    MappingBehavior m_pickerBehavior = MappingBehavior::tap;
    KeyModifiers m_pickerModifiers;
};
