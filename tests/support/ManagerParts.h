#pragma once

#include <memory>

class ControllerServices;
class FileSystemProbe;
class GameControllerManager;
class InputOutput;
class KeyboardSimulator;
class LocalizationManager;

namespace testing_support {

// What a test's controller manager stands on, and the one place the tests make the manager and the
// keyboard simulator it taps through, wired as ZandrelApp wires them. Main thread only.
struct ManagerParts {
    ControllerServices& controllers;
    FileSystemProbe& files;             // the Xbox driver check
    LocalizationManager& localization;  // the language of the log's names

    // A keyboard simulator posting to `output` through a ledger of its own.
    std::unique_ptr<KeyboardSimulator> makeKeyboard(InputOutput& output) const;
    // The manager, tapping through `keyboard`, which must outlive it. It attaches a controller that is
    // connected already.
    std::unique_ptr<GameControllerManager> makeManager(KeyboardSimulator& keyboard) const;
};

}  // namespace testing_support
