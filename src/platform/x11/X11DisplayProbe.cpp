#include "platform/x11/X11DisplayProbe.h"

#include <X11/Xlib.h>

namespace {

class XlibConnection final : public X11DisplayConnection {
public:
    explicit XlibConnection(Display* display) : m_display(display) {}
    ~XlibConnection() override { XCloseDisplay(m_display); }
    XlibConnection(const XlibConnection&) = delete;
    XlibConnection& operator=(const XlibConnection&) = delete;

private:
    Display* m_display;
};

}  // namespace

std::unique_ptr<X11DisplayConnection> openX11Display(const QString& display) {
    if (display.isEmpty()) {
        return nullptr;
    }
    Display* connection = XOpenDisplay(display.toLocal8Bit().constData());
    if (!connection) {
        return nullptr;
    }
    return std::make_unique<XlibConnection>(connection);
}
