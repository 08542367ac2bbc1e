#pragma once

#include <linux/input-event-codes.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// One event as a reader of the device receives it; `time` is the kernel's timestamp (CLOCK_MONOTONIC).
struct KernelInputEvent {
    std::uint16_t type = 0;
    std::uint16_t code = 0;
    std::int32_t value = 0;
    std::chrono::microseconds time{0};
};

// An event without its time, for comparing what arrived with what was expected.
struct KernelEventCode {
    std::uint16_t type = 0;
    std::uint16_t code = 0;
    std::int32_t value = 0;

    friend bool operator==(const KernelEventCode&, const KernelEventCode&) = default;
    friend std::ostream& operator<<(std::ostream& out, const KernelEventCode& event) {
        return out << "{type " << event.type << ", code " << event.code << ", value " << event.value << "}";
    }
};

inline constexpr KernelEventCode kSynReport{EV_SYN, SYN_REPORT, 0};

std::vector<KernelEventCode> withoutTimes(const std::vector<KernelInputEvent>& events);
// The number of SYN_REPORTs: of complete frames.
std::size_t countReports(const std::vector<KernelInputEvent>& events);

// A reader of one event device under /dev/input, found by the name the device reports (EVIOCGNAME), the
// way a desktop's input stack sees the device. Used from one thread.
class KernelEventDevice {
public:
    // Opens the first device named `name`, waiting up to `timeout` for the kernel to create its node.
    explicit KernelEventDevice(const std::string& name,
                               std::chrono::milliseconds timeout = std::chrono::seconds(5));
    ~KernelEventDevice();
    KernelEventDevice(const KernelEventDevice&) = delete;
    KernelEventDevice& operator=(const KernelEventDevice&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // /dev/input/eventN, empty when none was found.
    const std::string& path() const { return m_path; }

    // Reads until `done` holds for the events read by this call, or `timeout` passes; with no time left,
    // what has arrived already.
    std::vector<KernelInputEvent> readUntil(
        const std::function<bool(const std::vector<KernelInputEvent>&)>& done,
        std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Everything that arrives within `duration`.
    std::vector<KernelInputEvent> readFor(std::chrono::milliseconds duration);

    // The names of every event device present now, from sysfs (readable without access to the nodes).
    static std::vector<std::string> presentDeviceNames();

private:
    int m_fd = -1;
    std::string m_path;
};
