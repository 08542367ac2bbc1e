#include "SystemFakes.h"

#include <utility>

int FakeHotkeyService::registerHotkey(KeyboardKey key, std::uint32_t modifiers, HotkeyIdentity identity,
                                      std::function<void()> callback) {
    registrations.push_back({key, modifiers, identity});
    // A backend that answers later holds the callback until it knows.
    onPress = nextStatus == 0 || nextStatus == hotkeyPendingStatus ? std::move(callback) : nullptr;
    return nextStatus;
}

void FakeHotkeyService::unregisterHotkey() {
    ++unregisterCount;
    onPress = nullptr;
}

void FakeHotkeyService::press() {
    // A copy: the callback may register again and replace the held one while it runs.
    if (const std::function<void()> callback = onPress) {
        callback();
    }
}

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
