#pragma once

#include "controller/PressDispatchTable.h"
#include "model/GamepadButton.h"
#include "platform/MainThreadMailbox.h"

#include <functional>
#include <memory>

class GamepadProfile;
class PeriodicThread;

// The poller of the press path: every 50 ms, on a thread of its own, it reads the press counts of the
// profile it was started on and claims in the dispatch table every press of a mapped button that no press
// handler has claimed yet; each claimed press goes to `dispatch` on the main thread, in the order claimed.
// While mapping is off (no button has a key) a tick reads nothing.
//
// Threads: construct, start(), stop() and destroy on the main thread; `dispatch` runs there. The ticks run
// on the polling thread and touch only the profile they were started on, m_table (its own mutex) and
// m_mailbox (post() is thread-safe). Hand-offs still in the mailbox when the poller is destroyed never run.
class PressPoller {
public:
    explicit PressPoller(std::function<void(GamepadButton)> dispatch);
    // stop().
    ~PressPoller();
    PressPoller(const PressPoller&) = delete;
    PressPoller& operator=(const PressPoller&) = delete;

    // Polls `gamepad` from now on; the presses it has counted so far never fire. Joins an earlier poller
    // first: its tick in progress completes and the presses it handed over still arrive.
    void start(std::shared_ptr<GamepadProfile> gamepad);
    // Joins the polling thread; no tick starts after this.
    void stop();
    // Whether `profile` is the one polled, whose presses must be claimed in the table.
    bool isPolling(const GamepadProfile* profile) const { return profile && profile == m_profile.get(); }

    // The button-to-key table and the dispatched presses, shared by the press handlers and the ticks.
    PressDispatchTable& table() { return m_table; }

private:
    // Polling thread: one tick.
    void pollGamepadState(const GamepadProfile& gamepad);

    std::function<void(GamepadButton)> m_dispatch;  // main thread
    PressDispatchTable m_table;
    MainThreadMailbox m_mailbox;
    std::shared_ptr<GamepadProfile> m_profile;  // main thread
    // Declared last: destroyed (joined) first.
    std::unique_ptr<PeriodicThread> m_thread;
};
