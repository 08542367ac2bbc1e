// Starts a program and measures it from outside, as a user's desktop would see it:
//   start-up  process start (just before fork) -> its first drawing into a window of its own, seen
//             through the X DAMAGE extension;
//   CPU       user + system time from /proc/<pid>/stat over a quiet window after start-up, as a share of
//             one core (and the same from the threads' schedstat, to the nanosecond);
//   memory    peak resident set (VmHWM in /proc/<pid>/status) at the end.
// Usage: bench_launch --name=N [--no-window] [--starts=n] [--settle=s] [--cpu=s] -- program [arguments]
// Prints figure lines N.startup (the median of n starts, ms), N.cpu and N.cpu_exact (% of one core) and
// N.rss_peak (MB) of the last start (none of these three with --cpu=0), then ends the program with
// SIGTERM. A benchmark tool, not part of the program, so it
// talks to Xlib directly.
#include "LatencySamples.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    std::string name = "program";
    bool window = true;
    int settleSeconds = 5;
    int cpuSeconds = 60;
    int starts = 1;
    char** command = nullptr;
};

// user + system clock ticks of the whole process (all threads).
long long cpuTicks(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The command name may hold spaces: the fields after it start past the last ')'.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) {
            utime = std::stoll(field);
        } else if (index == 15) {
            stime = std::stoll(field);
            break;
        }
    }
    return utime + stime;
}

// Time on a CPU of every live thread, in nanoseconds, from /proc/<pid>/task/*/schedstat: exact where the
// tick-sampled user + system time is coarse (one 10 ms tick is 0.017 % of a minute).
long long cpuNanoseconds(pid_t pid) {
    long long total = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
        std::ifstream file(task.path() / "schedstat");
        long long onCpu = 0;
        if (file >> onCpu) {
            total += onCpu;
        }
    }
    return total;
}

double peakRssMb(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0.0;
}

// Waits for the child to draw into a top-level window of its own; the time then, or none after `timeout`.
// Every window created on the root is watched for damage from its creation on (before a window manager
// can reparent it); a drawing counts when the window carries the child's _NET_WM_PID.
std::optional<Clock::time_point> firstFrame(Display* display, int damageEvent, pid_t child,
                                            std::chrono::seconds timeout) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    const auto isChilds = [&](Window window) {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        const bool match = XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type,
                                              &format, &count, &after, &data) == Success &&
                           data && count == 1 &&
                           static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == child;
        XFree(data);
        return match;
    };
    const auto deadline = Clock::now() + timeout;
    pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
    while (Clock::now() < deadline) {
        if (!XPending(display)) {
            poll(&descriptor, 1, 50);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify) {
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
        } else if (event.type == damageEvent + XDamageNotify) {
            const auto* damage = reinterpret_cast<const XDamageNotifyEvent*>(&event);
            if (isChilds(damage->drawable)) {
                return Clock::now();
            }
        }
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            options.command = argv + i + 1;
            break;
        }
        if (std::strncmp(argv[i], "--name=", 7) == 0) {
            options.name = argv[i] + 7;
        } else if (std::strcmp(argv[i], "--no-window") == 0) {
            options.window = false;
        } else if (std::strncmp(argv[i], "--settle=", 9) == 0) {
            options.settleSeconds = std::atoi(argv[i] + 9);
        } else if (std::strncmp(argv[i], "--starts=", 9) == 0) {
            options.starts = std::max(1, std::atoi(argv[i] + 9));
        } else if (std::strncmp(argv[i], "--cpu=", 6) == 0) {
            options.cpuSeconds = std::atoi(argv[i] + 6);
        }
    }
    if (!options.command || !options.command[0]) {
        std::fprintf(
            stderr,
            "usage: bench_launch --name=N [--no-window] [--starts=n] [--settle=s] [--cpu=s] -- program\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    int damageEvent = 0, damageError = 0;
    if (!display || !XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "bench_launch: needs an X display with DAMAGE\n");
        return 1;
    }
    // Windows come and go while they are watched (a start's helper windows, an ended start's window):
    // requests about one that is already gone fail, harmlessly.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    // Every start but the last is ended as soon as it has drawn.
    pid_t child = -1;
    bool ok = true;
    LatencySamples startups;
    for (int start = 0; ok && start < options.starts; ++start) {
        if (child > 0) {
            kill(child, SIGTERM);
            waitpid(child, nullptr, 0);
        }
        const Clock::time_point started = Clock::now();
        child = fork();
        if (child == 0) {
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            execvp(options.command[0], options.command);
            _exit(127);
        }
        if (options.window) {
            const auto frame = firstFrame(display, damageEvent, child, std::chrono::seconds(30));
            ok = frame.has_value();
            if (ok) {
                startups.add(*frame - started);
            } else {
                std::fprintf(stderr, "bench_launch: %s drew no window\n", options.command[0]);
            }
        }
    }
    if (ok && options.window) {
        printFigure(options.name + ".startup", startups.quantileMs(0.5), "ms");
    }
    if (ok && options.cpuSeconds > 0) {
        std::this_thread::sleep_for(std::chrono::seconds(options.settleSeconds));
        const long long before = cpuTicks(child);
        const long long nanosecondsBefore = cpuNanoseconds(child);
        const Clock::time_point from = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(options.cpuSeconds));
        const double seconds = std::chrono::duration<double>(Clock::now() - from).count();
        const double ticks = static_cast<double>(cpuTicks(child) - before);
        printFigure(options.name + ".cpu",
                    100.0 * ticks / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds, "%");
        printFigure(options.name + ".cpu_exact",
                    100.0 * static_cast<double>(cpuNanoseconds(child) - nanosecondsBefore) / 1e9 / seconds,
                    "%");
        printFigure(options.name + ".rss_peak", peakRssMb(child), "MB");
    }
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    XCloseDisplay(display);
    return ok ? 0 : 1;
}
