#include "support/ManagerParts.h"

#include "controller/GameControllerManager.h"
#include "output/KeyboardSimulator.h"

namespace testing_support {

std::unique_ptr<KeyboardSimulator> ManagerParts::makeKeyboard(InputOutput& output) const {
    return std::make_unique<KeyboardSimulator>(output, localization);
}

std::unique_ptr<GameControllerManager> ManagerParts::makeManager(KeyboardSimulator& keyboard) const {
    return std::make_unique<GameControllerManager>(
        ControllerManagerServices{controllers, keyboard, keyboard.held(), files, localization});
}

}  // namespace testing_support
