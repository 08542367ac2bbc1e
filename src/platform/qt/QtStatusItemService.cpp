#include "platform/qt/QtStatusItemService.h"

#include "platform/qt/QtStatusItem.h"
#include "platform/qt/QtStatusItemTaskbar.h"

#include <QSystemTrayIcon>

namespace {

class QtStatusItemService final : public StatusItemService {
public:
    bool isAvailable() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }

    std::unique_ptr<StatusItem> createStatusItem(const QString& iconName, const QString& iconPath,
                                                 const QString& toolTip) override {
        return std::make_unique<QtStatusItem>(iconName, iconPath, toolTip);
    }

    void setShowsInTaskbar(QWidget& window, bool shows) override { setSkipsTaskbar(window, !shows); }
    bool canLeaveTaskbar() const override { return canSkipTaskbar(); }
};

}  // namespace

std::unique_ptr<StatusItemService> createQtStatusItemService() {
    return std::make_unique<QtStatusItemService>();
}
