#include "platform/qt/QtStatusItemTaskbar.h"

#include "common/XcbPointer.h"

#include <QGuiApplication>
#include <QList>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstring>

namespace {

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    XcbPointer<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t rootOf(xcb_connection_t* connection, xcb_window_t window) {
    XcbPointer<xcb_query_tree_reply_t> reply(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    return reply ? reply->root : xcb_window_t{XCB_WINDOW_NONE};
}

// A mapped window's state belongs to the window manager: it is asked by a message to the root window.
void requestState(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t wmState, xcb_atom_t state,
                  bool set) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = wmState;
    event.data.data32[0] = set ? 1 : 0;  // _NET_WM_STATE_ADD or _REMOVE
    event.data.data32[1] = state;
    event.data.data32[3] = 1;  // the request comes from an application
    xcb_send_event(connection, 0, rootOf(connection, window),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
}

// An unmapped window carries its initial state in the property, which Qt keeps when it maps the window.
void writeState(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t wmState, xcb_atom_t state,
                bool set) {
    XcbPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, wmState, XCB_ATOM_ATOM, 0, 1024), nullptr));
    QList<xcb_atom_t> atoms;
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        atoms = QList<xcb_atom_t>(values, values + reply->value_len);
    }
    atoms.removeAll(state);
    if (set) {
        atoms.append(state);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, wmState, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(atoms.size()), atoms.constData());
}

// The xcb connection of an X11 platform, none elsewhere. Qt's offscreen platform offers the X11 interface
// too when a display is set, without an xcb connection.
xcb_connection_t* xcbConnection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

}  // namespace

bool canSkipTaskbar() {
    return xcbConnection() != nullptr;
}

void setSkipsTaskbar(QWidget& window, bool skips) {
    xcb_connection_t* connection = xcbConnection();
    if (!connection) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t wmState = internAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (window.isVisible()) {
        requestState(connection, id, wmState, skipTaskbar, skips);
    } else {
        writeState(connection, id, wmState, skipTaskbar, skips);
    }
    xcb_flush(connection);
}
