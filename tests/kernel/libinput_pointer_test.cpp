// What a desktop's input stack makes of our pointer and wheel: libinput (what Wayland compositors and
// Xorg's libinput driver read devices with) reads our uinput device as udev describes it, and reports
// each motion accelerated and unaccelerated and each wheel movement in 1/120 notches. A device cannot
// choose its acceleration (libinput has no quirk or udev property for it); the desktop chooses, per
// device, and its default is the adaptive profile. These tests show what each profile does with the
// stick's steps, and that the flat profile passes them through exactly. And what it makes of a key held
// by a program killed with SIGKILL: the device goes with the process, and the key comes up.

#include "common/ScrollNotches.h"
#include "platform/uinput/UinputOutput.h"

#include <QString>

#include <gtest/gtest.h>
#include <libinput.h>
#include <linux/input-event-codes.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr auto kTick = 16ms;

int openRestricted(const char* path, int flags, void*) {
    const int fd = open(path, flags);
    return fd < 0 ? -errno : fd;
}

void closeRestricted(int fd, void*) {
    close(fd);
}

const libinput_interface kInterface = {openRestricted, closeRestricted};

// The event node the kernel made for our device, from sysfs.
std::string eventNodeNamed(const std::string& name) {
    for (int index = 0; index < 64; ++index) {
        std::ifstream file("/sys/class/input/event" + std::to_string(index) + "/device/name");
        std::string line;
        if (std::getline(file, line) && line == name) {
            return "/dev/input/event" + std::to_string(index);
        }
    }
    return {};
}

// udev's record of a device node, once udevd has handled it: what libinput reads its type from.
std::string udevRecord(const std::string& node) {
    struct stat info {};
    if (stat(node.c_str(), &info) != 0) {
        return {};
    }
    std::ifstream file("/run/udev/data/c" + std::to_string(major(info.st_rdev)) + ":" +
                       std::to_string(minor(info.st_rdev)));
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

struct Motion {
    double dx = 0.0;
    double dy = 0.0;
    double dxRaw = 0.0;  // unaccelerated
    double dyRaw = 0.0;
};

// A libinput context on one device node, as a compositor holds one per seat.
class LibinputDevice {
public:
    explicit LibinputDevice(const std::string& node)
        : m_libinput(libinput_path_create_context(&kInterface, nullptr)) {
        if (m_libinput) {
            m_device = libinput_path_add_device(m_libinput, node.c_str());
        }
        if (m_device) {
            libinput_device_ref(m_device);
            drain();
        }
    }
    ~LibinputDevice() {
        if (m_device) {
            libinput_device_unref(m_device);
        }
        if (m_libinput) {
            libinput_unref(m_libinput);
        }
    }
    LibinputDevice(const LibinputDevice&) = delete;
    LibinputDevice& operator=(const LibinputDevice&) = delete;

    libinput_device* device() const { return m_device; }

    // Reads what has arrived, waiting up to `wait` for the first of it.
    void dispatch(std::chrono::milliseconds wait) {
        pollfd readable{libinput_get_fd(m_libinput), POLLIN, 0};
        poll(&readable, 1, static_cast<int>(wait.count()));
        libinput_dispatch(m_libinput);
        while (libinput_event* event = libinput_get_event(m_libinput)) {
            const libinput_event_type type = libinput_event_get_type(event);
            libinput_event_pointer* pointer =
                type == LIBINPUT_EVENT_POINTER_MOTION || type == LIBINPUT_EVENT_POINTER_SCROLL_WHEEL
                    ? libinput_event_get_pointer_event(event)
                    : nullptr;
            if (type == LIBINPUT_EVENT_POINTER_MOTION) {
                motions.push_back({libinput_event_pointer_get_dx(pointer),
                                   libinput_event_pointer_get_dy(pointer),
                                   libinput_event_pointer_get_dx_unaccelerated(pointer),
                                   libinput_event_pointer_get_dy_unaccelerated(pointer)});
            } else if (type == LIBINPUT_EVENT_KEYBOARD_KEY) {
                libinput_event_keyboard* key = libinput_event_get_keyboard_event(event);
                keys.push_back({libinput_event_keyboard_get_key(key),
                                libinput_event_keyboard_get_key_state(key) == LIBINPUT_KEY_STATE_PRESSED});
            } else if (type == LIBINPUT_EVENT_DEVICE_REMOVED) {
                removed = true;
            } else if (type == LIBINPUT_EVENT_POINTER_SCROLL_WHEEL &&
                       libinput_event_pointer_has_axis(pointer, LIBINPUT_POINTER_AXIS_SCROLL_VERTICAL)) {
                wheel.push_back(libinput_event_pointer_get_scroll_value_v120(
                    pointer, LIBINPUT_POINTER_AXIS_SCROLL_VERTICAL));
            }
            libinput_event_destroy(event);
        }
    }
    // Reads everything that has arrived and forgets it.
    void drain() {
        dispatch(0ms);
        motions.clear();
        wheel.clear();
        keys.clear();
    }

    struct Key {
        std::uint32_t code;
        bool pressed;
        bool operator==(const Key&) const = default;
    };

    std::vector<Motion> motions;
    std::vector<double> wheel;  // v120 per event, > 0 downwards
    std::vector<Key> keys;
    bool removed = false;

private:
    libinput* m_libinput;
    libinput_device* m_device = nullptr;
};

class LibinputPointerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_output) << "createUinputOutput failed on the VM's /dev/uinput";
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while ((m_node.empty() || udevRecord(m_node).find("E:ID_INPUT_MOUSE=1") == std::string::npos) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
            m_node = eventNodeNamed("Zandrel virtual input");
        }
        ASSERT_FALSE(m_node.empty()) << "no event device named \"Zandrel virtual input\"";
        ASSERT_NE(udevRecord(m_node).find("E:ID_INPUT_MOUSE=1"), std::string::npos)
            << "udevd did not describe " << m_node << " as a mouse:\n"
            << udevRecord(m_node);
        m_libinput = std::make_unique<LibinputDevice>(m_node);
        ASSERT_NE(m_libinput->device(), nullptr) << "libinput did not take " << m_node;
    }

    // Posts `ticks` moves of `step` one tick apart, as the stick controller does, and returns what
    // libinput reported for them.
    std::vector<Motion> moveFor(int ticks, int stepX, int stepY) {
        m_libinput->drain();
        auto deadline = std::chrono::steady_clock::now();
        for (int tick = 0; tick < ticks; ++tick) {
            EXPECT_TRUE(m_output->movePointerBy(stepX, stepY));
            deadline += kTick;
            while (std::chrono::steady_clock::now() < deadline) {
                m_libinput->dispatch(std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now()));
            }
        }
        m_libinput->dispatch(200ms);
        // A pause long enough for libinput's velocity tracker to start afresh for the next series.
        std::this_thread::sleep_for(300ms);
        return m_libinput->motions;
    }

    std::unique_ptr<InputOutput> m_output = createUinputOutput(QStringLiteral("/dev/uinput"));
    std::string m_node;
    std::unique_ptr<LibinputDevice> m_libinput;
};

// The stick's steps: full tilt at the mouse slider's default, top and bottom, and slow ones.
struct StepCase {
    const char* name;
    int x;
    int y;
};
const StepCase kSteps[] = {
    {"15 px, full tilt at the default", 15, 0}, {"30 px, full tilt at the top of the slider", 0, -30},
    {"5 px, full tilt at the bottom", -5, 0},   {"3 px, a light push", 0, 3},
    {"1 px, the slowest step", 1, 0},
};
constexpr int kTicks = 25;

}  // namespace

TEST_F(LibinputPointerTest, TheFlatProfilePassesEveryStepThroughExactly) {
    libinput_device* device = m_libinput->device();
    ASSERT_TRUE(libinput_device_config_accel_is_available(device));
    // What a desktop sets when the user chooses flat acceleration for this device, at speed 0.
    ASSERT_EQ(libinput_device_config_accel_set_profile(device, LIBINPUT_CONFIG_ACCEL_PROFILE_FLAT),
              LIBINPUT_CONFIG_STATUS_SUCCESS);
    ASSERT_EQ(libinput_device_config_accel_set_speed(device, 0.0), LIBINPUT_CONFIG_STATUS_SUCCESS);
    for (const StepCase& step : kSteps) {
        SCOPED_TRACE(step.name);
        const std::vector<Motion> motions = moveFor(kTicks, step.x, step.y);
        ASSERT_EQ(motions.size(), static_cast<std::size_t>(kTicks));
        for (const Motion& motion : motions) {
            // Our device declares no resolution, so libinput takes its counts as 1000 dpi: one count is
            // one pixel.
            EXPECT_DOUBLE_EQ(motion.dxRaw, step.x);
            EXPECT_DOUBLE_EQ(motion.dyRaw, step.y);
            EXPECT_DOUBLE_EQ(motion.dx, step.x);
            EXPECT_DOUBLE_EQ(motion.dy, step.y);
        }
    }
}

TEST_F(LibinputPointerTest, TheDefaultAdaptiveProfileBendsTheSteps) {
    libinput_device* device = m_libinput->device();
    // libinput's default for a mouse, which the desktops keep unless the user changes it.
    ASSERT_EQ(libinput_device_config_accel_get_default_profile(device),
              LIBINPUT_CONFIG_ACCEL_PROFILE_ADAPTIVE);
    ASSERT_EQ(libinput_device_config_accel_get_profile(device), LIBINPUT_CONFIG_ACCEL_PROFILE_ADAPTIVE);
    std::printf("📏 libinput 自适应加速 (默认), 每 16 ms 一步, %d 步:\n", kTicks);
    for (const StepCase& step : kSteps) {
        SCOPED_TRACE(step.name);
        const std::vector<Motion> motions = moveFor(kTicks, step.x, step.y);
        ASSERT_EQ(motions.size(), static_cast<std::size_t>(kTicks));
        double sent = 0.0;
        double raw = 0.0;
        double accelerated = 0.0;
        double steady = 0.0;  // the last step, once libinput's speed estimate has settled
        for (const Motion& motion : motions) {
            sent += std::hypot(step.x, step.y);
            raw += std::hypot(motion.dxRaw, motion.dyRaw);
            accelerated += std::hypot(motion.dx, motion.dy);
            steady = std::hypot(motion.dx, motion.dy);
        }
        // Nothing is lost before acceleration; acceleration alone changes the distance.
        EXPECT_DOUBLE_EQ(raw, sent);
        std::printf("   %-40s 发送 %5.0f px, 得到 %7.1f px (× %.2f), 稳定后每步 %.2f px\n", step.name, sent,
                    accelerated, accelerated / sent, steady);
    }
    std::fflush(stdout);
}

TEST_F(LibinputPointerTest, TheHighResolutionWheelArrivesWhole) {
    // 40 ticks of 3 px: 240 hi-res units, two notches up. libinput counts downwards as positive.
    constexpr int kScrollTicks = 40;
    m_libinput->drain();
    for (int tick = 0; tick < kScrollTicks; ++tick) {
        m_output->scrollByPixels(3, 0);
        std::this_thread::sleep_for(kTick);
        m_libinput->dispatch(0ms);
    }
    m_output->endScroll();
    m_libinput->dispatch(200ms);
    double total = 0.0;
    for (double v120 : m_libinput->wheel) {
        EXPECT_LT(v120, 0.0);
        total += v120;
    }
    const double sent = kScrollTicks * 3 * kHiResUnitsPerPixel;
    // libinput holds back the start of a scroll until half a notch has come (60 units), then passes
    // everything on.
    std::printf("📏 libinput 高精度滚轮: 发送 %.0f 单位 (%d 次), 得到 %.0f 单位 (%zu 次, 首次 %.0f)\n", sent,
                kScrollTicks, -total, m_libinput->wheel.size(),
                m_libinput->wheel.empty() ? 0.0 : -m_libinput->wheel.front());
    std::fflush(stdout);
    EXPECT_DOUBLE_EQ(-total, sent);
}

// The child of the SIGKILL test, run as `kernel_device_test --hold-space`: makes the uinput device, says
// so with a byte on standard output, presses space when a byte arrives on standard input, says so again,
// and waits to be killed.
int holdSpaceUntilKilled() {
    const std::unique_ptr<InputOutput> output = createUinputOutput(QStringLiteral("/dev/uinput"));
    if (!output) {
        return 1;
    }
    char byte = 'c';
    if (write(STDOUT_FILENO, &byte, 1) != 1 || read(STDIN_FILENO, &byte, 1) != 1 ||
        !output->post(KeyboardKey::space, Press::down)) {
        return 1;
    }
    byte = 'd';
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, &byte, 1);
    for (;;) {
        pause();
    }
}

namespace {

// Whether a byte arrives on `fd` within `timeout`.
bool readByte(int fd, std::chrono::milliseconds timeout) {
    pollfd readable{fd, POLLIN, 0};
    char byte = 0;
    return poll(&readable, 1, static_cast<int>(timeout.count())) == 1 && read(fd, &byte, 1) == 1;
}

}  // namespace

// SIGKILL cannot be caught, so the program cannot let go of its key then. The kernel can: destroying the
// device of the killed process releases every key the device held (the evdev node itself reports only
// that the device is gone), and libinput passes the key-up on, as it does for any device that goes.
TEST(UinputKill, AKeyHeldByAProgramKilledWithSigkillComesUp) {
    int toChild[2];
    int fromChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(fromChild), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        execl("/proc/self/exe", "kernel_device_test", "--hold-space", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    ASSERT_TRUE(readByte(fromChild[0], 10s)) << "the child made no device";
    std::string node;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while ((node.empty() || udevRecord(node).find("E:ID_INPUT_KEY=1") == std::string::npos) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
        node = eventNodeNamed("Zandrel virtual input");
    }
    LibinputDevice libinput(node);
    ASSERT_NE(libinput.device(), nullptr) << "libinput did not take " << node;

    const char go = 'p';
    ASSERT_EQ(write(toChild[1], &go, 1), 1);
    ASSERT_TRUE(readByte(fromChild[0], 10s)) << "the child pressed no key";
    const LibinputDevice::Key spaceDown{KEY_SPACE, true};
    const LibinputDevice::Key spaceUp{KEY_SPACE, false};
    for (auto until = std::chrono::steady_clock::now() + 5s;
         libinput.keys.empty() && std::chrono::steady_clock::now() < until;) {
        libinput.dispatch(100ms);
    }
    ASSERT_EQ(libinput.keys, std::vector<LibinputDevice::Key>{spaceDown});

    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    for (auto until = std::chrono::steady_clock::now() + 5s;
         !libinput.removed && std::chrono::steady_clock::now() < until;) {
        libinput.dispatch(100ms);
    }
    EXPECT_TRUE(libinput.removed);
    EXPECT_EQ(libinput.keys, (std::vector<LibinputDevice::Key>{spaceDown, spaceUp}));
    close(toChild[1]);
    close(fromChild[0]);
}
