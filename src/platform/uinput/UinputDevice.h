#pragma once

#include <QString>

#include <memory>

// The virtual keyboard-and-mouse device "Zandrel virtual input": created on a uinput node, announcing the
// program's keys, the left modifier keys, the left, right and middle buttons, relative motion and both wheels
// (with their high-resolution counterparts), and destroyed with this object. Construct and destroy on one
// thread.
class UinputDevice {
public:
    // Null when the node cannot be opened for writing or the device cannot be created; `reason` then says
    // why.
    static std::unique_ptr<UinputDevice> create(const QString& path, QString& reason);

    ~UinputDevice();
    UinputDevice(const UinputDevice&) = delete;
    UinputDevice& operator=(const UinputDevice&) = delete;

    // Where events for the device are written.
    int fd() const { return m_fd; }

private:
    struct Created {};  // only create() makes one

public:
    UinputDevice(Created, int fd) : m_fd(fd) {}

private:
    int m_fd;
};
