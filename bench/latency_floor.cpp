// The latency floor: the least a controller-to-key program can do on this machine. One thread owns SDL
// and a virtual game controller; each button change it pumps becomes an XTest key event on its own X
// connection, received by another X client (XKeyReceiver). No manager, no dispatch, no output thread.
// A benchmark tool, not part of the program, so it talks to SDL and Xlib directly.
//
// --wait=wake  the program's SDL loop (SdlThread): pump, then sleep in poll() on an eventfd that a queued
//              command writes, up to 100 ms (SdlInputWatch's idle interval); presses are queued
//              commands, as SdlVirtualPad's are.
// --wait=poll  SDL_WaitEventTimeout, which without SDL video polls with 1 ms sleeps; presses are set
//              from the driver thread, as a real device's arrive, so the poll interval shows.
// --pump=ms    the wake loop's longest sleep (default 100 ms, as the program's).
// --idle=s     no presses: the loop only waits, with the pad attached, for s seconds (the idle CPU floor).
// --name=N     the figures' name (default "floor", or "floor_poll" with --wait=poll).
// --after-up=ms  after each key-up, wait ms more before the next press: a tap's rhythm (its key-up comes
//              50 ms after the press, so the machine idles that long between presses) for the floor.
#include "LatencySamples.h"
#include "PressDriver.h"
#include "support/XKeyReceiver.h"

#include <SDL2/SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Floor {
    bool pollWait = false;
    std::chrono::milliseconds pumpInterval{100};
    SDL_Joystick* pad = nullptr;  // SDL thread; in poll mode also set from the driver (SDL locks it)
    int wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    std::mutex mutex;
    std::vector<std::function<void()>> commands;  // guarded by mutex
    bool stopping = false;                        // guarded by mutex

    void post(std::function<void()> command) {
        {
            std::lock_guard lock(mutex);
            commands.push_back(std::move(command));
        }
        wake();
    }
    void wake() const {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write(wakeFd, &one, sizeof one);
    }
    void sleep() const {
        pollfd descriptor{wakeFd, POLLIN, 0};
        if (poll(&descriptor, 1, static_cast<int>(pumpInterval.count())) > 0) {
            std::uint64_t count;
            [[maybe_unused]] const auto drained = read(wakeFd, &count, sizeof count);
        }
    }
    void setButton(bool pressed) {
        const auto set = [this, pressed] {
            SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, pressed);
        };
        if (pollWait) {
            set();
        } else {
            post(set);
        }
    }
};

// The SDL thread: initialises SDL and the pad, then turns every button event into an XTest key event.
void runSdl(Floor& floor, std::promise<bool>& ready) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    Display* display = XOpenDisplay(nullptr);
    if (!display || SDL_Init(SDL_INIT_GAMECONTROLLER) != 0) {
        ready.set_value(false);
        return;
    }
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
    desc.name = "Latency floor pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    floor.pad = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    SDL_GameController* controller = index >= 0 ? SDL_GameControllerOpen(index) : nullptr;
    ready.set_value(floor.pad && controller);
    const KeyCode keycode = XKeysymToKeycode(display, XK_a);
    const auto handle = [&](const SDL_Event& event) {
        if (event.type == SDL_CONTROLLERBUTTONDOWN || event.type == SDL_CONTROLLERBUTTONUP) {
            XTestFakeKeyEvent(display, keycode, event.type == SDL_CONTROLLERBUTTONDOWN, CurrentTime);
            XFlush(display);
        }
    };
    for (;;) {
        SDL_Event event;
        if (floor.pollWait) {
            if (SDL_WaitEventTimeout(&event, 10)) {
                handle(event);
            }
        } else {
            std::vector<std::function<void()>> commands;
            {
                std::lock_guard lock(floor.mutex);
                commands.swap(floor.commands);
            }
            for (const auto& command : commands) {
                command();
            }
            while (SDL_PollEvent(&event)) {
                handle(event);
            }
        }
        {
            std::lock_guard lock(floor.mutex);
            if (floor.stopping) {
                break;
            }
            if (!floor.commands.empty()) {
                continue;
            }
        }
        if (!floor.pollWait) {
            floor.sleep();
        }
    }
    if (controller) {
        SDL_GameControllerClose(controller);
    }
    SDL_Quit();
    XCloseDisplay(display);
}

}  // namespace

int main(int argc, char** argv) {
    Floor floor;
    int presses = 2000;
    int idleSeconds = 0;
    std::chrono::milliseconds afterUp{0};
    std::string name;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--wait=poll") == 0) {
            floor.pollWait = true;
        } else if (std::strncmp(argv[i], "--presses=", 10) == 0) {
            presses = std::atoi(argv[i] + 10);
        } else if (std::strncmp(argv[i], "--pump=", 7) == 0) {
            floor.pumpInterval = std::chrono::milliseconds(std::atoi(argv[i] + 7));
        } else if (std::strncmp(argv[i], "--idle=", 7) == 0) {
            idleSeconds = std::atoi(argv[i] + 7);
        } else if (std::strncmp(argv[i], "--name=", 7) == 0) {
            name = argv[i] + 7;
        } else if (std::strncmp(argv[i], "--after-up=", 11) == 0) {
            afterUp = std::chrono::milliseconds(std::atoi(argv[i] + 11));
        }
    }
    if (idleSeconds > 0) {
        presses = 0;
    }
    XKeyReceiver receiver;
    if (!receiver.isOpen()) {
        std::fprintf(stderr, "latency_floor: %s\n", receiver.error().c_str());
        return 1;
    }
    std::promise<bool> ready;
    std::thread sdl([&] { runSdl(floor, ready); });
    bool ok = ready.get_future().get();

    std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
    LatencySamples samples;
    if (ok && presses > 0) {
        const PressDriver driver{.setButton = [&](bool pressed) { floor.setButton(pressed); },
                                 .afterUp = afterUp};
        ok = driver.run(receiver, presses, samples);
    }
    {
        std::lock_guard lock(floor.mutex);
        floor.stopping = true;
    }
    floor.wake();
    sdl.join();
    if (!ok) {
        std::fprintf(stderr, "latency_floor: a key event did not arrive\n");
        return 1;
    }
    if (presses > 0) {
        samples.printFigures(!name.empty() ? name : floor.pollWait ? "floor_poll" : "floor");
    }
    return 0;
}
