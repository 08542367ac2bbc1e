#include "system/MenuBarManager.h"

#include "common/ApplicationId.h"
#include "common/PrintLine.h"
#include "system/MenuBarActionHandler.h"
#include "system/SystemMessages.h"

#include <utility>
#include <vector>

namespace {

// The symbolic icon installed with the program, which the desktop recolours to suit its panel; the
// compiled-in one where the icon theme does not have it (the build tree, an unusual prefix).
const QString iconName = QStringLiteral(ZANDREL_APP_ID "-symbolic");
const QString iconPath = QStringLiteral(":/icons/gamecontroller.fill.svg");

StatusMenuEntry separator() {
    StatusMenuEntry entry;
    entry.isSeparator = true;
    return entry;
}

StatusMenuEntry statusLine(QString title) {
    StatusMenuEntry entry;
    entry.title = std::move(title);
    entry.isEnabled = false;
    return entry;
}

StatusMenuEntry item(QString title, QString keyEquivalent, std::function<void()> action) {
    StatusMenuEntry entry;
    entry.title = std::move(title);
    entry.keyEquivalent = std::move(keyEquivalent);
    entry.action = std::move(action);
    return entry;
}

// The status menu, top to bottom; English only, whatever the interface language.
std::vector<StatusMenuEntry> statusMenu(bool isEnabled, MenuBarActionHandler& handler) {
    const QPointer<MenuBarActionHandler> target(&handler);
    auto send = [target](void (MenuBarActionHandler::*selector)()) {
        return [target, selector] {
            if (target) {
                (target->*selector)();
            }
        };
    };
    return {
        statusLine(isEnabled ? QStringLiteral("✓ Mapping Active") : QStringLiteral("✗ Mapping Inactive")),
        separator(),
        item(isEnabled ? QStringLiteral("Disable Mapping") : QStringLiteral("Enable Mapping"),
             QStringLiteral("t"), send(&MenuBarActionHandler::toggleMapping)),
        separator(),
        item(QStringLiteral("Show Window"), QStringLiteral("s"), send(&MenuBarActionHandler::showWindow)),
        separator(),
        item(QStringLiteral("Quit"), QStringLiteral("q"), send(&MenuBarActionHandler::quit)),
    };
}

}  // namespace

MenuBarManager::MenuBarManager(StatusItemService& service, MenuBarActionHandler& handler, QObject* parent)
    : QObject(parent), m_service(service), m_handler(handler) {}

MenuBarManager::~MenuBarManager() = default;

void MenuBarManager::setupMenuBar(bool isEnabled, std::function<void()> toggleAction,
                                  std::function<void()> showWindowAction, std::function<void()> quitAction) {
    if (!m_statusItem && m_service.isAvailable()) {
        m_statusItem = m_service.createStatusItem(iconName, iconPath, QStringLiteral("Zandrel"));
    }
    std::vector<StatusMenuEntry> menu = statusMenu(isEnabled, m_handler);
    m_handler.setToggleAction(std::move(toggleAction));
    m_handler.setShowWindowAction(std::move(showWindowAction));
    m_handler.setQuitAction(std::move(quitAction));
    if (m_statusItem) {
        m_statusItem->setMenu(std::move(menu));
    }
}

void MenuBarManager::hideFromDock() {
    if (!m_service.isAvailable()) {
        // Out of the task bar and with no status item, the window could not be reached again.
        printLine(system_messages::noSystemTray());
        // Observers that already show the mode as on read it again.
        emit isMenuBarModeChanged(m_isMenuBarMode);
        return;
    }
    setShowsInTaskbar(false);
    if (!m_service.canLeaveTaskbar()) {
        // The tray icon is there and the window stays, as in the mode elsewhere; only its entry remains.
        printLine(system_messages::taskbarEntryStays());
    }
    setMenuBarMode(true);
}

void MenuBarManager::showInDock() {
    setShowsInTaskbar(true);
    setMenuBarMode(false);
}

void MenuBarManager::removeMenuBar() {
    m_statusItem.reset();
}

bool MenuBarManager::isMenuBarMode() const {
    return m_isMenuBarMode;
}

bool MenuBarManager::hasStatusItem() const {
    return m_statusItem != nullptr;
}

bool MenuBarManager::canHideToStatusArea() const {
    return m_isMenuBarMode && m_statusItem && m_service.isAvailable();
}

void MenuBarManager::setWindow(QWidget* window) {
    m_window = window;
}

void MenuBarManager::setMenuBarMode(bool on) {
    if (m_isMenuBarMode == on) {
        return;
    }
    m_isMenuBarMode = on;
    emit isMenuBarModeChanged(on);
}

void MenuBarManager::setShowsInTaskbar(bool shows) {
    if (m_window) {
        m_service.setShowsInTaskbar(*m_window, shows);
    }
}
