/*
 * Plays the server side of the idle protocol on the test's own Qt event loop, without a thread or
 * a second process. The constructor opens the socket, registers the two globals and has Qt watch
 * the display's descriptor; whenever that becomes readable, dispatch serves the waiting clients.
 * Each notification a client asks for becomes an entry in notifications_ and leaves it when its
 * resource is destroyed. The send methods reach every entry present at that moment, so the Qt loop
 * has to run first for requests to arrive.
 */
#pragma once
// A minimal Wayland compositor inside the test: a socket, one wl_seat and the
// ext_idle_notifier_v1 global, and nothing else. No compositor of Debian 12
// offers ext-idle-notify-v1 headless, so this one stands in for Plasma 6,
// sway 1.8+ and the others: the test reads the timeout each client asked for
// and sends idled and resumed when it likes.

#include <sys/socket.h>
#include <sys/un.h>
#include <wayland-server.h>

#include <QSocketNotifier>
#include <memory>
#include <string>
#include <vector>

#include "ext-idle-notify-v1-server-protocol.h"

namespace glimmora::test {

// The callbacks keep a bare pointer to this object, so its address must not change; the unique_ptr
// member and the declared destructor rule out copying and moving.
class ExtIdleCompositor {
  public:
    // Listens on runtimeDir/name.
    ExtIdleCompositor(const std::string& runtimeDir, const std::string& name) {
        display_ = wl_display_create();
        const std::string socket = runtimeDir + "/" + name;
        // On failure ready_ stays false and no global exists, so callers check ready() before
        // starting a client.
        if (wl_display_add_socket_fd(display_, listen(socket)) != 0) return;
        wl_global_create(display_, &wl_seat_interface, 1, this, &ExtIdleCompositor::bindSeat);
        wl_global_create(display_, &ext_idle_notifier_v1_interface, 1, this,
                         &ExtIdleCompositor::bindNotifier);
        // This one descriptor covers the listening socket and all client connections.
        notifier_ = std::make_unique<QSocketNotifier>(
            wl_event_loop_get_fd(wl_display_get_event_loop(display_)), QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { dispatch(); });
        ready_ = true;
    }
    ~ExtIdleCompositor() {
        // The notifier goes first because it watches a descriptor the display owns. Clients go
        // next, while notifications_ still exists, because destroying their resources calls
        // forget.
        notifier_.reset();
        wl_display_destroy_clients(display_);
        wl_display_destroy(display_);
    }
    bool ready() const { return ready_; }

    struct Notification {
        wl_resource* resource;
        uint32_t timeout;
    };
    const std::vector<Notification>& notifications() const { return notifications_; }

    void sendIdled() {
        for (const Notification& n : notifications_)
            ext_idle_notification_v1_send_idled(n.resource);
        // Events are only queued until flushed; without this they would wait for the next
        // dispatch.
        wl_display_flush_clients(display_);
    }
    void sendResumed() {
        for (const Notification& n : notifications_)
            ext_idle_notification_v1_send_resumed(n.resource);
        wl_display_flush_clients(display_);
    }

  private:
    // wl_display_add_socket would want $XDG_RUNTIME_DIR of this process.
    static int listen(const std::string& path) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // One byte is held back so that the zeroed array still ends the path with a null.
        path.copy(address.sun_path, sizeof(address.sun_path) - 1);
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(fd, 8) != 0)
            return -1;
        return fd;
    }

    void dispatch() {
        // A timeout of 0 handles what is ready and returns, so the Qt loop is not blocked.
        wl_event_loop_dispatch(wl_display_get_event_loop(display_), 0);
        wl_display_flush_clients(display_);
    }

    static void bindSeat(wl_client* client, void*, uint32_t version, uint32_t id) {
        // The seat has no request handlers; clients need it only as an argument when asking for a
        // notification.
        wl_resource_create(client, &wl_seat_interface, int(version), id);
    }

    static void bindNotifier(wl_client* client, void* data, uint32_t version, uint32_t id) {
        // Filled member by member: wayland-protocols 1.44 added a request
        // (get_input_idle_notification, version 2) that this compositor,
        // offering version 1, leaves unset.
        static const struct ext_idle_notifier_v1_interface requests = [] {
            struct ext_idle_notifier_v1_interface r = {};
            r.destroy = [](wl_client*, wl_resource* resource) { wl_resource_destroy(resource); };
            r.get_idle_notification = &ExtIdleCompositor::getNotification;
            return r;
        }();
        wl_resource* resource =
            wl_resource_create(client, &ext_idle_notifier_v1_interface, int(version), id);
        // Passes the compositor on as user data, from which getNotification finds its way back to
        // the list.
        wl_resource_set_implementation(resource, &requests, data, nullptr);
    }

    static void getNotification(wl_client* client, wl_resource* notifier, uint32_t id,
                                uint32_t timeout, wl_resource*) {
        static const struct ext_idle_notification_v1_interface requests = {
            [](wl_client*, wl_resource* resource) { wl_resource_destroy(resource); }};
        auto* self = static_cast<ExtIdleCompositor*>(wl_resource_get_user_data(notifier));
        wl_resource* resource = wl_resource_create(client, &ext_idle_notification_v1_interface,
                                                   wl_resource_get_version(notifier), id);
        wl_resource_set_implementation(resource, &requests, self, &ExtIdleCompositor::forget);
        self->notifications_.push_back({resource, timeout});
    }

    // Runs on a client's destroy request and also when it disconnects, so the send methods do not
    // meet a dead resource.
    static void forget(wl_resource* resource) {
        auto* self = static_cast<ExtIdleCompositor*>(wl_resource_get_user_data(resource));
        std::erase_if(self->notifications_,
                      [&](const Notification& n) { return n.resource == resource; });
    }

    wl_display* display_ = nullptr;
    bool ready_ = false;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::vector<Notification> notifications_;
};

}  // namespace glimmora::test
