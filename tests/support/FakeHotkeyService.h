#pragma once

#include "interfaces/HotkeyService.h"

#include <utility>
#include <vector>

// A hot-key service that records what it is asked and lets the test press the combination. Main thread.
class FakeHotkeyService final : public HotkeyService {
public:
    struct Registration {
        KeyboardKey key;
        std::uint32_t modifiers;
        HotkeyIdentity identity;
    };

    // Answers nextStatus; keeps the callback only on success (0) or while the answer is pending, as a
    // backend keeps its grab.
    int registerHotkey(KeyboardKey key, std::uint32_t modifiers, HotkeyIdentity identity,
                       std::function<void()> onPress) override;
    void unregisterHotkey() override;
    void setOutcomeHandler(OutcomeHandler handler) override { outcomeHandler = std::move(handler); }

    // Runs the held callback, as a press of the combination would; false when none is held.
    bool press();

    int nextStatus = 0;
    std::vector<Registration> registrations;
    int unregisterCount = 0;
    OutcomeHandler outcomeHandler;  // what a backend that answers later calls

private:
    std::function<void()> m_onPress;
};
