/*
 * Tracks the compositor's globals and feeds its events into the Qt event loop. open() connects and
 * waits one round trip, which fills globals_ through onGlobal(), then binds the seat. Callers bind
 * their own protocols next and call watch(), after which readEvents() runs the handlers. What
 * bind() returns to them is theirs to destroy: the destructor releases only the seat and the
 * registry.
 */
#include "tools/idle/wayland_connection.h"

#include <wayland-client.h>

#include <algorithm>

namespace glimmora::idle {

std::unique_ptr<WaylandConnection> WaylandConnection::open(const std::string& name) {
    if (name.empty()) return nullptr;
    wl_display* display = wl_display_connect(name.c_str());
    if (!display) return nullptr;
    std::unique_ptr<WaylandConnection> connection(new WaylandConnection(display));
    // The constructor only asks for the registry; the globals have arrived once this returns, so
    // nothing can be bound earlier.
    if (wl_display_roundtrip(display) < 0) return nullptr;
    connection->seat_ = static_cast<wl_seat*>(connection->bind(&wl_seat_interface, 1));
    return connection;
}

WaylandConnection::WaylandConnection(wl_display* display) : display_(display) {
    static const wl_registry_listener listener = {&WaylandConnection::onGlobal,
                                                  &WaylandConnection::onGlobalRemove};
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &listener, this);
}

WaylandConnection::~WaylandConnection() {
    // The notifier goes before the display closes its descriptor, and the proxies go before the
    // display they belong to.
    notifier_.reset();
    if (seat_) wl_seat_destroy(seat_);
    if (registry_) wl_registry_destroy(registry_);
    wl_display_flush(display_);
    wl_display_disconnect(display_);
}

void WaylandConnection::onGlobal(void* data, wl_registry*, uint32_t name, const char* interface,
                                 uint32_t version) {
    static_cast<WaylandConnection*>(data)->globals_.push_back({name, interface, version});
}

void WaylandConnection::onGlobalRemove(void* data, wl_registry*, uint32_t name) {
    auto& globals = static_cast<WaylandConnection*>(data)->globals_;
    std::erase_if(globals, [name](const Global& global) { return global.name == name; });
}

bool WaylandConnection::offers(const char* interfaceName) const {
    return std::any_of(globals_.begin(), globals_.end(),
                       [&](const Global& global) { return global.interface == interfaceName; });
}

void* WaylandConnection::bind(const wl_interface* interface, uint32_t version) {
    // The first match wins. Asking for version 2 where 1 is offered binds 1, since binding more
    // than is offered is a protocol error.
    for (const Global& global : globals_)
        if (global.interface == interface->name)
            return wl_registry_bind(registry_, global.name, interface,
                                    std::min(version, global.version));
    return nullptr;
}

void WaylandConnection::watch() {
    flush();
    notifier_ =
        std::make_unique<QSocketNotifier>(wl_display_get_fd(display_), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &WaylandConnection::readEvents);
    // Events that came with the round trip are already read and wait here.
    wl_display_dispatch_pending(display_);
}

void WaylandConnection::flush() {
    wl_display_flush(display_);
}

void WaylandConnection::readEvents() {
    if (wl_display_dispatch(display_) < 0) {
        // A broken connection stays readable, so an enabled notifier would fire without end.
        notifier_->setEnabled(false);
        emit lost();
        return;
    }
    // Handlers may have queued requests, which stay in the client's buffer until flushed.
    flush();
}

}  // namespace glimmora::idle
