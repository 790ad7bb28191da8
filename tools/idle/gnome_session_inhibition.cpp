/*
 * Tracks whether the session manager has idle inhibitors and lists who holds them. The added and
 * removed signals only trigger refresh(), which caches the combined answer for inhibited();
 * inhibitors() asks the bus afresh on each call.
 */
#include "tools/idle/gnome_session_inhibition.h"

#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>

namespace glimmora::idle {

namespace {

constexpr const char* kPath = "/org/gnome/SessionManager";
constexpr const char* kInterface = "org.gnome.SessionManager";
constexpr const char* kInhibitorInterface = "org.gnome.SessionManager.Inhibitor";

}  // namespace

GnomeSessionInhibition::GnomeSessionInhibition(QDBusConnection bus, QObject* parent)
    : Inhibition(parent), bus_(bus) {
    for (const char* signal : {"InhibitorAdded", "InhibitorRemoved"})
        bus_.connect(kService, kPath, kInterface, signal, this, SLOT(refresh()));
    // Picks up inhibitors that were there before the signals were connected. Nothing can be
    // connected to changed() yet, so the creator has to read inhibited() for the first value.
    refresh();
}

void GnomeSessionInhibition::refresh() {
    QDBusInterface manager(kService, kPath, kInterface, bus_);
    const QDBusReply<bool> reply = manager.call("IsInhibited", kIdleFlag);
    // A failed call counts as not inhibited. changed() goes out only when the answer flips, so a
    // second idle inhibitor beside the first emits nothing.
    const bool now = reply.isValid() && reply.value();
    if (now == inhibited_) return;
    inhibited_ = now;
    emit changed();
}

QStringList GnomeSessionInhibition::inhibitors() const {
    QStringList lines;
    QDBusInterface manager(kService, kPath, kInterface, bus_);
    const QDBusReply<QList<QDBusObjectPath>> paths = manager.call("GetInhibitors");
    if (!paths.isValid()) return lines;
    for (const QDBusObjectPath& path : paths.value()) {
        QDBusInterface inhibitor(kService, path.path(), kInhibitorInterface, bus_);
        const QDBusReply<uint> flags = inhibitor.call("GetFlags");
        // The flags are a bit mask: 12 & 8 is 8, so that inhibitor is listed, while 4 & 8 is 0 and
        // is skipped. One that has gone since the list was fetched fails the call and is skipped
        // too.
        if (!flags.isValid() || !(flags.value() & kIdleFlag)) continue;
        const QDBusReply<QString> application = inhibitor.call("GetAppId");
        const QDBusReply<QString> reason = inhibitor.call("GetReason");
        lines << application.value() + ": " + reason.value();
    }
    return lines;
}

QString GnomeSessionInhibition::description() const {
    return QStringLiteral("org.gnome.SessionManager, inhibitors with the idle flag");
}

}  // namespace glimmora::idle
