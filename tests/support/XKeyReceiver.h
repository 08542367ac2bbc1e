#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A separate X client that stands in for "the application in front": its own connection to $DISPLAY,
// one override-redirect window covering the whole screen, mapped and given the input focus. It records
// the key, button and pointer-motion events it receives, each stamped on receipt. Events are read on a
// thread of the receiver's own, woken by the connection's socket, so timestamps are not delayed by the
// test's main thread.
//
// Threads: construct, use and destroy on one (test) thread; the reader thread is private. events(),
// waitForEvents() and clear() may be called from any thread (m_mutex guards the record). Every wait
// called on the thread of the Qt application keeps its event loop running.
class XKeyReceiver {
public:
    enum class Type { keyPress, keyRelease, buttonPress, buttonRelease, motion };
    struct Event {
        Type type = Type::motion;
        unsigned long keysym = 0;  // keys: the unshifted keysym (XLookupKeysym index 0), e.g. XK_a
        unsigned int keycode = 0;  // keys: the X keycode
        unsigned int button = 0;   // buttons: 1 left, 4/5 scroll up/down, 6/7 scroll left/right
        int x = 0;                 // pointer position on the root window at the event
        int y = 0;
        unsigned long serverTime = 0;              // the X server's timestamp of the event, in milliseconds
        std::chrono::steady_clock::time_point at;  // when the reader thread took it off the connection
    };

    // Opens $DISPLAY (or `displayName` when given). isOpen() says whether the window holds the focus.
    explicit XKeyReceiver(const char* displayName = nullptr);
    ~XKeyReceiver();
    XKeyReceiver(const XKeyReceiver&) = delete;
    XKeyReceiver& operator=(const XKeyReceiver&) = delete;

    bool isOpen() const { return m_open; }
    // Why the receiver could not open, empty when it did.
    std::string error() const { return m_error; }

    struct Point {
        int x = 0;
        int y = 0;
        bool operator==(const Point&) const = default;
    };
    // The pointer on the default screen's root window, read with XQueryPointer; moved with XWarpPointer.
    Point pointer();
    void warpPointer(Point to);
    // What the server has down now: the pointer buttons (bit 0 the left button, 1 the middle, 2 the
    // right: XQueryPointer's mask) and whether an X keycode is down (XQueryKeymap).
    unsigned int pointerButtonsDown();
    bool isKeyDown(unsigned int keycode);
    Point screenSize();

    // Gives the input focus back to the receiver's window (after another window took it).
    void focus();

    // Blocks until at least `count` events are recorded (counting all types, or only `type` when given)
    // or `timeout` passes; returns whether the count was reached.
    bool waitForEvents(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    bool waitForEvents(Type type, std::size_t count,
                       std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Blocks until `condition` holds for the events recorded so far or `timeout` passes.
    bool waitUntil(const std::function<bool(const std::vector<Event>&)>& condition,
                   std::chrono::milliseconds timeout = std::chrono::seconds(5));
    std::vector<Event> events() const;
    // Only the events of one type.
    std::vector<Event> events(Type type) const;
    void clear();

    // Waits until no event has arrived for `quiet` (at most `timeout`): lets stray events settle.
    void settle(std::chrono::milliseconds quiet = std::chrono::milliseconds(100),
                std::chrono::milliseconds timeout = std::chrono::seconds(2));

private:
    struct Connection;  // the Xlib state, kept out of this header

    void run();
    void wake();
    // Waits until `condition` (evaluated under m_mutex) holds or `timeout` passes.
    bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
    static constexpr std::chrono::milliseconds kWaitSlice{2};
    std::size_t countLocked(const Type* type) const;

    std::unique_ptr<Connection> m_x;  // the Display is used under m_xMutex only
    std::mutex m_xMutex;
    bool m_open = false;
    std::string m_error;
    int m_wakePipe[2] = {-1, -1};  // a byte wakes the reader: after focus() and to stop it
    std::atomic<bool> m_stopping{false};
    std::thread m_reader;

    mutable std::mutex m_mutex;  // guards m_events and m_lastAt
    std::condition_variable m_arrived;
    std::vector<Event> m_events;
    std::chrono::steady_clock::time_point m_lastAt;
};
