#include "platform/uinput/EvdevEventWriter.h"

#include <linux/input.h>

#include <unistd.h>
#include <array>
#include <cerrno>
#include <cstddef>

bool EvdevEventWriter::writeFrame(std::initializer_list<EvdevEvent> events) {
    // The largest frame the backend writes has six events; one more for the report.
    constexpr std::size_t kMaxEvents = 8;
    std::array<input_event, kMaxEvents> frame{};
    std::size_t count = 0;
    for (const EvdevEvent& event : events) {
        if (event.type == EV_REL && event.value == 0) {
            continue;
        }
        if (count == kMaxEvents - 1) {
            return false;
        }
        frame[count].type = event.type;
        frame[count].code = event.code;
        frame[count].value = event.value;
        ++count;
    }
    if (count == 0) {
        return true;
    }
    frame[count].type = EV_SYN;
    frame[count].code = SYN_REPORT;
    frame[count].value = 0;
    ++count;

    const std::size_t bytes = count * sizeof(input_event);
    ssize_t written = 0;
    do {
        written = write(m_fd, frame.data(), bytes);
    } while (written < 0 && errno == EINTR);
    return written == static_cast<ssize_t>(bytes);
}
