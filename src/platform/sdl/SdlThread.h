#pragma once

#include <SDL2/SDL_events.h>

#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The one thread that owns SDL. It sets the hints, initialises the game-controller subsystem, adds the
// user's mapping database, then loops: run the commands other threads queued (pumping after each), pump
// and hand every event to the owner, sleep until the next pump or the next command. No other thread
// calls SDL.
class SdlThread {
public:
    using Command = std::function<void()>;
    // All three run on the SDL thread.
    struct Hooks {
        std::function<void()> started;  // after SDL_Init and the mappings, before the first pump
        std::function<void(const SDL_Event&)> event;
        std::function<void()> stopping;  // before SDL_Quit
    };

    // How often the thread pumps SDL when nothing else wakes it. Without SDL video, SDL_WaitEventTimeout
    // itself polls with 1 ms sleeps; sleeping here instead lets a queued command wake the thread at once.
    static constexpr std::chrono::milliseconds kPumpInterval{1};

    SdlThread() = default;
    ~SdlThread();
    SdlThread(const SdlThread&) = delete;
    SdlThread& operator=(const SdlThread&) = delete;

    // Starts the thread and returns once it has initialised SDL and run `hooks.started`. False when SDL
    // could not be initialised (the thread has then ended and said why on standard output).
    bool start(const QString& mappingDatabasePath, Hooks hooks);
    // Any thread: queues `command` for the SDL thread. Every queued command runs, in order, before SDL is
    // shut down; false (and `command` dropped) once the thread is stopping or not running.
    bool post(Command command);
    // Any thread but the SDL thread: runs `command` there and waits for it. False when not running.
    bool call(const Command& command);
    // Ends the loop, runs the queued commands and `hooks.stopping`, shuts SDL down and joins the thread.
    void stop();

private:
    void run(QString mappingDatabasePath, Hooks hooks);
    bool initialise(const QString& mappingDatabasePath);
    void loop(const Hooks& hooks);
    void runQueuedCommands(const Hooks& hooks);
    // Pumps SDL and hands every event to the owner.
    static void pump(const Hooks& hooks);

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;  // a command or the stop request, for the SDL thread
    std::condition_variable m_startedSignal;
    // Guarded by m_mutex.
    std::vector<Command> m_commands;
    bool m_accepting = false;  // start() succeeded and stop() has not begun
    bool m_stopRequested = false;
    bool m_startFinished = false;
};
