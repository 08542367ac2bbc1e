#pragma once

#include <cstdint>
#include <initializer_list>

// One input event as the kernel's struct input_event carries it, without the time (the kernel stamps
// events written to uinput itself).
struct EvdevEvent {
    std::uint16_t type;
    std::uint16_t code;
    std::int32_t value;
};

// Writes frames of input events to a file descriptor: the uinput device, or a pipe in tests. A frame is
// written in one write() so that it never interleaves with another. Not thread-safe: the owner locks.
class EvdevEventWriter {
public:
    // `fd` stays owned by the caller.
    explicit EvdevEventWriter(int fd) : m_fd(fd) {}

    // Writes `events` followed by SYN_REPORT. Relative events of value 0 mean nothing to the kernel and are
    // left out; a frame left empty is not written. False when the descriptor did not take the whole frame.
    bool writeFrame(std::initializer_list<EvdevEvent> events);

private:
    int m_fd;
};
