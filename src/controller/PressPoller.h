#pragma once

#include "common/MainThreadMailbox.h"
#include "controller/PressDispatchTable.h"
#include "model/GamepadButton.h"

#include <functional>
#include <memory>

class GamepadProfile;
class PeriodicThread;

// The poller of the press path: every 50 ms, on a thread of its own, it reads the press counts of the
// profile it was started on and claims in the dispatch table every press of a mapped button that no press
// observer has claimed yet; each claimed press goes to `dispatch` on the main thread, in the order claimed.
// While mapping is off (no button has a key) a tick reads nothing. The first tick that finds mapping on
// after the start, or after mapping was off, also sends each mapped button held at that moment whose
// press has not been sent yet (held across the attach or across the switch on): once, and never again
// while it stays held.
//
// Threads: construct, start(), stop() and destroy on the main thread; `dispatch` runs there. The ticks run
// on the polling thread and touch only the profile they were started on, m_table (its own mutex),
// m_mailbox (post() is thread-safe) and m_heldPressesPending, which start() sets only while no polling
// thread runs. Hand-offs still in the mailbox when the poller is destroyed never run.
class PressPoller {
public:
    explicit PressPoller(std::function<void(GamepadButton)> dispatch);
    // stop().
    ~PressPoller();
    PressPoller(const PressPoller&) = delete;
    PressPoller& operator=(const PressPoller&) = delete;

    // Polls `gamepad` from now on (PressDispatchTable::track: of a profile new to the table, the presses
    // that have ended by now never fire). Joins an earlier poller first: its tick in progress completes
    // and the presses it handed over still arrive.
    void start(std::shared_ptr<GamepadProfile> gamepad);
    // Joins the polling thread; no tick starts after this.
    void stop();

    // The published snapshot and the dispatched presses, shared by the press observer and the ticks.
    PressDispatchTable& table() { return m_table; }

private:
    // Polling thread: one tick.
    void pollGamepadState(const GamepadProfile& gamepad);

    std::function<void(GamepadButton)> m_dispatch;  // main thread
    PressDispatchTable m_table;
    MainThreadMailbox m_mailbox;
    // The next tick that finds mapping on sends the held presses not yet sent. Polling thread, and
    // start() between two threads.
    bool m_heldPressesPending = true;
    // Declared last: destroyed (joined) first.
    std::unique_ptr<PeriodicThread> m_thread;
};
