#pragma once

#include <memory>

// Before the window: is there a display Qt's platform can open? Says so in one line when there is none.
// The X connection the check made stays open until release(), which the caller makes once Qt has its own:
// an X server whose last client leaves resets, and Qt connecting in the middle of the reset is refused.
// Main thread, made before the QApplication.
class DisplayCheck {
public:
    DisplayCheck();
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

    bool hasDisplay() const { return m_hasDisplay; }
    void release();

private:
    bool m_hasDisplay = false;
    // The X connection, of the X11 backend's type (held, never used: the type stays out of this header).
    std::shared_ptr<void> m_x11;
};
