#include "system/MenuBarActionHandler.h"

#include <utility>

namespace {

// Runs a copy: the action may replace the stored one (the toggle rebuilds the menu and hands over new
// actions) while it runs.
void runCopy(const std::function<void()>& stored) {
    if (const std::function<void()> action = stored) {
        action();
    }
}

}  // namespace

void MenuBarActionHandler::setToggleAction(std::function<void()> action) {
    m_toggleAction = std::move(action);
}

void MenuBarActionHandler::setShowWindowAction(std::function<void()> action) {
    m_showWindowAction = std::move(action);
}

void MenuBarActionHandler::setQuitAction(std::function<void()> action) {
    m_quitAction = std::move(action);
}

void MenuBarActionHandler::toggleMapping() {
    runCopy(m_toggleAction);
}

void MenuBarActionHandler::showWindow() {
    runCopy(m_showWindowAction);
}

void MenuBarActionHandler::quit() {
    runCopy(m_quitAction);
}
