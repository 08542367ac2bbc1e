#include "platform/uinput/UinputOutput.h"

#include "platform/EvdevKeyCodes.h"
#include "platform/PrintLine.h"
#include "platform/ScrollNotches.h"
#include "platform/uinput/EvdevEventWriter.h"
#include "platform/uinput/UinputDevice.h"

#include <linux/input.h>

#include <mutex>

namespace {

class UinputOutput final : public InputOutput {
public:
    // `device` is null when the stream goes somewhere else than a device (tests).
    UinputOutput(int fd, std::unique_ptr<UinputDevice> device, std::unique_ptr<InputOutput> pointer)
        : m_device(std::move(device)), m_pointer(std::move(pointer)), m_writer(fd) {}

    // The device exists for as long as this object does.
    bool isTrusted(bool) override { return true; }

    bool keyDown(KeyboardKey key) override { return writeFrame({{EV_KEY, evdevKeyCode(key), 1}}); }
    bool keyUp(KeyboardKey key) override { return writeFrame({{EV_KEY, evdevKeyCode(key), 0}}); }
    bool modifierDown(KeyModifier modifier) override {
        return writeFrame({{EV_KEY, evdevModifierCode(modifier), 1}});
    }
    bool modifierUp(KeyModifier modifier) override {
        return writeFrame({{EV_KEY, evdevModifierCode(modifier), 0}});
    }
    bool mouseButtonDown(MouseButton button) override {
        return writeFrame({{EV_KEY, evdevMouseButtonCode(button), 1}});
    }
    bool mouseButtonUp(MouseButton button) override {
        return writeFrame({{EV_KEY, evdevMouseButtonCode(button), 0}});
    }

    // Through the pointer output when there is one; it returns once its move has taken effect, so a
    // click written next lands where the move put the pointer.
    bool movePointerBy(int dx, int dy) override {
        if (m_pointer) {
            return m_pointer->movePointerBy(dx, dy);
        }
        return writeFrame({{EV_REL, REL_X, dx}, {EV_REL, REL_Y, dy}});
    }

    bool leftClick() override {
        std::lock_guard lock(m_mutex);
        const bool down = m_writer.writeFrame({{EV_KEY, BTN_LEFT, 1}});
        const bool up = m_writer.writeFrame({{EV_KEY, BTN_LEFT, 0}});
        return down && up;
    }

    // Smooth scrolling in high-resolution units every call; the classic wheel at each whole notch, for
    // clients that only read REL_WHEEL / REL_HWHEEL. Wheel up and wheel right are positive.
    void scrollByPixels(int vertical, int horizontal) override {
        vertical = ScrollNotches::clampPixels(vertical);
        horizontal = ScrollNotches::clampPixels(horizontal);
        std::lock_guard lock(m_mutex);
        const int verticalNotches = m_vertical.add(vertical);
        const int horizontalNotches = m_horizontal.add(horizontal);
        m_writer.writeFrame({
            {EV_REL, REL_WHEEL_HI_RES, vertical * kHiResUnitsPerPixel},
            {EV_REL, REL_WHEEL, verticalNotches},
            {EV_REL, REL_HWHEEL_HI_RES, horizontal * kHiResUnitsPerPixel},
            {EV_REL, REL_HWHEEL, horizontalNotches},
        });
    }

    void endScroll() override {
        std::lock_guard lock(m_mutex);
        m_vertical.end();
        m_horizontal.end();
    }

    QString name() const override { return QStringLiteral("uinput"); }

private:
    bool writeFrame(std::initializer_list<EvdevEvent> events) {
        std::lock_guard lock(m_mutex);
        return m_writer.writeFrame(events);
    }

    const std::unique_ptr<UinputDevice> m_device;
    const std::unique_ptr<InputOutput> m_pointer;  // thread-safe by its contract; may be null
    std::mutex m_mutex;                            // guards m_writer's stream and both accumulators
    EvdevEventWriter m_writer;
    ScrollNotches m_vertical;
    ScrollNotches m_horizontal;
};

}  // namespace

std::unique_ptr<InputOutput> createUinputOutput(const QString& path, std::unique_ptr<InputOutput> pointer,
                                                QString* whyNot) {
    QString reason;
    auto device = UinputDevice::create(path, reason);
    if (!device) {
        printLine(QStringLiteral("⚠️  uinput 不可用: ") + reason);
        if (whyNot) {
            *whyNot = reason;
        }
        return nullptr;
    }
    const int fd = device->fd();
    return std::make_unique<UinputOutput>(fd, std::move(device), std::move(pointer));
}

std::unique_ptr<InputOutput> createUinputStreamOutput(int fd, std::unique_ptr<InputOutput> pointer) {
    return std::make_unique<UinputOutput>(fd, nullptr, std::move(pointer));
}
