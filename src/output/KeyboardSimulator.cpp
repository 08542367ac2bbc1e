#include "output/KeyboardSimulator.h"

#include "common/PrintLine.h"
#include "model/LocalizationManager.h"
#include "output/ActionName.h"
#include "output/OutputMessages.h"

#include <QObject>

#include <algorithm>
#include <utility>

namespace {

// Each tap takes at least its hold, so this many taps ahead are a wait of at least kMaxWait.
constexpr std::size_t kMaxTapsAhead = KeyboardSimulator::kMaxWait / KeyboardSimulator::kHold;

// The hold's down and up, when the backend posted them all (or failed at some).
void printDownLines(bool posted) {
    namespace msg = output_messages;
    if (posted) {
        printLine(msg::keyDownCreated());
        printLine(msg::keyDownPosted());
    } else {
        printLine(msg::keyDownFailed());
    }
}

void printUpLines(std::optional<bool> posted) {
    namespace msg = output_messages;
    // Empty when everything held was let go of meanwhile (a signal): nothing is down any more.
    if (!posted || *posted) {
        printLine(msg::keyUpCreated());
        printLine(msg::keyUpPosted());
    } else {
        printLine(msg::keyUpFailed());
    }
}

}  // namespace

KeyboardSimulator::KeyboardSimulator(InputOutput& backend, LocalizationManager& localization)
    : m_ownHeld(std::make_unique<HeldOutput>(backend)), m_held(*m_ownHeld) {
    start(localization);
}

KeyboardSimulator::KeyboardSimulator(HeldOutput& output, LocalizationManager& localization) : m_held(output) {
    start(localization);
}

void KeyboardSimulator::start(LocalizationManager& localization) {
    m_language = localization.currentLanguage();
    m_languageChanges = QObject::connect(&localization, &LocalizationManager::currentLanguageChanged,
                                         [this](AppLanguage language) { m_language = language; });
    m_thread = std::thread([this] { run(); });
}

KeyboardSimulator::~KeyboardSimulator() {
    QObject::disconnect(m_languageChanges);
    {
        MutexLock lock(m_mutex);
        dropPendingLocked([](const PendingTap&) { return true; });
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
    endAllHolds();
}

bool KeyboardSimulator::checkAccessibilityPermission() {
    return m_held.isTrusted(true);
}

bool KeyboardSimulator::pressKey(KeyboardKey key, TapSource source, const std::function<void()>& accepted) {
    return tapAction(MappingAction::tapOf(key), source, accepted);
}

bool KeyboardSimulator::tapAction(const MappingAction& action, TapSource source,
                                  const std::function<void()>& accepted) {
    {
        MutexLock lock(m_mutex);
        const std::size_t ahead = m_pending.size() + (m_tapping ? 1 : 0);
        if (ahead >= kMaxTapsAhead) {
            refusePressLocked();
            return false;
        }
        // Under the lock: the output thread cannot start the tap (and print its lines) before this.
        if (accepted) {
            accepted();
        }
        if (ahead > 0 || m_stopping) {
            m_pending.push_back({action, source});
            m_changed.notify_all();
            return true;
        }
        // Nothing ahead: this thread posts the down now; no other tap starts until this one's up.
        m_tapping = true;
    }
    const std::optional<TapInProgress> tap = startTap(action);
    MutexLock lock(m_mutex);
    if (tap) {
        m_downPosted = tap;
    } else {
        m_tapping = false;
    }
    m_changed.notify_all();
    return true;
}

void KeyboardSimulator::refusePressLocked() {
    if (m_burstReported) {
        ++m_droppedInBurst;
        return;
    }
    printLine(output_messages::pressesDropped(1));
    m_burstReported = true;
}

void KeyboardSimulator::endBurstLocked() {
    if (m_droppedInBurst > 0) {
        printLine(output_messages::pressesDropped(m_droppedInBurst));
    }
    m_droppedInBurst = 0;
    m_burstReported = false;
}

void KeyboardSimulator::dropPendingTaps() {
    MutexLock lock(m_mutex);
    dropPendingLocked([](const PendingTap&) { return true; });
    m_changed.notify_all();
}

void KeyboardSimulator::dropPendingTaps(TapSource source) {
    MutexLock lock(m_mutex);
    dropPendingLocked([source](const PendingTap& tap) { return tap.source == source; });
    m_changed.notify_all();
}

void KeyboardSimulator::dropPendingLocked(const std::function<bool(const PendingTap&)>& drop) {
    const auto dropped = static_cast<std::size_t>(std::erase_if(m_pending, drop));
    if (m_pending.empty()) {
        endBurstLocked();
    }
    if (dropped > 0) {
        printLine(output_messages::pendingTapsDropped(dropped));
    }
}

void KeyboardSimulator::waitUntilIdle() {
    MutexLock lock(m_mutex);
    while (!m_pending.empty() || m_tapping) {
        lock.wait(m_changed);
    }
}

void KeyboardSimulator::run() {
    MutexLock lock(m_mutex);
    for (;;) {
        if (m_pending.empty()) {
            endBurstLocked();
        }
        // A tap whose down a caller is posting is waited for: it is finished before any other starts.
        while (!m_downPosted && (m_tapping || (m_pending.empty() && !m_stopping))) {
            lock.wait(m_changed);
        }
        std::optional<TapInProgress> tap = std::exchange(m_downPosted, std::nullopt);
        if (!tap) {
            // Stopping drops what is pending (the destructor did); the tap in progress has completed.
            if (m_pending.empty()) {
                return;
            }
            const MappingAction action = m_pending.front().action;
            m_pending.pop_front();
            m_tapping = true;
            lock.unlock();
            tap = startTap(action);
        } else {
            lock.unlock();
        }
        if (tap) {
            finishTap(*tap);
        }
        lock.lock();
        m_tapping = false;
        m_changed.notify_all();
    }
}

std::optional<KeyboardSimulator::TapInProgress> KeyboardSimulator::startTap(const MappingAction& action) {
    namespace msg = output_messages;
    if (!m_held.isTrusted(true)) {
        printLine(msg::permissionNeeded());
        return std::nullopt;
    }
    if (const auto key = action.key()) {
        printLine(msg::tapStarting(actionName(action, m_language), keyCode(*key)));
    } else {
        printLine(msg::clickStarting(actionName(action, m_language)));
    }

    const HeldOutput::Holder holder = m_held.newHolder();
    const bool down = pressChord(action, holder);
    // The hold runs from the moment the last down has been posted.
    TapInProgress tap{action, holder, std::chrono::steady_clock::now() + kHold};
    printDownLines(down);
    return tap;
}

void KeyboardSimulator::finishTap(const TapInProgress& tap) {
    std::this_thread::sleep_until(tap.releaseAt);
    printUpLines(releaseChord(tap.action, tap.holder));
    printLine(output_messages::tapFinished());
}

bool KeyboardSimulator::pressChord(const MappingAction& action, HeldOutput::Holder holder) {
    bool posted = true;
    for (KeyModifier modifier : kAllKeyModifiers) {
        if (action.modifiers.contains(modifier)) {
            posted = m_held.press(modifier, holder) && posted;
        }
    }
    if (const auto key = action.key()) {
        return m_held.press(*key, holder) && posted;
    }
    return m_held.press(*action.mouseButton(), holder) && posted;
}

std::optional<bool> KeyboardSimulator::releaseChord(const MappingAction& action, HeldOutput::Holder holder) {
    std::optional<bool> posted;
    const auto add = [&posted](std::optional<bool> up) {
        if (up) {
            posted = posted.value_or(true) && *up;
        }
    };
    if (const auto key = action.key()) {
        add(m_held.release(*key, holder));
    } else {
        add(m_held.release(*action.mouseButton(), holder));
    }
    for (auto modifier = kAllKeyModifiers.rbegin(); modifier != kAllKeyModifiers.rend(); ++modifier) {
        if (action.modifiers.contains(*modifier)) {
            add(m_held.release(*modifier, holder));
        }
    }
    return posted;
}

void KeyboardSimulator::beginHold(const MappingAction& action, HoldSource hold) {
    namespace msg = output_messages;
    endHold(hold);
    if (!m_held.isTrusted(true)) {
        printLine(msg::permissionNeeded());
        return;
    }
    std::lock_guard lock(m_holdsMutex);
    printLine(msg::holdStarting(actionName(action, m_language)));
    const HeldOutput::Holder holder = m_held.newHolder(HeldOutput::Lasting::yes);
    printDownLines(pressChord(action, holder));
    m_holds.push_back({hold, action, holder});
}

void KeyboardSimulator::endHold(HoldSource hold) {
    endHoldsWhere([hold](const ActiveHold& active) { return active.source == hold; });
}

void KeyboardSimulator::endHolds(TapSource source) {
    endHoldsWhere([source](const ActiveHold& active) { return active.source.source == source; });
}

void KeyboardSimulator::endHolds(GamepadButton button) {
    endHoldsWhere([button](const ActiveHold& active) { return active.source.button == button; });
}

void KeyboardSimulator::endAllHolds() {
    endHoldsWhere([](const ActiveHold&) { return true; });
}

bool KeyboardSimulator::isHolding(HoldSource hold) {
    std::lock_guard lock(m_holdsMutex);
    return std::any_of(m_holds.begin(), m_holds.end(),
                       [hold](const ActiveHold& active) { return active.source == hold; });
}

void KeyboardSimulator::endHoldsWhere(const std::function<bool(const ActiveHold&)>& end) {
    namespace msg = output_messages;
    std::lock_guard lock(m_holdsMutex);
    // Newest first, so that holds come apart in the reverse of their order.
    for (auto active = m_holds.end(); active != m_holds.begin();) {
        --active;
        if (!end(*active)) {
            continue;
        }
        printLine(msg::holdEnding(actionName(active->action, m_language)));
        printUpLines(releaseChord(active->action, active->holder));
        printLine(msg::holdFinished());
        active = m_holds.erase(active);
    }
}
