#pragma once

#include "platform/HotkeyService.h"
#include "platform/StatusItemService.h"

#include <QWidget>

#include <memory>
#include <vector>

// A hot-key service that records what it is asked and lets the test press the combination.
class FakeHotkeyService final : public HotkeyService {
public:
    struct Registration {
        KeyboardKey key;
        std::uint32_t modifiers;
        HotkeyIdentity identity;
    };

    int registerHotkey(KeyboardKey key, std::uint32_t modifiers, HotkeyIdentity identity,
                       std::function<void()> onPress) override;
    void unregisterHotkey() override;
    void setOutcomeHandler(OutcomeHandler handler) override { outcomeHandler = std::move(handler); }

    // Runs the held callback, as a press of the combination would.
    void press();

    int nextStatus = 0;
    std::vector<Registration> registrations;
    int unregisterCount = 0;
    std::function<void()> onPress;
    OutcomeHandler outcomeHandler;  // what a backend that answers later calls
};

// What a fake status item was given; kept by the test after the item is gone.
struct FakeStatusItemRecord {
    QString iconName;
    QString iconPath;
    QString toolTip;
    std::vector<StatusMenuEntry> menu;
    int menuCount = 0;
    bool isRemoved = false;
};

class FakeStatusItemService final : public StatusItemService {
public:
    bool isAvailable() const override { return available; }
    std::unique_ptr<StatusItem> createStatusItem(const QString& iconName, const QString& iconPath,
                                                 const QString& toolTip) override;
    void setShowsInTaskbar(QWidget& window, bool shows) override;
    bool canLeaveTaskbar() const override { return leavesTaskbar; }

    bool available = true;
    bool leavesTaskbar = true;
    std::vector<std::shared_ptr<FakeStatusItemRecord>> items;
    // (window, shows) per call.
    std::vector<std::pair<QWidget*, bool>> taskbarCalls;
};
