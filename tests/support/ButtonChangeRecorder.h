#pragma once

#include "interfaces/ControllerServices.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <mutex>
#include <vector>

// An edge observer that records every change it is told of, in order, with the thread it was called on.
// Installed on the services for its lifetime. Read from any thread.
class ButtonChangeRecorder final : public ButtonEdgeObserver {
public:
    struct Call {
        const GamepadProfile* profile;
        GamepadButton button;
        ButtonChange change;
    };

    explicit ButtonChangeRecorder(ControllerServices& services) : m_services(services) {
        m_services.setButtonEdgeObserver(this);
    }
    ~ButtonChangeRecorder() { m_services.setButtonEdgeObserver(nullptr); }
    ButtonChangeRecorder(const ButtonChangeRecorder&) = delete;
    ButtonChangeRecorder& operator=(const ButtonChangeRecorder&) = delete;

    void buttonChanged(const GamepadProfile& profile, GamepadButton button,
                       const ButtonChange& change) override {
        if (QThread::currentThread() == qApp->thread()) {
            calledOnMainThread = true;
        }
        std::lock_guard lock(m_mutex);
        m_calls.push_back({&profile, button, change});
    }

    std::vector<Call> calls() const {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }
    std::vector<ButtonChange> changesOf(GamepadButton button) const {
        std::vector<ButtonChange> changes;
        for (const Call& call : calls()) {
            if (call.button == button) {
                changes.push_back(call.change);
            }
        }
        return changes;
    }
    void clear() {
        std::lock_guard lock(m_mutex);
        m_calls.clear();
    }

    std::atomic<bool> calledOnMainThread{false};

private:
    ControllerServices& m_services;
    mutable std::mutex m_mutex;
    std::vector<Call> m_calls;  // guarded by m_mutex
};
