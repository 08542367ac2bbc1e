#pragma once

#include "model/KeyboardKey.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <limits>

// Modifier keys of a hot key, in the bits of the Carbon modifier mask (the key codes of the model are the
// macOS ones too). On Linux the command key is Super.
namespace HotkeyModifier {
inline constexpr std::uint32_t command = 256;
inline constexpr std::uint32_t shift = 512;
inline constexpr std::uint32_t option = 2048;
inline constexpr std::uint32_t control = 4096;
}  // namespace HotkeyModifier

// The program's name for its hot key: a four-character signature and a number. The X11 grab needs no name;
// the hot key is registered under one because macOS's hot-key service identifies hot keys by it.
struct HotkeyIdentity {
    std::uint32_t signature = 0;
    std::uint32_t id = 0;
};

// Statuses that tell the user the desktop has no global hot key for the program (any backend may report
// them; the X11 backend's own are in its header):
// the desktop offers none (no desktop portal with GlobalShortcuts, or the user declined it);
inline constexpr int hotkeyUnavailableStatus = -3;
// the desktop took the hot key but assigned it no key combination; a key the user assigns later in the
// desktop's settings still works, so the callback is kept.
inline constexpr int hotkeyUnassignedStatus = -4;
// registerHotkey()'s answer when the desktop answers later (a portal may ask the user first): the outcome
// then arrives through the outcome handler. Never a status of its own.
inline constexpr int hotkeyPendingStatus = std::numeric_limits<int>::min();

// A system-wide key combination that calls the program back whichever application is in front. Backends:
// X11 (a passive key grab on the root window), the desktop portal's GlobalShortcuts (Wayland). Main thread
// only; the press and outcome callbacks run on the main thread.
class HotkeyService {
public:
    // The outcome of a registration: 0 or a failure status, and on success the combination as the desktop
    // names it (empty when the backend has no name of its own for it).
    using OutcomeHandler = std::function<void(int status, const QString& trigger)>;

    virtual ~HotkeyService() = default;

    // Grabs `key` with `modifiers` (HotkeyModifier bits) for `identity`. `onPress` runs once per press of
    // the combination (key repeat does not press again). A second call replaces the first: its grab and
    // callback, never adding another. Returns 0 on success, otherwise a non-zero status of the backend;
    // after a failure nothing is grabbed and no callback is kept (except after hotkeyUnassignedStatus).
    // A backend that learns the outcome later returns hotkeyPendingStatus and reports it, once per such
    // call, through the outcome handler.
    virtual int registerHotkey(KeyboardKey key, std::uint32_t modifiers, HotkeyIdentity identity,
                               std::function<void()> onPress) = 0;
    // Releases the grab and drops the callback; nothing happens when nothing is grabbed.
    virtual void unregisterHotkey() = 0;
    // Where outcomes that arrive later go; backends that always answer at once never call it.
    virtual void setOutcomeHandler(OutcomeHandler) {}
    // The modifiers (HotkeyModifier bits) that the program's own output holds down now, which the desktop
    // adds to the user's: while they are down the combination is also taken with them added, so that a
    // hold of Ctrl does not hide the hot key; the user's own use of those combinations stays theirs at all
    // other times. Kept across registrations. Backends whose desktop matches without them ignore it.
    virtual void setOwnModifiers(std::uint32_t) {}
};
