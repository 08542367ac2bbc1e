#include "platform/sdl/SdlMappingDatabase.h"

#include "platform/PrintLine.h"
#include "platform/sdl/SdlMessages.h"

#include <SDL2/SDL_gamecontroller.h>

#include <QFileInfo>

#include <algorithm>

int addMappingDatabase(const QString& path) {
    if (path.isEmpty()) {
        return 0;  // no settings directory to look in
    }
    const QByteArray shownPath = path.toUtf8();
    if (!QFileInfo(path).isFile()) {
        printLine(sdl_messages::mappingDatabaseMissing(shownPath.toStdString()));
        return 0;
    }
    const int added = SDL_GameControllerAddMappingsFromFile(shownPath.constData());
    if (added < 0) {
        printLine(sdl_messages::mappingDatabaseUnreadable(shownPath.toStdString(), SDL_GetError()));
    } else {
        printLine(sdl_messages::mappingDatabaseAdded(shownPath.toStdString(), added));
    }
    return std::max(added, 0);
}
