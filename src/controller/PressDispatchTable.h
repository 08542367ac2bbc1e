#pragma once

#include "model/GamepadButton.h"
#include "model/KeyboardKey.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>

class GamepadProfile;

// The two tables the main thread shares with the poller: the button-to-key table, and per button the
// serial (the profile's press count) of the press last dispatched. A press is dispatched by whichever
// route claims its serial first, the press handler or the poller, and never by the other. One mutex
// guards both tables; every operation holds it for itself alone. Any thread.
class PressDispatchTable {
public:
    using KeyTable = std::array<std::optional<KeyboardKey>, kGamepadButtonCount>;

    void setKeys(const KeyTable& keys);
    // Mapping is on exactly while some button has a key.
    bool isMappingOn() const;
    std::optional<KeyboardKey> keyFor(GamepadButton button) const;

    // Marks every press the profile has counted so far as dispatched: they never fire.
    void markDispatched(const GamepadProfile& profile);
    // The press handler's route: true (and the press recorded) when `serial` is newer than the last
    // dispatched press of the button.
    bool claimPress(GamepadButton button, std::uint64_t serial);
    // The poller's route: when the button has a key, claims every press up to `pressCount` not yet
    // dispatched and returns how many; 0 for a button without a key (its handler dispatches it).
    std::uint64_t claimMappedPresses(GamepadButton button, std::uint64_t pressCount);

private:
    mutable std::mutex m_mutex;
    KeyTable m_keys;                                                // guarded by m_mutex
    std::array<std::uint64_t, kGamepadButtonCount> m_dispatched{};  // guarded by m_mutex
};
