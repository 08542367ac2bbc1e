#pragma once

#include "common/Mutex.h"
#include "model/AppLanguage.h"
#include "model/ButtonMapping.h"
#include "model/GamepadButton.h"
#include "model/MappingAction.h"

#include <QList>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

class GamepadProfile;

// What the press routes read of the main thread's state: each button's action (none: the button is
// unmapped) and the language the press lines name buttons and keys in. Built and published whole on the
// main thread whenever either changes there; never changed once published.
struct DispatchSnapshot {
    std::array<std::optional<MappingAction>, kGamepadButtonCount> actions{};
    AppLanguage language = AppLanguage::chinese;
    // Mapping is on exactly while some button has an action.
    bool isMappingOn = false;

    // Each mapping's action (the last mapping of a button wins), in `language`.
    static DispatchSnapshot of(const QList<ButtonMapping>& mappings, AppLanguage language);
};

// What a mapping sends when its button is pressed.
MappingAction actionOf(const ButtonMapping& mapping);

// The tables the press routes share: the published snapshot and, for every profile the manager has
// attached and that is still connected, which of its presses have been dispatched. A press is identified
// by its serial (the profile's press count it made; 0 for a button held since the device was opened) and
// dispatched by whichever route claims it first, the press observer or the poller, never by the other. A
// press is sent (a tap asked for) at most once: it counts as sent when it was claimed while its button had
// an action. A claim reads the snapshot in the same step, so the route acts on exactly the snapshot the
// claim was decided by: a press claimed after a publish never acts on the snapshot before it.
//
// One mutex guards every table; each operation holds it for itself alone. Any thread.
class PressDispatchTable {
public:
    using Snapshot = std::shared_ptr<const DispatchSnapshot>;

    PressDispatchTable();

    void publish(DispatchSnapshot snapshot);
    Snapshot snapshot() const;
    bool isMappingOn() const;

    // At each attach of `profile`, before its presses are dispatched. A profile seen for the first time
    // starts with every press it has counted so far dispatched and none sent: a press that has ended by
    // now never fires, and one still held is left to claimHeldPress(). A profile attached before keeps
    // what was claimed for it since.
    void track(const GamepadProfile& profile);
    // When the profile's device goes: its record is dropped, and claims for it fail from then on.
    void forget(const GamepadProfile* profile);
    // The profile has been attached and its device has not gone since.
    bool isTracked(const GamepadProfile* profile) const;

    // The press observer's route: when `serial` is newer than the last dispatched press of the button,
    // records the press and returns the snapshot it was claimed under; null otherwise.
    Snapshot claimPress(const GamepadProfile* profile, GamepadButton button, std::uint64_t serial);
    // The poller's route: when the button has an action, claims every press up to `pressCount` not yet
    // dispatched and returns how many; 0 for a button without one (its observer dispatches it).
    std::uint64_t claimMappedPresses(const GamepadProfile* profile, GamepadButton button,
                                     std::uint64_t pressCount);
    // The poller's first tick after an attach or after mapping came on: the held press `serial` of a
    // button with an action is claimed (true) unless it has been sent already.
    bool claimHeldPress(const GamepadProfile* profile, GamepadButton button, std::uint64_t serial);

private:
    struct Presses {
        std::array<std::uint64_t, kGamepadButtonCount> dispatched{};
        std::array<std::optional<std::uint64_t>, kGamepadButtonCount> sent{};
    };

    // Null for a profile not tracked. m_mutex held.
    Presses* find(const GamepadProfile* profile) REQUIRES(m_mutex);
    // m_mutex held.
    bool hasAction(GamepadButton button) const REQUIRES(m_mutex) {
        return m_snapshot->actions[indexOf(button)].has_value();
    }

    mutable Mutex m_mutex;
    Snapshot m_snapshot GUARDED_BY(m_mutex);  // never null
    std::map<const GamepadProfile*, Presses> m_presses GUARDED_BY(m_mutex);
};
