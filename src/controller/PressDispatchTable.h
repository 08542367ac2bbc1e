#pragma once

#include "model/GamepadButton.h"
#include "model/KeyboardKey.h"

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

class GamepadProfile;

// The tables the main thread shares with the poller: the button-to-key table and, for every profile the
// manager has attached and that is still connected, which of its presses have been dispatched. A press is
// identified by its serial (the profile's press count it made; 0 for a button held since the device was
// opened) and dispatched by whichever route claims it first, the press handler or the poller, never by
// the other. A press is sent (a tap asked for) at most once: it counts as sent when it was claimed while
// its button had a key.
//
// One mutex guards every table; each operation holds it for itself alone. Any thread.
class PressDispatchTable {
public:
    using KeyTable = std::array<std::optional<KeyboardKey>, kGamepadButtonCount>;

    void setKeys(const KeyTable& keys);
    // Mapping is on exactly while some button has a key.
    bool isMappingOn() const;
    std::optional<KeyboardKey> keyFor(GamepadButton button) const;

    // At each attach of `profile`, before its handlers are installed. A profile seen for the first time
    // starts with every press it has counted so far dispatched and none sent: a press that has ended by
    // now never fires, and one still held is left to claimHeldPress(). A profile attached before keeps
    // what its handlers claimed since.
    void track(const GamepadProfile& profile);
    // When the profile's device goes: its record is dropped, and claims for it fail from then on.
    void forget(const GamepadProfile* profile);

    // The press handler's route: true (and the press recorded) when `serial` is newer than the last
    // dispatched press of the button.
    bool claimPress(const GamepadProfile* profile, GamepadButton button, std::uint64_t serial);
    // The poller's route: when the button has a key, claims every press up to `pressCount` not yet
    // dispatched and returns how many; 0 for a button without a key (its handler dispatches it).
    std::uint64_t claimMappedPresses(const GamepadProfile* profile, GamepadButton button,
                                     std::uint64_t pressCount);
    // The poller's first tick after an attach or after mapping came on: the held press `serial` of a
    // button with a key is claimed (true) unless it has been sent already.
    bool claimHeldPress(const GamepadProfile* profile, GamepadButton button, std::uint64_t serial);

private:
    struct Presses {
        std::array<std::uint64_t, kGamepadButtonCount> dispatched{};
        std::array<std::optional<std::uint64_t>, kGamepadButtonCount> sent{};
    };

    // Null for a profile not tracked. m_mutex held.
    Presses* find(const GamepadProfile* profile);

    mutable std::mutex m_mutex;
    KeyTable m_keys;                                     // guarded by m_mutex
    std::map<const GamepadProfile*, Presses> m_presses;  // guarded by m_mutex
};
