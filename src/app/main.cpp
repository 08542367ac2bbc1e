#include "model/LocalizationManager.h"
#include "platform/KeyValueStore.h"
#include "store/MappingStore.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    LocalizationManager& localization = LocalizationManager::shared();
    MappingStore store(defaultSettingsStore());
    QWidget window;
    window.setWindowTitle(localized(localization.currentLanguage(), QStringLiteral("ORVANDEL_GAMEPAD.EXE"),
                                    QStringLiteral("ORVANDEL手柄.EXE")));
    window.resize(1100, 800);
    window.show();
    return application.exec();
}
