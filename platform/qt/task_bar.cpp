#include "task_bar.h"

#include <QGuiApplication>
#include <QImage>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tarnwick {

namespace {

xcb_intern_atom_cookie_t AskAtom(xcb_connection_t* connection, const char* name) {
    return xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
}

xcb_atom_t AtomOf(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    return AtomOf(connection, AskAtom(connection, name));
}

}  // namespace

void KeepOffTaskBar(QWidget* window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    xcb_connection_t* connection = x11->connection();
    // Both asked before either answer is awaited: one round trip to the server, not two.
    const xcb_intern_atom_cookie_t askedState = AskAtom(connection, "_NET_WM_STATE");
    const xcb_intern_atom_cookie_t askedSkip = AskAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_atom_t state = AtomOf(connection, askedState);
    const xcb_atom_t skipTaskBar = AtomOf(connection, askedSkip);
    if (state == XCB_ATOM_NONE || skipTaskBar == XCB_ATOM_NONE) return;
    // A window manager reads the state of a window once, when it is mapped; Qt keeps what
    // is set here when it adds its own states at that moment.
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, 1,
                        &skipTaskBar);
    xcb_flush(connection);
}

void ShowPictureWhenMapped(QWidget* window, const QImage& picture) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection() || picture.isNull()) return;
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
    const std::uint8_t depth = geometry ? geometry->depth : 0;
    std::free(geometry);
    // The windows Qt makes have 24 bits of colour, 32 with an alpha channel, in 32-bit pixels
    // laid out as Qt's own.
    if (depth != 24 && depth != 32) return;
    const QImage image = picture.convertToFormat(depth == 32 ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
    const auto width = static_cast<std::uint16_t>(image.width());
    const auto height = static_cast<std::uint16_t>(image.height());
    const xcb_pixmap_t pixmap = xcb_generate_id(connection);
    xcb_create_pixmap(connection, depth, pixmap, id, width, height);
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    xcb_create_gc(connection, gc, pixmap, 0, nullptr);
    // A request has a size limit: the picture goes over in bands of rows.
    const auto stride = static_cast<std::uint32_t>(image.bytesPerLine());
    const std::uint32_t limit = xcb_get_maximum_request_length(connection) * 4 - 64;
    const int rowsPerBand = std::max<int>(1, static_cast<int>(limit / stride));
    for (int top = 0; top < image.height(); top += rowsPerBand) {
        const int rows = std::min(rowsPerBand, image.height() - top);
        xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, width,
                      static_cast<std::uint16_t>(rows), 0, static_cast<std::int16_t>(top), 0, depth,
                      stride * static_cast<std::uint32_t>(rows), image.constScanLine(top));
    }
    xcb_change_window_attributes(connection, id, XCB_CW_BACK_PIXMAP, &pixmap);
    // The window keeps its own hold on the picture.
    xcb_free_gc(connection, gc);
    xcb_free_pixmap(connection, pixmap);
    xcb_flush(connection);
}

bool X11TrayPresent() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return false;
    // The default screen is the one DISPLAY names, as for the connection Qt opened.
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    if (!xcb_parse_display(nullptr, &host, &display, &screen)) screen = 0;
    std::free(host);
    xcb_connection_t* connection = x11->connection();
    const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
    const xcb_atom_t atom = Atom(connection, selection.c_str());
    if (atom == XCB_ATOM_NONE) return false;
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, atom), nullptr);
    const bool owned = reply && reply->owner != XCB_NONE;
    std::free(reply);
    return owned;
}

}  // namespace tarnwick
