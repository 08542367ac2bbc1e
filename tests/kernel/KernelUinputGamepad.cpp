#include "kernel/KernelUinputGamepad.h"

#include <linux/uinput.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace {

constexpr int kButtons[] = {BTN_SOUTH,  BTN_EAST,  BTN_NORTH, BTN_WEST,   BTN_TL,    BTN_TR,
                            BTN_SELECT, BTN_START, BTN_MODE,  BTN_THUMBL, BTN_THUMBR};

struct AxisRange {
    int code;
    int minimum;
    int maximum;
    int fuzz;
    int flat;
};

// xpad's ranges: 16-bit sticks, 8-bit triggers, a hat of −1…1.
constexpr AxisRange kAxes[] = {
    {ABS_X, -32768, 32767, 16, 128},  {ABS_Y, -32768, 32767, 16, 128}, {ABS_RX, -32768, 32767, 16, 128},
    {ABS_RY, -32768, 32767, 16, 128}, {ABS_Z, 0, 255, 0, 0},           {ABS_RZ, 0, 255, 0, 0},
    {ABS_HAT0X, -1, 1, 0, 0},         {ABS_HAT0Y, -1, 1, 0, 0},
};

std::string failure(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

KernelUinputGamepad::KernelUinputGamepad() {
    const int fd = open("/dev/uinput", O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        m_error = failure("open /dev/uinput");
        return;
    }
    bool ok = ioctl(fd, UI_SET_EVBIT, EV_KEY) == 0 && ioctl(fd, UI_SET_EVBIT, EV_ABS) == 0;
    for (const int button : kButtons) {
        ok = ok && ioctl(fd, UI_SET_KEYBIT, button) == 0;
    }
    for (const AxisRange& axis : kAxes) {
        uinput_abs_setup setup{};
        setup.code = static_cast<__u16>(axis.code);
        setup.absinfo.minimum = axis.minimum;
        setup.absinfo.maximum = axis.maximum;
        setup.absinfo.fuzz = axis.fuzz;
        setup.absinfo.flat = axis.flat;
        ok = ok && ioctl(fd, UI_SET_ABSBIT, axis.code) == 0 && ioctl(fd, UI_ABS_SETUP, &setup) == 0;
    }
    uinput_setup setup{};
    setup.id.bustype = BUS_USB;
    setup.id.vendor = 0x045e;
    setup.id.product = 0x028e;
    setup.id.version = 0x0110;
    std::strncpy(setup.name, "Microsoft X-Box 360 pad", UINPUT_MAX_NAME_SIZE - 1);
    ok = ok && ioctl(fd, UI_DEV_SETUP, &setup) == 0 && ioctl(fd, UI_DEV_CREATE) == 0;
    if (!ok) {
        m_error = failure("creating the uinput gamepad");
        close(fd);
        return;
    }
    m_fd = fd;
}

KernelUinputGamepad::~KernelUinputGamepad() {
    unplug();
}

bool KernelUinputGamepad::setButton(int code, bool pressed) {
    return send(EV_KEY, code, pressed ? 1 : 0) && send(EV_SYN, SYN_REPORT, 0);
}

bool KernelUinputGamepad::setAxis(int code, int value) {
    return send(EV_ABS, code, value) && send(EV_SYN, SYN_REPORT, 0);
}

bool KernelUinputGamepad::set(int type, int code, int value) {
    return type == EV_KEY ? setButton(code, value != 0) : setAxis(code, value);
}

void KernelUinputGamepad::unplug() {
    if (m_fd >= 0) {
        ioctl(m_fd, UI_DEV_DESTROY);
        close(m_fd);
        m_fd = -1;
    }
}

bool KernelUinputGamepad::send(int type, int code, int value) {
    input_event event{};
    event.type = static_cast<__u16>(type);
    event.code = static_cast<__u16>(code);
    event.value = value;
    return m_fd >= 0 && write(m_fd, &event, sizeof event) == static_cast<ssize_t>(sizeof event);
}
