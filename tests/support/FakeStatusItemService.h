#pragma once

#include "interfaces/StatusItemService.h"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

// What a fake status item was given; kept by the test after the item is gone.
struct FakeStatusItemRecord {
    QString iconName;
    QString iconPath;
    QString toolTip;
    std::vector<StatusMenuEntry> menu;
    int menuCount = 0;
    bool isRemoved = false;
};

// A status area that records every item it made, their menus and the task-bar requests, and lets the test
// choose an entry of the live item's menu. Main thread.
class FakeStatusItemService final : public StatusItemService {
public:
    bool isAvailable() const override { return available; }
    std::unique_ptr<StatusItem> createStatusItem(const QString& iconName, const QString& iconPath,
                                                 const QString& toolTip) override;
    void setShowsInTaskbar(QWidget& window, bool shows) override;
    bool canLeaveTaskbar() const override { return leavesTaskbar; }

    // Items not yet removed.
    int liveItems() const;
    // Menus given to any item so far.
    int menusSet() const;
    // The last task-bar request, if any.
    std::optional<bool> showsInTaskbar() const;
    // The live item's menu, separators as "---"; empty when there is no live item.
    QStringList titles() const;
    // Runs the action of the live item's entry titled `title`; false when there is none.
    bool choose(const QString& title);

    bool available = true;
    bool leavesTaskbar = true;
    std::vector<std::shared_ptr<FakeStatusItemRecord>> items;
    // (window, shows) per call.
    std::vector<std::pair<QWidget*, bool>> taskbarCalls;

private:
    FakeStatusItemRecord* liveItem() const;
};
