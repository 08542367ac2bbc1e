#include "platform/uinput/UinputDevice.h"

#include "common/EvdevKeyCodes.h"

#include <linux/uinput.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace {

constexpr char kDeviceName[] = "Zandrel virtual input";
// The id is the program's own; a virtual bus tells udev and libinput that no hardware stands behind it.
constexpr std::uint16_t kVendor = 0x5a44;  // "ZD"
constexpr std::uint16_t kProduct = 0x0001;

bool announce(int fd) {
    bool ok = ioctl(fd, UI_SET_EVBIT, EV_KEY) == 0;
    for (KeyboardKey key : kAllKeyboardKeys) {
        ok = ok && ioctl(fd, UI_SET_KEYBIT, evdevKeyCode(key)) == 0;
    }
    for (KeyModifier modifier : kAllKeyModifiers) {
        ok = ok && ioctl(fd, UI_SET_KEYBIT, evdevModifierCode(modifier)) == 0;
    }
    for (MouseButton button : kAllMouseButtons) {
        ok = ok && ioctl(fd, UI_SET_KEYBIT, evdevMouseButtonCode(button)) == 0;
    }
    ok = ok && ioctl(fd, UI_SET_EVBIT, EV_REL) == 0;
    for (int axis : {REL_X, REL_Y, REL_WHEEL, REL_HWHEEL, REL_WHEEL_HI_RES, REL_HWHEEL_HI_RES}) {
        ok = ok && ioctl(fd, UI_SET_RELBIT, axis) == 0;
    }
    uinput_setup setup{};
    setup.id.bustype = BUS_VIRTUAL;
    setup.id.vendor = kVendor;
    setup.id.product = kProduct;
    std::strncpy(setup.name, kDeviceName, UINPUT_MAX_NAME_SIZE - 1);
    return ok && ioctl(fd, UI_DEV_SETUP, &setup) == 0 && ioctl(fd, UI_DEV_CREATE) == 0;
}

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

static_assert(kEvdevLeftButton == BTN_LEFT);
static_assert(evdevMouseButtonCode(MouseButton::right) == BTN_RIGHT);
static_assert(evdevMouseButtonCode(MouseButton::middle) == BTN_MIDDLE);
static_assert(evdevModifierCode(KeyModifier::ctrl) == KEY_LEFTCTRL);
static_assert(evdevModifierCode(KeyModifier::shift) == KEY_LEFTSHIFT);
static_assert(evdevModifierCode(KeyModifier::alt) == KEY_LEFTALT);
static_assert(evdevModifierCode(KeyModifier::super) == KEY_LEFTMETA);

std::unique_ptr<UinputDevice> UinputDevice::create(const QString& path, QString& reason) {
    const int fd = open(path.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = QStringLiteral("%1: %2").arg(path, systemError(errno));
        return nullptr;
    }
    if (!announce(fd)) {
        reason = QStringLiteral("%1: 无法创建虚拟设备 (%2)").arg(path, systemError(errno));
        close(fd);
        return nullptr;
    }
    return std::make_unique<UinputDevice>(Created{}, fd);
}

UinputDevice::~UinputDevice() {
    ioctl(m_fd, UI_DEV_DESTROY);
    close(m_fd);
}
