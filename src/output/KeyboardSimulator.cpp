#include "output/KeyboardSimulator.h"

#include "model/LocalizationManager.h"
#include "output/OutputMessages.h"
#include "platform/InputOutput.h"
#include "platform/PrintLine.h"

#include <QObject>

#include <algorithm>

namespace {

// Each tap takes at least its hold, so this many taps ahead are a wait of at least kMaxWait.
constexpr std::size_t kMaxTapsAhead = KeyboardSimulator::kMaxWait / KeyboardSimulator::kHold;

}  // namespace

KeyboardSimulator::KeyboardSimulator(InputOutput& output, LocalizationManager& localization)
    : m_output(output), m_held(output), m_language(localization.currentLanguage()) {
    m_languageChanges = QObject::connect(&localization, &LocalizationManager::currentLanguageChanged,
                                         [this](AppLanguage language) { m_language = language; });
    m_thread = std::thread([this] { run(); });
}

KeyboardSimulator::~KeyboardSimulator() {
    QObject::disconnect(m_languageChanges);
    {
        std::lock_guard lock(m_mutex);
        dropPendingLocked([](const PendingTap&) { return true; });
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

bool KeyboardSimulator::checkAccessibilityPermission() {
    return m_output.isTrusted(true);
}

void KeyboardSimulator::pressKey(KeyboardKey key, TapSource source) {
    {
        std::lock_guard lock(m_mutex);
        const std::size_t ahead = m_pending.size() + (m_tapping ? 1 : 0);
        if (ahead >= kMaxTapsAhead) {
            ++m_droppedInBurst;
            return;
        }
        m_pending.push_back({key, source});
    }
    m_changed.notify_all();
}

void KeyboardSimulator::dropPendingTaps() {
    std::lock_guard lock(m_mutex);
    dropPendingLocked([](const PendingTap&) { return true; });
    m_changed.notify_all();
}

void KeyboardSimulator::dropPendingTaps(TapSource source) {
    std::lock_guard lock(m_mutex);
    dropPendingLocked([source](const PendingTap& tap) { return tap.source == source; });
    m_changed.notify_all();
}

void KeyboardSimulator::dropPendingLocked(const std::function<bool(const PendingTap&)>& drop) {
    const auto dropped = static_cast<std::size_t>(std::erase_if(m_pending, drop));
    if (dropped > 0) {
        printLine(output_messages::pendingTapsDropped(dropped));
    }
}

void KeyboardSimulator::waitUntilIdle() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_pending.empty() && !m_tapping; });
}

void KeyboardSimulator::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_pending.empty() && m_droppedInBurst > 0) {
            // The burst is over: one line for all the presses it lost.
            printLine(output_messages::pressesDropped(m_droppedInBurst));
            m_droppedInBurst = 0;
        }
        m_changed.wait(lock, [this] { return !m_pending.empty() || m_stopping; });
        // Stopping drops what is pending (the destructor did); the tap in progress has completed.
        if (m_pending.empty()) {
            return;
        }
        const KeyboardKey key = m_pending.front().key;
        m_pending.pop_front();
        m_tapping = true;
        lock.unlock();
        tap(key);
        lock.lock();
        m_tapping = false;
        m_changed.notify_all();
    }
}

void KeyboardSimulator::tap(KeyboardKey key) {
    namespace msg = output_messages;
    if (!m_output.isTrusted(true)) {
        printLine(msg::permissionNeeded());
        return;
    }
    printLine(msg::tapStarting(displayName(key, m_language), keyCode(key)));

    const HeldOutput::Holder holder = m_held.newHolder();
    const bool down = m_held.press(key, holder);
    // The hold runs from the moment the key-down has been posted.
    const auto releaseAt = std::chrono::steady_clock::now() + kHold;
    if (down) {
        printLine(msg::keyDownCreated());
        printLine(msg::keyDownPosted());
    } else {
        printLine(msg::keyDownFailed());
    }
    std::this_thread::sleep_until(releaseAt);

    // Empty when everything held was let go of meanwhile (a signal): the key is up already.
    const std::optional<bool> up = m_held.release(key, holder);
    if (!up || *up) {
        printLine(msg::keyUpCreated());
        printLine(msg::keyUpPosted());
    } else {
        printLine(msg::keyUpFailed());
    }
    printLine(msg::tapFinished());
}
