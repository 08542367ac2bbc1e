#pragma once

#include "interfaces/ControllerServices.h"

#include <QCoreApplication>
#include <QThread>

#include <memory>
#include <vector>

// A controller observer that records the announcements, in order, and whether every one came on the main
// thread. The services call it on the main thread; the test reads it there.
class RecordingObserver final : public ControllerObserver {
public:
    void controllerDidConnect(const std::shared_ptr<Controller>& controller) override {
        onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
        connected.push_back(controller);
    }
    void controllerDidDisconnect(const std::shared_ptr<Controller>& controller) override {
        onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
        disconnected.push_back(controller);
    }

    std::vector<std::shared_ptr<Controller>> connected;
    std::vector<std::shared_ptr<Controller>> disconnected;
    bool onMainThread = true;
};
