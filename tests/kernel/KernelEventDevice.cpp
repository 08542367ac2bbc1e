#include "kernel/KernelEventDevice.h"

#include <linux/input.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <ctime>
#include <fstream>
#include <thread>

namespace {

std::vector<std::string> eventNodes() {
    std::vector<std::string> nodes;
    if (DIR* directory = opendir("/dev/input")) {
        while (const dirent* entry = readdir(directory)) {
            const std::string name = entry->d_name;
            if (name.rfind("event", 0) == 0) {
                nodes.push_back("/dev/input/" + name);
            }
        }
        closedir(directory);
    }
    return nodes;
}

std::string deviceName(int fd) {
    char name[256] = {};
    return ioctl(fd, EVIOCGNAME(sizeof name - 1), name) >= 0 ? std::string(name) : std::string();
}

}  // namespace

std::vector<KernelEventCode> withoutTimes(const std::vector<KernelInputEvent>& events) {
    std::vector<KernelEventCode> codes;
    for (const KernelInputEvent& event : events) {
        codes.push_back({event.type, event.code, event.value});
    }
    return codes;
}

std::size_t countReports(const std::vector<KernelInputEvent>& events) {
    std::size_t count = 0;
    for (const KernelInputEvent& event : events) {
        count += event.type == EV_SYN && event.code == SYN_REPORT;
    }
    return count;
}

KernelEventDevice::KernelEventDevice(const std::string& name, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        for (const std::string& node : eventNodes()) {
            const int fd = open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) {
                continue;
            }
            if (deviceName(fd) == name) {
                int clock = CLOCK_MONOTONIC;
                ioctl(fd, EVIOCSCLOCKID, &clock);
                m_fd = fd;
                m_path = node;
                return;
            }
            close(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < deadline);
}

KernelEventDevice::~KernelEventDevice() {
    if (m_fd >= 0) {
        close(m_fd);
    }
}

std::vector<KernelInputEvent> KernelEventDevice::readUntil(
    const std::function<bool(const std::vector<KernelInputEvent>&)>& done,
    std::chrono::milliseconds timeout) {
    std::vector<KernelInputEvent> events;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (m_fd >= 0) {
        // What has arrived already is read even when no time is left.
        input_event raw{};
        while (read(m_fd, &raw, sizeof raw) == static_cast<ssize_t>(sizeof raw)) {
            events.push_back({raw.type, raw.code, raw.value,
                              std::chrono::seconds(raw.input_event_sec) +
                                  std::chrono::microseconds(raw.input_event_usec)});
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (done(events) || left.count() <= 0) {
            break;
        }
        pollfd readable{m_fd, POLLIN, 0};
        poll(&readable, 1, static_cast<int>(left.count()));
    }
    return events;
}

std::vector<KernelInputEvent> KernelEventDevice::readFor(std::chrono::milliseconds duration) {
    return readUntil([](const std::vector<KernelInputEvent>&) { return false; }, duration);
}

std::vector<std::string> KernelEventDevice::presentDeviceNames() {
    std::vector<std::string> names;
    if (DIR* directory = opendir("/sys/class/input")) {
        while (const dirent* entry = readdir(directory)) {
            const std::string node = entry->d_name;
            std::ifstream file("/sys/class/input/" + node + "/device/name");
            std::string name;
            if (node.rfind("event", 0) == 0 && std::getline(file, name)) {
                names.push_back(name);
            }
        }
        closedir(directory);
    }
    return names;
}
