#pragma once

#include <string>

// A real kernel gamepad for the tests: a uinput device that looks like the Xbox 360 pad the xpad driver
// creates (USB 045e:028e, "Microsoft X-Box 360 pad", its buttons, sticks, triggers and hat with xpad's
// ranges and button codes). The kernel gives it an event device under /dev/input, which SDL finds and
// reads like any pad. Used from one thread.
class KernelUinputGamepad {
public:
    // Plugs the pad in; isPlugged() and error() tell whether that worked.
    KernelUinputGamepad();
    // Unplugs the pad.
    ~KernelUinputGamepad();
    KernelUinputGamepad(const KernelUinputGamepad&) = delete;
    KernelUinputGamepad& operator=(const KernelUinputGamepad&) = delete;

    bool isPlugged() const { return m_fd >= 0; }
    const std::string& error() const { return m_error; }

    // One EV_KEY (BTN_*) or EV_ABS (ABS_*) change, followed by SYN_REPORT. False when it was not written.
    bool setButton(int code, bool pressed);
    bool setAxis(int code, int value);
    // Either of the two, by `type` (EV_KEY or EV_ABS).
    bool set(int type, int code, int value);
    // Unplugs the pad now (the destructor then does nothing).
    void unplug();

private:
    bool send(int type, int code, int value);

    int m_fd = -1;
    std::string m_error;
};
