#include "platform/sdl/SdlThread.h"

#include "common/PrintLine.h"
#include "platform/sdl/SdlMessages.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <future>

#include <sys/eventfd.h>
#include <unistd.h>

SdlThread::SdlThread() : m_wakeFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

SdlThread::~SdlThread() {
    stop();
    close(m_wakeFd);
}

void SdlThread::wake() {
    const std::uint64_t one = 1;
    // A full counter already means "wake up": nothing to do when the write fails.
    [[maybe_unused]] const ssize_t written = write(m_wakeFd, &one, sizeof one);
}

bool SdlThread::start(const QString& mappingDatabasePath, Hooks hooks) {
    m_thread = std::thread(
        [this, mappingDatabasePath, hooks = std::move(hooks)] { run(mappingDatabasePath, hooks); });
    std::unique_lock lock(m_mutex);
    m_startedSignal.wait(lock, [this] { return m_startFinished; });
    if (!m_accepting) {
        lock.unlock();
        m_thread.join();
        return false;
    }
    return true;
}

bool SdlThread::post(Command command) {
    {
        std::lock_guard lock(m_mutex);
        if (!m_accepting) {
            return false;
        }
        m_commands.push_back(std::move(command));
    }
    wake();
    return true;
}

bool SdlThread::call(const Command& command) {
    std::promise<void> done;
    if (!post([&] {
            command();
            done.set_value();
        })) {
        return false;
    }
    done.get_future().wait();
    return true;
}

void SdlThread::stop() {
    {
        std::lock_guard lock(m_mutex);
        m_accepting = false;
        m_stopRequested = true;
    }
    wake();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void SdlThread::run(QString mappingDatabasePath, Hooks hooks) {
    const bool initialised = initialise(mappingDatabasePath);
    if (initialised) {
        hooks.started();
    }
    {
        std::lock_guard lock(m_mutex);
        m_accepting = initialised && !m_stopRequested;
        m_startFinished = true;
    }
    m_startedSignal.notify_all();
    if (!initialised) {
        return;
    }
    loop(hooks);
    runQueuedCommands(hooks);
    hooks.stopping();
    m_mappings.reset();
    SDL_Quit();
}

bool SdlThread::initialise(const QString& mappingDatabasePath) {
    // The program handles SIGINT and SIGTERM itself: SDL's handlers would only post a quit event that
    // nobody reads, and the program would no longer end on SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0) {
        printLine(sdl_messages::initFailed(SDL_GetError()));
        return false;
    }
    m_mappings = std::make_unique<SdlMappingDatabase>(mappingDatabasePath);
    return true;
}

void SdlThread::loop(const Hooks& hooks) {
    for (;;) {
        runQueuedCommands(hooks);
        pump(hooks);
        {
            std::lock_guard lock(m_mutex);
            if (m_stopRequested) {
                return;
            }
            if (!m_commands.empty()) {
                continue;
            }
        }
        if (m_mappings->isAdding()) {
            m_mappings->addSlice();
            if (!m_mappings->isAdding()) {
                hooks.mappingsAdded();
            }
            continue;
        }
        m_inputWatch.wait(m_wakeFd);
    }
}

void SdlThread::runQueuedCommands(const Hooks& hooks) {
    std::vector<Command> commands;
    {
        std::lock_guard lock(m_mutex);
        commands.swap(m_commands);
    }
    // A pump after each command: a virtual pad's press and release queued back to back reach SDL as two
    // updates, not as one that shows neither.
    for (const Command& command : commands) {
        command();
        pump(hooks);
    }
}

void SdlThread::pump(const Hooks& hooks) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        hooks.event(event);
    }
}
