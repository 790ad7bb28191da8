/*
 * Maps the idle and resumed events of KDE's protocol onto the IdleSource signals. start() needs
 * the manager and a seat before it requests a timeout, then attaches the static callbacks with
 * this as their data and begins watching the connection. simulateActivity() works on the same
 * timeout object.
 */
#include "tools/idle/kde_idle_source.h"

#include "idle-client-protocol.h"

namespace glimmora::idle {

KdeIdleSource::KdeIdleSource(std::unique_ptr<WaylandConnection> connection, QObject* parent)
    : IdleSource(parent), connection_(std::move(connection)) {
    connect(connection_.get(), &WaylandConnection::lost, this,
            [this] { emit failed("the connection to the compositor was lost"); });
}

KdeIdleSource::~KdeIdleSource() {
    // The timeout goes before the manager it came from, and both before connection_, which is
    // destroyed after this body.
    if (timeout_) org_kde_kwin_idle_timeout_release(timeout_);
    if (manager_) org_kde_kwin_idle_destroy(manager_);
}

bool KdeIdleSource::start(std::chrono::milliseconds delay) {
    manager_ = static_cast<org_kde_kwin_idle*>(connection_->bind(&org_kde_kwin_idle_interface, 1));
    if (!manager_) return fail("the compositor does not offer org_kde_kwin_idle");
    if (!connection_->seat()) return fail("the compositor has no seat");
    static const org_kde_kwin_idle_timeout_listener listener = {&KdeIdleSource::onIdle,
                                                                &KdeIdleSource::onResumed};
    timeout_ =
        org_kde_kwin_idle_get_idle_timeout(manager_, connection_->seat(), uint32_t(delay.count()));
    org_kde_kwin_idle_timeout_add_listener(timeout_, &listener, this);
    connection_->watch();
    return true;
}

void KdeIdleSource::onIdle(void* data, org_kde_kwin_idle_timeout*) {
    emit static_cast<KdeIdleSource*>(data)->idle();
}

void KdeIdleSource::onResumed(void* data, org_kde_kwin_idle_timeout*) {
    emit static_cast<KdeIdleSource*>(data)->resumed();
}

void KdeIdleSource::simulateActivity() {
    // Before a successful start() there is no timeout, and the call does nothing.
    if (!timeout_) return;
    org_kde_kwin_idle_timeout_simulate_user_activity(timeout_);
    // libwayland buffers requests in the client; the flush sends this one now rather than with
    // some later traffic.
    connection_->flush();
}

QString KdeIdleSource::description() const {
    return QStringLiteral("Wayland: org_kde_kwin_idle timeout on the seat");
}

}  // namespace glimmora::idle
