#include "platform/sdl/SdlInputWatch.h"

#include <algorithm>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

SdlInputWatch::~SdlInputWatch() {
    for (const auto& [instance, fd] : m_files) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

void SdlInputWatch::watch(SDL_JoystickID instance, const char* path, bool isVirtual) {
    if (isVirtual || m_files.contains(instance)) {
        return;
    }
    const int fd = path ? open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    m_files.emplace(instance, fd >= 0 ? fd : kUnwatched);
}

void SdlInputWatch::unwatch(SDL_JoystickID instance) {
    const auto found = m_files.find(instance);
    if (found == m_files.end()) {
        return;
    }
    if (found->second >= 0) {
        close(found->second);
    }
    m_files.erase(found);
}

void SdlInputWatch::wait(int wakeFd) {
    std::vector<pollfd> fds{{wakeFd, POLLIN, 0}};
    std::vector<SDL_JoystickID> owners{-1};
    for (const auto& [instance, fd] : m_files) {
        if (fd >= 0) {
            fds.push_back({fd, POLLIN, 0});
            owners.push_back(instance);
        }
    }
    const auto interval = unwatchedCount() > 0 ? kUnwatchedInterval : kIdleInterval;
    if (poll(fds.data(), fds.size(), static_cast<int>(interval.count())) <= 0) {
        return;
    }
    if (fds[0].revents & POLLIN) {
        drain(wakeFd);
    }
    for (std::size_t i = 1; i < fds.size(); ++i) {
        if (fds[i].revents & (POLLERR | POLLHUP | POLLNVAL)) {
            // The device is going away (SDL will report it at the next pump); a node that has gone stays
            // readable for ever and would spin this thread, so stop watching it now.
            close(fds[i].fd);
            m_files[owners[i]] = kUnwatched;
        } else if (fds[i].revents & POLLIN) {
            drain(fds[i].fd);
        }
    }
}

int SdlInputWatch::unwatchedCount() const {
    return static_cast<int>(std::count_if(m_files.begin(), m_files.end(),
                                          [](const auto& entry) { return entry.second == kUnwatched; }));
}

void SdlInputWatch::drain(int fd) {
    char buffer[4096];
    while (read(fd, buffer, sizeof buffer) > 0) {
    }
}
