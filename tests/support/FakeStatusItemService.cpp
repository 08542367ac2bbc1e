#include "support/FakeStatusItemService.h"

#include <algorithm>
#include <functional>

namespace {

class FakeStatusItem final : public StatusItem {
public:
    explicit FakeStatusItem(std::shared_ptr<FakeStatusItemRecord> record) : m_record(std::move(record)) {}
    ~FakeStatusItem() override { m_record->isRemoved = true; }
    void setMenu(std::vector<StatusMenuEntry> entries) override {
        m_record->menu = std::move(entries);
        ++m_record->menuCount;
    }

private:
    std::shared_ptr<FakeStatusItemRecord> m_record;
};

}  // namespace

std::unique_ptr<StatusItem> FakeStatusItemService::createStatusItem(const QString& iconName,
                                                                    const QString& iconPath,
                                                                    const QString& toolTip) {
    auto record = std::make_shared<FakeStatusItemRecord>();
    record->iconName = iconName;
    record->iconPath = iconPath;
    record->toolTip = toolTip;
    items.push_back(record);
    return std::make_unique<FakeStatusItem>(record);
}

void FakeStatusItemService::setShowsInTaskbar(QWidget& window, bool shows) {
    taskbarCalls.emplace_back(&window, shows);
}

int FakeStatusItemService::liveItems() const {
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [](const auto& item) { return !item->isRemoved; }));
}

int FakeStatusItemService::menusSet() const {
    int count = 0;
    for (const auto& item : items) {
        count += item->menuCount;
    }
    return count;
}

std::optional<bool> FakeStatusItemService::showsInTaskbar() const {
    if (taskbarCalls.empty()) {
        return std::nullopt;
    }
    return taskbarCalls.back().second;
}

FakeStatusItemRecord* FakeStatusItemService::liveItem() const {
    const auto live =
        std::find_if(items.rbegin(), items.rend(), [](const auto& item) { return !item->isRemoved; });
    return live == items.rend() ? nullptr : live->get();
}

QStringList FakeStatusItemService::titles() const {
    QStringList result;
    if (const FakeStatusItemRecord* item = liveItem()) {
        for (const StatusMenuEntry& entry : item->menu) {
            result << (entry.isSeparator ? QStringLiteral("---") : entry.title);
        }
    }
    return result;
}

bool FakeStatusItemService::choose(const QString& title) {
    const FakeStatusItemRecord* item = liveItem();
    if (!item) {
        return false;
    }
    for (const StatusMenuEntry& entry : item->menu) {
        if (!entry.isSeparator && entry.title == title && entry.action) {
            // A copy: the action may rebuild the menu while it runs.
            const std::function<void()> action = entry.action;
            action();
            return true;
        }
    }
    return false;
}
