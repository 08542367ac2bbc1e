#pragma once

#include "interfaces/InputOutput.h"
#include "system/WritableNodeWatch.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class HeldOutput;

// Moves the program's output to uinput while it runs: while the output is another backend (none or
// XTest), it watches /dev/uinput, and once the node is writable (after FIX's set-up or the rule installed
// by hand) it makes the uinput backend (the program's makes it as the start-up choice would:
// createSessionUinputOutput) and switches the output to it, with
// one line saying so; `switched` then runs (the program checks the permission again, so the card turns
// GRANTED). uinput is preferred on every session type, so this happens on X11 as on Wayland. Main thread.
class OutputSwitchOver : public QObject {
    Q_OBJECT

public:
    struct Services {
        HeldOutput& output;
        QString node;  // /dev/uinput in the program
        // The uinput backend on `node` and the detail of its line; null when it cannot be made.
        std::function<std::unique_ptr<InputOutput>(QString* detail)> makeUinput;
        std::function<void()> switched;  // after each switch, main thread
    };

    explicit OutputSwitchOver(Services services, QObject* parent = nullptr);

    // Starts watching unless the output is uinput already.
    void start();
    bool isWatching() const { return m_watch.isWatching(); }

private:
    void nodeBecameWritable();

    Services m_services;
    WritableNodeWatch m_watch;
};
