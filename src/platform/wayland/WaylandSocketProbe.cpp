#include "platform/wayland/WaylandSocketProbe.h"

#include <QDir>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstring>

bool canConnectToWaylandDisplay(const QString& waylandDisplay, const QString& runtimeDir) {
    if (waylandDisplay.isEmpty()) {
        return false;
    }
    const bool absolute = waylandDisplay.startsWith(QLatin1Char('/'));
    if (!absolute && runtimeDir.isEmpty()) {
        return false;
    }
    const QByteArray path =
        QFile::encodeName(absolute ? waylandDisplay : QDir(runtimeDir).filePath(waylandDisplay));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= static_cast<qsizetype>(sizeof(address.sun_path))) {
        return false;
    }
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketFd < 0) {
        return false;
    }
    const bool connected =
        ::connect(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(socketFd);
    return connected;
}
