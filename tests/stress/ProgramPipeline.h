#pragma once

#include "model/LocalizationManager.h"
#include "platform/qt/QSettingsStore.h"

#include <QTemporaryDir>

#include <memory>

class ControllerServices;
class GameControllerManager;
class InputOutput;
class KeyboardSimulator;
class QtFileSystemProbe;

// The program's road from a controller press to a key in another X client, without the window: SDL's
// controller services, the XTest output backend, the keyboard simulator, the file probe and the
// controller manager, composed as the application composes them, with mapping on (the default list).
// Used by the stress tests and the latency benchmark. Main thread (a Qt application must exist).
class ProgramPipeline {
public:
    ProgramPipeline();
    // The manager first, then the simulator (which completes a tap in progress), then the backends.
    ~ProgramPipeline();
    ProgramPipeline(const ProgramPipeline&) = delete;
    ProgramPipeline& operator=(const ProgramPipeline&) = delete;

    // False when XTest could not be opened ($DISPLAY): nothing would reach the X server.
    bool hasXTest() const { return m_hasXTest; }

    ControllerServices& controllers() const { return *m_controllers; }
    GameControllerManager& manager() const { return *m_manager; }
    KeyboardSimulator& keyboard() const { return *m_keyboard; }

private:
    // Settings of the pipeline's own, for the interface language.
    QTemporaryDir m_settingsDirectory;
    QSettingsStore m_settings{m_settingsDirectory.filePath(QStringLiteral("Zandrel.conf"))};
    LocalizationManager m_localization{m_settings};
    std::unique_ptr<ControllerServices> m_controllers;
    std::unique_ptr<InputOutput> m_output;
    bool m_hasXTest = false;
    std::unique_ptr<KeyboardSimulator> m_keyboard;
    std::unique_ptr<QtFileSystemProbe> m_files;
    std::unique_ptr<GameControllerManager> m_manager;
};
