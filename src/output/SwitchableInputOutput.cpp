#include "output/SwitchableInputOutput.h"

SwitchableInputOutput::SwitchableInputOutput(std::unique_ptr<InputOutput> initial)
    : m_current(std::move(initial)) {}

void SwitchableInputOutput::switchTo(std::unique_ptr<InputOutput> next) {
    std::shared_ptr<InputOutput> previous(std::move(next));
    {
        const std::lock_guard lock(m_mutex);
        std::swap(m_current, previous);
    }
    // `previous` goes here unless an operation in progress or a held input still uses it; it is destroyed
    // outside the lock either way.
}

SwitchableInputOutput::ModifierWatch::ModifierWatch(SwitchableInputOutput& output,
                                                    std::function<void(KeyModifiers)> onChange)
    : m_output(output) {
    const std::lock_guard lock(m_output.m_mutex);
    m_output.m_onModifiersChanged = std::move(onChange);
}

SwitchableInputOutput::ModifierWatch::~ModifierWatch() {
    const std::lock_guard lock(m_output.m_mutex);
    m_output.m_onModifiersChanged = nullptr;
}

void SwitchableInputOutput::heldChangedLocked(const Held& held) {
    if (held.first != HeldKind::modifier || !m_onModifiersChanged) {
        return;
    }
    KeyModifiers modifiers;
    for (const KeyModifier modifier : kAllKeyModifiers) {
        if (m_held.contains(SwitchableInputOutput::held(modifier))) {
            modifiers = modifiers.with(modifier);
        }
    }
    m_onModifiersChanged(modifiers);
}

SwitchableInputOutput::Held SwitchableInputOutput::held(KeyboardKey key) {
    return {HeldKind::key, static_cast<int>(key)};
}

SwitchableInputOutput::Held SwitchableInputOutput::held(KeyModifier modifier) {
    return {HeldKind::modifier, static_cast<int>(modifier)};
}

SwitchableInputOutput::Held SwitchableInputOutput::held(MouseButton button) {
    return {HeldKind::mouseButton, static_cast<int>(button)};
}

std::shared_ptr<InputOutput> SwitchableInputOutput::current() const {
    const std::lock_guard lock(m_mutex);
    return m_current;
}

std::shared_ptr<InputOutput> SwitchableInputOutput::backendOf(const Held& held) const {
    const std::lock_guard lock(m_mutex);
    const auto pinned = m_held.find(held);
    return pinned != m_held.end() ? pinned->second : m_current;
}

bool SwitchableInputOutput::isTrusted(bool prompt) {
    return onCurrent([prompt](InputOutput& output) { return output.isTrusted(prompt); });
}

bool SwitchableInputOutput::keyDown(KeyboardKey key) {
    return pressOn(held(key), [key](InputOutput& output) { return output.keyDown(key); });
}

bool SwitchableInputOutput::keyUp(KeyboardKey key) {
    return releaseOn(held(key), [key](InputOutput& output) { return output.keyUp(key); });
}

bool SwitchableInputOutput::modifierDown(KeyModifier modifier) {
    return pressOn(held(modifier), [modifier](InputOutput& output) { return output.modifierDown(modifier); });
}

bool SwitchableInputOutput::modifierUp(KeyModifier modifier) {
    return releaseOn(held(modifier), [modifier](InputOutput& output) { return output.modifierUp(modifier); });
}

bool SwitchableInputOutput::mouseButtonDown(MouseButton button) {
    return pressOn(held(button), [button](InputOutput& output) { return output.mouseButtonDown(button); });
}

bool SwitchableInputOutput::mouseButtonUp(MouseButton button) {
    return releaseOn(held(button), [button](InputOutput& output) { return output.mouseButtonUp(button); });
}

bool SwitchableInputOutput::movePointerBy(int dx, int dy) {
    return onCurrent([dx, dy](InputOutput& output) { return output.movePointerBy(dx, dy); });
}

bool SwitchableInputOutput::leftClick() {
    return onCurrent([](InputOutput& output) { return output.leftClick(); });
}

void SwitchableInputOutput::scrollByPixels(int vertical, int horizontal) {
    onCurrent([vertical, horizontal](InputOutput& output) { output.scrollByPixels(vertical, horizontal); });
}

void SwitchableInputOutput::endScroll() {
    onCurrent([](InputOutput& output) { output.endScroll(); });
}

InputReach SwitchableInputOutput::reach() const {
    return onCurrent([](const InputOutput& output) { return output.reach(); });
}

QString SwitchableInputOutput::name() const {
    return onCurrent([](const InputOutput& output) { return output.name(); });
}
