#include "platform/sdl/SdlMappingDatabase.h"

#include <SDL2/SDL_gamecontroller.h>

#include <QFileInfo>

#include <algorithm>
#include <cstdio>

int addMappingDatabase(const QString& path) {
    if (path.isEmpty()) {
        return 0;  // no settings directory to look in
    }
    const QByteArray shownPath = path.toUtf8();
    if (!QFileInfo(path).isFile()) {
        std::printf("💡 未找到手柄映射文件 %s（可选）\n", shownPath.constData());
        std::fflush(stdout);
        return 0;
    }
    const int added = SDL_GameControllerAddMappingsFromFile(shownPath.constData());
    if (added < 0) {
        std::printf("⚠️  无法读取手柄映射文件 %s: %s\n", shownPath.constData(), SDL_GetError());
    } else {
        std::printf("🎮 已从 %s 添加 %d 个手柄映射\n", shownPath.constData(), added);
    }
    std::fflush(stdout);
    return std::max(added, 0);
}
