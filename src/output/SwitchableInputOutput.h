#pragma once

#include "platform/InputOutput.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

// The program's output, whose backend can be replaced while the program runs (none or XTest, then uinput
// once /dev/uinput becomes writable). Every operation goes to exactly one backend, so nothing is posted
// twice:
// - an operation in progress when the backend is replaced finishes on the backend it started on (a tap's
//   key-down, a stick tick's move, a click);
// - an input that went down stays on its backend until it goes up there: a key down before the switch goes
//   up on the old backend, which is kept alive for it; a down of it while it is held goes there too.
// Every other operation goes to the backend of the moment. A backend is destroyed once nothing uses it.
//
// Threads: every operation from any thread, as the InputOutput contract says; switchTo() from any thread
// (the main thread in the program). The backends are thread-safe by that contract; m_mutex guards only the
// choice of backend, never a call into one, so a slow backend never blocks a switch.
//
// A new operation of InputOutput forwards with onCurrent(), or with pressOn()/releaseOn() and a Held of its
// own kind when it presses something that must be released on the same backend; one that releases
// everything held releases each entry of m_held on its own backend, then the current backend's own.
class SwitchableInputOutput final : public InputOutput {
public:
    explicit SwitchableInputOutput(std::unique_ptr<InputOutput> initial);

    // Later operations go to `next`; inputs held now are released on the backend they went down on.
    void switchTo(std::unique_ptr<InputOutput> next);

    // For its lifetime, `onChange` is called with the modifier keys held down each time that set changes
    // (a modifier's down has worked, or its up is being posted). It runs on the thread of the change, under
    // m_mutex, so the calls come in the order of the changes and none runs once the watch is destroyed:
    // it must only hand the set on. One watch at a time; made and destroyed on the main thread.
    class ModifierWatch {
    public:
        ModifierWatch(SwitchableInputOutput& output, std::function<void(KeyModifiers)> onChange);
        ~ModifierWatch();
        ModifierWatch(const ModifierWatch&) = delete;
        ModifierWatch& operator=(const ModifierWatch&) = delete;

    private:
        SwitchableInputOutput& m_output;
    };

    bool isTrusted(bool prompt) override;
    bool keyDown(KeyboardKey key) override;
    bool keyUp(KeyboardKey key) override;
    bool modifierDown(KeyModifier modifier) override;
    bool modifierUp(KeyModifier modifier) override;
    bool mouseButtonDown(MouseButton button) override;
    bool mouseButtonUp(MouseButton button) override;
    bool movePointerBy(int dx, int dy) override;
    bool leftClick() override;
    void scrollByPixels(int vertical, int horizontal) override;
    void endScroll() override;
    // The backend of the moment's: it changes at a switch (the owner checks the permission again then).
    InputReach reach() const override;
    QString name() const override;

private:
    // Something that goes down on a backend and must go up on the same one.
    enum class HeldKind { key, modifier, mouseButton };
    using Held = std::pair<HeldKind, int>;
    static Held held(KeyboardKey key);
    static Held held(KeyModifier modifier);
    static Held held(MouseButton button);

    std::shared_ptr<InputOutput> current() const;
    // The backend `held` went down on while it is still down, else the current one.
    std::shared_ptr<InputOutput> backendOf(const Held& held) const;

    template <typename Operation>
    auto onCurrent(Operation operation) const {
        return operation(*current());
    }
    // Presses `held` on its backend (the one it is held on, else the current one) and pins it there when
    // the press worked.
    template <typename Operation>
    bool pressOn(const Held& held, Operation operation) {
        const std::shared_ptr<InputOutput> backend = backendOf(held);
        const bool pressed = operation(*backend);
        if (pressed) {
            const std::lock_guard lock(m_mutex);
            if (m_held.try_emplace(held, backend).second) {
                heldChangedLocked(held);
            }
        }
        return pressed;
    }
    // Releases `held` on the backend it went down on (the current one when it is not held) and unpins it.
    template <typename Operation>
    bool releaseOn(const Held& held, Operation operation) {
        std::shared_ptr<InputOutput> backend;
        {
            const std::lock_guard lock(m_mutex);
            const auto pinned = m_held.find(held);
            if (pinned != m_held.end()) {
                backend = std::move(pinned->second);
                m_held.erase(pinned);
                heldChangedLocked(held);
            } else {
                backend = m_current;
            }
        }
        return operation(*backend);
    }

    // Tells the modifier watch when `held`, just pinned or unpinned, is a modifier.
    void heldChangedLocked(const Held& held);

    mutable std::mutex m_mutex;              // guards m_current, m_held and m_onModifiersChanged
    std::shared_ptr<InputOutput> m_current;  // never null
    std::map<Held, std::shared_ptr<InputOutput>> m_held;
    std::function<void(KeyModifiers)> m_onModifiersChanged;  // the ModifierWatch's
};
