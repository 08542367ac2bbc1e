#pragma once

#include "platform/sdl/SdlInputWatch.h"
#include "platform/sdl/SdlMappingDatabase.h"

#include <SDL2/SDL_events.h>

#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The one thread that owns SDL. It sets the hints and initialises the game-controller subsystem; once
// start() has returned, it loops: run the commands other threads queued (pumping after each), pump and
// hand every event to the owner, add a slice of the user's mapping database while there is one
// (SdlMappingDatabase), and otherwise sleep until a controller has input, a command arrives or the watch's
// interval passes (SdlInputWatch). No other thread calls SDL.
class SdlThread {
public:
    using Command = std::function<void()>;
    // All run on the SDL thread.
    struct Hooks {
        std::function<void()> started;  // after SDL_Init, before the first pump and the mappings
        std::function<void(const SDL_Event&)> event;
        // After the user's mapping database has been added (or found unusable), when there was one: the
        // devices that only it maps can be opened as controllers now, and the open ones it maps anew follow
        // their new mapping.
        std::function<void()> mappingsAdded;
        std::function<void()> stopping;  // before SDL_Quit
    };

    SdlThread();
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

    // SDL thread: where the devices that are opened are watched for input.
    SdlInputWatch& inputWatch() { return m_inputWatch; }
    // SDL thread: the user's mapping database is still being added (mappingsAdded comes later).
    bool isAddingMappings() const { return m_mappings && m_mappings->isAdding(); }

private:
    void run(QString mappingDatabasePath, Hooks hooks);
    bool initialise(const QString& mappingDatabasePath);
    void loop(const Hooks& hooks);
    void runQueuedCommands(const Hooks& hooks);
    // Any thread.
    void wake();
    // Pumps SDL and hands every event to the owner.
    static void pump(const Hooks& hooks);

    // Wakes the SDL thread: written for each command and for the stop request (an eventfd).
    int m_wakeFd = -1;
    SdlInputWatch m_inputWatch;                      // SDL thread only
    std::unique_ptr<SdlMappingDatabase> m_mappings;  // SDL thread only, from SDL_Init on
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_startedSignal;
    // Guarded by m_mutex.
    std::vector<Command> m_commands;
    bool m_accepting = false;  // start() succeeded and stop() has not begun
    bool m_stopRequested = false;
    bool m_startFinished = false;
};
