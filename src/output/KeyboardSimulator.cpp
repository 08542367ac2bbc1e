#include "output/KeyboardSimulator.h"

#include "model/LocalizationManager.h"
#include "platform/InputOutput.h"

#include <QObject>

#include <chrono>
#include <cstdio>

namespace {

// A tap holds the key at least this long: applications that sample the keyboard need to see it down.
constexpr auto kHold = std::chrono::milliseconds(50);

void printLine(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

}  // namespace

KeyboardSimulator::KeyboardSimulator(InputOutput& output)
    : m_output(output), m_language(LocalizationManager::shared().currentLanguage()) {
    m_languageChanges =
        QObject::connect(&LocalizationManager::shared(), &LocalizationManager::currentLanguageChanged,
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
    if (!m_output.isTrusted(true)) {
        printLine("❌ 需要辅助功能权限才能模拟键盘按键");
        return;
    }
    std::printf("🔧 开始发送键盘事件: %s (keyCode=%u)\n", displayName(key, m_language).toUtf8().constData(),
                static_cast<unsigned>(keyCode(key)));
    std::fflush(stdout);

    const bool down = m_output.keyDown(key);
    // The hold runs from the moment the key-down has been posted.
    const auto releaseAt = std::chrono::steady_clock::now() + kHold;
    if (down) {
        printLine("✅ CGEvent 按下事件创建成功");
        printLine("✅ 已发送按键按下事件 (.cgSessionEventTap)");
    } else {
        printLine("❌ 无法创建 CGEvent 按下事件");
    }
    std::this_thread::sleep_until(releaseAt);

    if (m_output.keyUp(key)) {
        printLine("✅ CGEvent 释放事件创建成功");
        printLine("✅ 已发送按键释放事件 (.cgSessionEventTap)");
    } else {
        printLine("❌ 无法创建 CGEvent 释放事件");
    }
    printLine("🏁 键盘事件发送完成");
}
