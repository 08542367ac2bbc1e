#pragma once

#include "common/MainThreadMailbox.h"
#include "interfaces/HotkeyService.h"
#include "model/MappingAction.h"

#include <QObject>

#include <cstdint>
#include <functional>

// The global hot key Super + Shift + M (Command + Shift + M on macOS): whichever application is in front,
// a press runs the one action the window supplies. Main thread only, but for ownModifiersChanged(); the
// action runs on the main thread.
class HotkeyManager : public QObject {
    Q_OBJECT

public:
    // Carbon kVK_ANSI_M, and command (256) plus shift (512).
    static constexpr std::uint32_t defaultKeyCode = 46;
    static constexpr std::uint32_t defaultModifiers = 768;

    // `service` must outlive the manager.
    explicit HotkeyManager(HotkeyService& service, QObject* parent = nullptr);
    // Unregisters the hot key when it is registered, with "🔓 热键已注销".
    ~HotkeyManager() override;

    // Stores `action` (replacing the earlier one) and registers the hot key, printing the outcome (when the
    // desktop answers, which may be later). Every call registers again; a press runs only the action stored
    // last.
    void registerHotkey(std::function<void()> action);
    // Releases the hot key when it is registered, with "🔓 热键已注销"; the stored action stays.
    void unregisterHotkey();
    // The modifier keys the program's own output holds down are now `held`: the service is told on the
    // main thread (HotkeyService::setOwnModifiers), in the order of the calls. Any thread; calls that
    // race must be ordered by the caller (the output makes them under its lock).
    void ownModifiersChanged(KeyModifiers held);

private:
    void hotkeyPressed();
    void reportOutcome(int status, const QString& trigger);

    HotkeyService& m_service;
    bool m_isRegistered = false;  // the counterpart of a held hot-key reference
    std::function<void()> m_toggleAction;
    MainThreadMailbox m_mailbox;  // hands ownModifiersChanged() to the main thread
};
