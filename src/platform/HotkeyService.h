#pragma once

#include "model/KeyboardKey.h"

#include <cstdint>
#include <functional>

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

// A system-wide key combination that calls the program back whichever application is in front. Backends:
// X11 (a passive key grab on the root window). Main thread only; the press callback runs on the main
// thread.
class HotkeyService {
public:
    virtual ~HotkeyService() = default;

    // Grabs `key` with `modifiers` (HotkeyModifier bits) for `identity`. `onPress` runs once per press of
    // the combination (key repeat does not press again). A second call replaces the first: its grab and
    // callback, never adding another. Returns 0 on success, otherwise a non-zero status of the backend;
    // after a failure nothing is grabbed and no callback is kept.
    virtual int registerHotkey(KeyboardKey key, std::uint32_t modifiers, HotkeyIdentity identity,
                               std::function<void()> onPress) = 0;
    // Releases the grab and drops the callback; nothing happens when nothing is grabbed.
    virtual void unregisterHotkey() = 0;
};
