#include "output/KeyboardSimulator.h"

#include "model/LocalizationManager.h"
#include "output/OutputMessages.h"
#include "platform/InputOutput.h"
#include "platform/PrintLine.h"

#include <QObject>

#include <chrono>

namespace {

// A tap holds the key at least this long: applications that sample the keyboard need to see it down.
constexpr auto kHold = std::chrono::milliseconds(50);

}  // namespace

KeyboardSimulator::KeyboardSimulator(InputOutput& output, LocalizationManager& localization)
    : m_output(output), m_language(localization.currentLanguage()) {
    m_languageChanges = QObject::connect(&localization, &LocalizationManager::currentLanguageChanged,
                                         [this](AppLanguage language) { m_language = language; });
    m_thread = std::thread([this] { run(); });
}

KeyboardSimulator::~KeyboardSimulator() {
    QObject::disconnect(m_languageChanges);
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

bool KeyboardSimulator::checkAccessibilityPermission() {
    return m_output.isTrusted(true);
}

void KeyboardSimulator::pressKey(KeyboardKey key) {
    {
        std::lock_guard lock(m_mutex);
        m_pending.push_back(key);
    }
    m_changed.notify_all();
}

void KeyboardSimulator::waitUntilIdle() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_pending.empty() && !m_tapping; });
}

void KeyboardSimulator::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_pending.empty() || m_stopping; });
        // Stopping still drains the queue: every requested tap completes.
        if (m_pending.empty()) {
            return;
        }
        const KeyboardKey key = m_pending.front();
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

    const bool down = m_output.keyDown(key);
    // The hold runs from the moment the key-down has been posted.
    const auto releaseAt = std::chrono::steady_clock::now() + kHold;
    if (down) {
        printLine(msg::keyDownCreated());
        printLine(msg::keyDownPosted());
    } else {
        printLine(msg::keyDownFailed());
    }
    std::this_thread::sleep_until(releaseAt);

    if (m_output.keyUp(key)) {
        printLine(msg::keyUpCreated());
        printLine(msg::keyUpPosted());
    } else {
        printLine(msg::keyUpFailed());
    }
    printLine(msg::tapFinished());
}
