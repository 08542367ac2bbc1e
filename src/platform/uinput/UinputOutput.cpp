#include "platform/uinput/UinputOutput.h"

#include "common/EvdevKeyCodes.h"
#include "common/Mutex.h"
#include "common/PrintLine.h"
#include "common/ScrollNotches.h"
#include "platform/uinput/EvdevEventWriter.h"
#include "platform/uinput/UinputDevice.h"

#include <linux/input.h>

#include <cstdint>

namespace {

class UinputOutput final : public InputOutput {
public:
    // `device` is null when the stream goes somewhere else than a device (tests).
    UinputOutput(int fd, std::unique_ptr<UinputDevice> device, std::unique_ptr<PointerOutput> pointer)
        : m_device(std::move(device)), m_pointer(std::move(pointer)), m_writer(fd) {}

    // The device exists for as long as this object does.
    bool isTrusted(bool) override { return true; }

    bool post(OutputTarget target, Press press) override {
        return writeFrame({{EV_KEY, codeOf(target), press == Press::down ? 1 : 0}});
    }

    // Through the pointer output when there is one; it returns once its move has taken effect, so a
    // click written next lands where the move put the pointer.
    bool movePointerBy(int dx, int dy) override {
        if (m_pointer) {
            return m_pointer->movePointerBy(dx, dy);
        }
        return writeFrame({{EV_REL, REL_X, dx}, {EV_REL, REL_Y, dy}});
    }

    // Smooth scrolling in high-resolution units every call; the classic wheel at each whole notch, for
    // clients that only read REL_WHEEL / REL_HWHEEL. Wheel up and wheel right are positive.
    void scrollByPixels(int vertical, int horizontal) override {
        vertical = ScrollNotches::clampPixels(vertical);
        horizontal = ScrollNotches::clampPixels(horizontal);
        MutexLock lock(m_mutex);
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
        MutexLock lock(m_mutex);
        m_vertical.end();
        m_horizontal.end();
    }

    QString name() const override { return QStringLiteral("uinput"); }

private:
    static std::uint16_t codeOf(const OutputTarget& target) {
        if (const auto* key = std::get_if<KeyboardKey>(&target)) {
            return evdevKeyCode(*key);
        }
        if (const auto* modifier = std::get_if<KeyModifier>(&target)) {
            return evdevModifierCode(*modifier);
        }
        return evdevMouseButtonCode(std::get<MouseButton>(target));
    }

    bool writeFrame(std::initializer_list<EvdevEvent> events) {
        MutexLock lock(m_mutex);
        return m_writer.writeFrame(events);
    }

    const std::unique_ptr<UinputDevice> m_device;
    const std::unique_ptr<PointerOutput> m_pointer;  // thread-safe by its contract; may be null
    Mutex m_mutex;
    EvdevEventWriter m_writer GUARDED_BY(m_mutex);
    ScrollNotches m_vertical GUARDED_BY(m_mutex);
    ScrollNotches m_horizontal GUARDED_BY(m_mutex);
};

}  // namespace

std::unique_ptr<InputOutput> createUinputOutput(const QString& path, std::unique_ptr<PointerOutput> pointer,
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

std::unique_ptr<InputOutput> createUinputStreamOutput(int fd, std::unique_ptr<PointerOutput> pointer) {
    return std::make_unique<UinputOutput>(fd, nullptr, std::move(pointer));
}
