/*
 * Chooses where the session's idle time comes from and records the choice, with its reason, in a
 * SessionProbe. GNOME's idle monitor is tried first, then the Wayland protocols, then the X
 * server, and the first that fits ends the search. A Wayland session never falls through to X11.
 * When nothing fits, the probe goes back without a source being set here, and reason says why.
 */
#include "tools/idle/session_probe.h"

#include <QDBusConnectionInterface>

#include "tools/idle/ext_idle_notify_source.h"
#include "tools/idle/gnome_idle_source.h"
#include "tools/idle/kde_idle_source.h"
#include "tools/idle/wayland_connection.h"
#include "tools/idle/x11_sync_idle_source.h"

namespace glimmora::idle {

namespace {

QString environment(const char* name) {
    return qEnvironmentVariable(name);
}

bool busHas(QDBusConnection& bus, const char* service) {
    return bus.isConnected() && bus.interface()->isServiceRegistered(service).value();
}

// Where the compositor was found, when $WAYLAND_DISPLAY did not say.
QString foundWhere(const WaylandSession& session) {
    // Adds nothing to the reason unless the socket had to be searched for.
    if (!session.found) return {};
    return QString::fromStdString("; its socket " + session.display +
                                  " found in $XDG_RUNTIME_DIR ($WAYLAND_DISPLAY is not set)");
}

}  // namespace

SessionProbe probeSession(QDBusConnection bus) {
    SessionProbe probe;
    probe.wayland = findWaylandSession();
    const bool wayland = probe.wayland.wayland;
    const bool x11 = !environment("DISPLAY").isEmpty();
    // Wayland wins when $DISPLAY is set as well, as it is under Xwayland. The pieces below are
    // appended in turn: a socket wayland-1 that was found and a desktop named sway give "Wayland
    // at wayland-1 (sway)".
    probe.kind = wayland ? "Wayland" : x11 ? "X11" : "no graphical session";
    if (probe.wayland.found) probe.kind += QString::fromStdString(" at " + probe.wayland.display);
    if (const QString desktop = environment("XDG_CURRENT_DESKTOP"); !desktop.isEmpty())
        probe.kind += " (" + desktop + ")";

    // Asked before the session type matters, so no connection to a compositor is opened when this
    // monitor answers.
    if (busHas(bus, GnomeIdleSource::kService)) {
        probe.gnome = true;
        probe.kind = "GNOME on " + probe.kind;
        probe.reason = "org.gnome.Mutter.IdleMonitor is on the session bus";
        probe.source = std::make_unique<GnomeIdleSource>(bus);
        return probe;
    }
    if (wayland) {
        std::unique_ptr<WaylandConnection> connection =
            WaylandConnection::open(probe.wayland.display);
        // Tested before the connection, so that a missing socket is reported as such and not as a
        // failed connection to a nameless one.
        if (probe.wayland.display.empty()) {
            probe.reason =
                "$XDG_SESSION_TYPE says wayland, $WAYLAND_DISPLAY is not set and no wayland-N "
                "socket in $XDG_RUNTIME_DIR takes a client";
        } else if (!connection) {
            probe.reason = QString::fromStdString("cannot connect to the compositor at " +
                                                  probe.wayland.display);
        } else if (connection->offers("ext_idle_notifier_v1")) {
            probe.reason = "the compositor offers ext_idle_notifier_v1" + foundWhere(probe.wayland);
            // The source takes over the connection that was opened for the question, so the
            // compositor is not connected to twice.
            probe.source = std::make_unique<ExtIdleNotifySource>(std::move(connection));
            return probe;
        } else if (connection->offers("org_kde_kwin_idle")) {
            probe.reason =
                "the compositor offers org_kde_kwin_idle (it has no ext_idle_notifier_v1)" +
                foundWhere(probe.wayland);
            probe.source = std::make_unique<KdeIdleSource>(std::move(connection));
            return probe;
        } else {
            probe.reason =
                "the compositor offers neither ext_idle_notifier_v1 nor org_kde_kwin_idle";
        }
        // The X server of a Wayland session (Xwayland) sees only the input
        // that goes to X11 windows: its idle time would start the show while
        // the user works in Wayland windows.
        return probe;
    }
    if (x11) {
        // Kept in a local until connected() has agreed: on failure it is destroyed on return, and
        // the probe carries just the reason.
        auto source = std::make_unique<X11SyncIdleSource>();
        if (!source->connected()) {
            probe.reason = "cannot connect to the X server at $DISPLAY";
            return probe;
        }
        probe.reason = "an X11 session: the X server's own idle time";
        probe.source = std::move(source);
        return probe;
    }
    probe.reason =
        "neither $WAYLAND_DISPLAY nor $DISPLAY is set, $XDG_SESSION_TYPE is not wayland and "
        "GNOME's idle monitor is not on the session bus";
    return probe;
}

}  // namespace glimmora::idle
