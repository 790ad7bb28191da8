/*
 * Asks the X server about windows by id over the toolkit's own connection. Each query starts from
 * xConnection(), which is null off X11, and then gives an empty result or does nothing.
 * XWindowWatcher builds on xWindowSize(), comparing a fresh answer with the last one at each tick
 * of its timer and treating a missing answer as the end of the window.
 */
#include "platform/x_window.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>

namespace glimmora {

namespace {

constexpr int kWatchIntervalMs = 200;

// The 0 asks the server to create the name if it does not know it yet. Each call waits for a
// reply; a failed one gives XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

}  // namespace

bool onX11() {
    // qGuiApp is null until the application object exists, so it is tested first.
    return qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb");
}

xcb_connection_t* xConnection() {
    if (!onX11()) return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

std::optional<QSize> xWindowSize(uint64_t window) {
    xcb_connection_t* c = xConnection();
    if (!c) return std::nullopt;
    xcb_generic_error_t* error = nullptr;
    xcb_get_geometry_reply_t* reply =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, xcb_drawable_t(window)), &error);
    // No error leaves this null, and free() accepts null.
    std::free(error);
    if (!reply) return std::nullopt;
    const QSize size(reply->width, reply->height);
    std::free(reply);
    return size;
}

std::optional<QRect> xWindowOnScreen(uint64_t window) {
    xcb_connection_t* c = xConnection();
    if (!c) return std::nullopt;
    xcb_generic_error_t* error = nullptr;
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, xcb_drawable_t(window)), &error);
    std::free(error);
    if (!geometry) return std::nullopt;
    const QSize size(geometry->width, geometry->height);
    // A window's own x and y count from its parent, which is often a window manager's frame, so
    // its origin (0, 0) is translated to the root instead. The window may vanish between the two
    // requests; the result is then empty as well.
    const xcb_window_t root = geometry->root;
    std::free(geometry);
    error = nullptr;
    xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, xcb_window_t(window), root, 0, 0), &error);
    std::free(error);
    if (!origin) return std::nullopt;
    const QRect rect(QPoint(origin->dst_x, origin->dst_y), size);
    std::free(origin);
    return rect;
}

uint64_t xRootWindow() {
    xcb_connection_t* c = xConnection();
    if (!c) return 0;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return screen ? screen->root : 0;
}

void keepOutOfTaskBar(QWidget& topLevel) {
    xcb_connection_t* c = xConnection();
    if (!c) return;
    // The toolkit merges its own states into what the window already carries
    // when it maps the window, so these stay.
    const xcb_window_t window = xcb_window_t(topLevel.winId());
    // winId() above creates the native window if there is none yet, so the property has something
    // to sit on.
    const xcb_atom_t states[] = {atom(c, "_NET_WM_STATE_SKIP_TASKBAR"),
                                 atom(c, "_NET_WM_STATE_SKIP_PAGER")};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM,
                        32, 2, states);
    xcb_flush(c);
}

XWindowWatcher::XWindowWatcher(uint64_t window, std::function<void(QSize)> onResized,
                               std::function<void()> onGone, QObject* parent)
    : QObject(parent),
      window_(window),
      size_(xWindowSize(window)),
      onResized_(std::move(onResized)),
      onGone_(std::move(onGone)) {
    if (!onX11()) return;
    connect(&timer_, &QTimer::timeout, this, &XWindowWatcher::check);
    timer_.start(kWatchIntervalMs);
}

void XWindowWatcher::check() {
    const std::optional<QSize> size = xWindowSize(window_);
    if (!size) {
        // Stopped before the callback, so onGone is called no more than once.
        timer_.stop();
        if (onGone_) onGone_();
        return;
    }
    // Changes between two ticks merge: a window resized twice within 200 ms is reported once, with
    // its latest size.
    if (size != size_) {
        size_ = size;
        if (onResized_) onResized_(*size);
    }
}

}  // namespace glimmora
