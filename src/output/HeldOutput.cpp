#include "output/HeldOutput.h"

#include <algorithm>

HeldOutput::HeldOutput(std::unique_ptr<InputOutput> initial) : m_current(std::move(initial)) {}

// An empty owner: the shared pointer never destroys the caller's backend.
HeldOutput::HeldOutput(InputOutput& backend) : m_current(std::shared_ptr<void>(), &backend) {}

void HeldOutput::switchTo(std::unique_ptr<InputOutput> next) {
    std::shared_ptr<InputOutput> previous(std::move(next));
    {
        MutexLock lock(m_backendMutex);
        std::swap(m_current, previous);
    }
    // `previous` goes here unless a press in progress or a held thing still uses it; it is destroyed
    // outside the lock either way.
}

HeldOutput::ModifierWatch::ModifierWatch(HeldOutput& output, std::function<void(KeyModifiers)> onChange)
    : m_output(output) {
    MutexLock lock(m_output.m_backendMutex);
    m_output.m_onModifiersChanged = std::move(onChange);
}

HeldOutput::ModifierWatch::~ModifierWatch() {
    MutexLock lock(m_output.m_backendMutex);
    m_output.m_onModifiersChanged = nullptr;
}

HeldOutput::Holder HeldOutput::newHolder(Lasting lasting) {
    MutexLock lock(m_mutex);
    ++m_lastHolder;
    if (lasting == Lasting::yes) {
        m_lastingHolders.push_back(m_lastHolder);
    }
    return m_lastHolder;
}

void HeldOutput::recordLastingWith(std::function<void(const std::vector<OutputTarget>&)> record) {
    MutexLock lock(m_mutex);
    m_record = std::move(record);
    m_recorded.clear();
    recordLocked();
}

bool HeldOutput::press(OutputTarget target, Holder holder) {
    MutexLock lock(m_mutex);
    if (const Hold* held = findLocked(target)) {
        m_holds.push_back({target, holder, held->backend});
        recordLocked();
        return true;
    }
    std::shared_ptr<InputOutput> backend = current();
    const bool posted = backend->post(target, Press::down);
    m_holds.push_back({target, holder, posted ? std::move(backend) : nullptr});
    if (posted) {
        pinChangedLocked(target);
    }
    recordLocked();
    return posted;
}

std::optional<bool> HeldOutput::release(OutputTarget target, Holder holder) {
    MutexLock lock(m_mutex);
    const auto found = std::find_if(m_holds.begin(), m_holds.end(), [&](const Hold& held) {
        return held.target == target && held.holder == holder;
    });
    if (found == m_holds.end()) {
        return std::nullopt;
    }
    const Hold hold = std::move(*found);
    m_holds.erase(found);
    if (std::none_of(m_holds.begin(), m_holds.end(),
                     [holder](const Hold& held) { return held.holder == holder; })) {
        // Its last thing let go of: a holder is never used again once it has let go.
        std::erase(m_lastingHolders, holder);
    }
    const bool posted = findLocked(target) != nullptr || postUpLocked(hold);
    recordLocked();
    return posted;
}

void HeldOutput::releaseAll() {
    MutexLock lock(m_mutex);
    releaseAllLocked();
}

void HeldOutput::releaseAllThen(const std::function<void()>& then) {
    MutexLock lock(m_mutex);
    releaseAllLocked();
    if (then) {
        then();
    }
}

bool HeldOutput::isTrusted(bool prompt) {
    return current()->isTrusted(prompt);
}

InputReach HeldOutput::reach() const {
    return current()->reach();
}

QString HeldOutput::name() const {
    return current()->name();
}

bool HeldOutput::movePointerBy(int dx, int dy) {
    return current()->movePointerBy(dx, dy);
}

void HeldOutput::scrollByPixels(int vertical, int horizontal) {
    current()->scrollByPixels(vertical, horizontal);
}

void HeldOutput::endScroll() {
    current()->endScroll();
}

std::shared_ptr<InputOutput> HeldOutput::current() const {
    MutexLock lock(m_backendMutex);
    return m_current;
}

const HeldOutput::Hold* HeldOutput::findLocked(const OutputTarget& target) const {
    const auto found =
        std::find_if(m_holds.begin(), m_holds.end(), [&](const Hold& held) { return held.target == target; });
    return found != m_holds.end() ? &*found : nullptr;
}

bool HeldOutput::postUpLocked(const Hold& hold) {
    if (!hold.backend) {
        // Its down failed: nothing pins it, the up goes to the backend of the moment.
        return current()->post(hold.target, Press::up);
    }
    pinChangedLocked(hold.target);
    return hold.backend->post(hold.target, Press::up);
}

void HeldOutput::releaseAllLocked() {
    // Last pressed, first released: a chord comes apart in reverse.
    while (!m_holds.empty()) {
        const Hold hold = m_holds.back();
        std::erase_if(m_holds, [&](const Hold& held) { return held.target == hold.target; });
        postUpLocked(hold);
    }
    m_lastingHolders.clear();
    recordLocked();
}

void HeldOutput::recordLocked() {
    if (!m_record) {
        return;
    }
    std::vector<OutputTarget> lasting;
    for (const Hold& held : m_holds) {
        const bool isLasting = std::find(m_lastingHolders.begin(), m_lastingHolders.end(), held.holder) !=
                               m_lastingHolders.end();
        if (isLasting && std::find(lasting.begin(), lasting.end(), held.target) == lasting.end()) {
            lasting.push_back(held.target);
        }
    }
    if (lasting != m_recorded) {
        m_recorded = lasting;
        m_record(m_recorded);
    }
}

void HeldOutput::pinChangedLocked(const OutputTarget& target) {
    if (!std::holds_alternative<KeyModifier>(target)) {
        return;
    }
    MutexLock lock(m_backendMutex);
    if (!m_onModifiersChanged) {
        return;
    }
    KeyModifiers modifiers;
    for (const Hold& held : m_holds) {
        if (const auto* modifier = std::get_if<KeyModifier>(&held.target); modifier && held.backend) {
            modifiers = modifiers.with(*modifier);
        }
    }
    m_onModifiersChanged(modifiers);
}
