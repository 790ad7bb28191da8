/*
 * Turns the compositor's idle notifications into the idle() and resumed() signals of IdleSource.
 * start() binds the notifier, asks it for one notification on the seat with the given delay, and
 * hooks up the static callbacks, which get the object back through their data pointer. Losing the
 * connection is passed on as failed().
 */
#include "tools/idle/ext_idle_notify_source.h"

#include "ext-idle-notify-v1-client-protocol.h"

namespace glimmora::idle {

ExtIdleNotifySource::ExtIdleNotifySource(std::unique_ptr<WaylandConnection> connection,
                                         QObject* parent)
    : IdleSource(parent), connection_(std::move(connection)) {
    connect(connection_.get(), &WaylandConnection::lost, this,
            [this] { emit failed("the connection to the compositor was lost"); });
}

ExtIdleNotifySource::~ExtIdleNotifySource() {
    // This body runs before the members are destroyed, so connection_ still exists while its
    // protocol objects go. Either pointer is null if start() failed early or was not called.
    if (notification_) ext_idle_notification_v1_destroy(notification_);
    if (notifier_) ext_idle_notifier_v1_destroy(notifier_);
}

bool ExtIdleNotifySource::start(std::chrono::milliseconds delay) {
    notifier_ =
        static_cast<ext_idle_notifier_v1*>(connection_->bind(&ext_idle_notifier_v1_interface, 1));
    if (!notifier_) return fail("the compositor does not offer ext_idle_notifier_v1");
    if (!connection_->seat()) return fail("the compositor has no seat");
    // libwayland keeps the pointer to the listener and does not copy the struct, so it has to
    // outlive this call; hence static.
    static const ext_idle_notification_v1_listener listener = {&ExtIdleNotifySource::onIdled,
                                                               &ExtIdleNotifySource::onResumed};
    notification_ = ext_idle_notifier_v1_get_idle_notification(notifier_, uint32_t(delay.count()),
                                                               connection_->seat());
    ext_idle_notification_v1_add_listener(notification_, &listener, this);
    connection_->watch();
    return true;
}

void ExtIdleNotifySource::onIdled(void* data, ext_idle_notification_v1*) {
    emit static_cast<ExtIdleNotifySource*>(data)->idle();
}

void ExtIdleNotifySource::onResumed(void* data, ext_idle_notification_v1*) {
    emit static_cast<ExtIdleNotifySource*>(data)->resumed();
}

QString ExtIdleNotifySource::description() const {
    return QStringLiteral("Wayland: ext_idle_notifier_v1 notification on the seat");
}

}  // namespace glimmora::idle
