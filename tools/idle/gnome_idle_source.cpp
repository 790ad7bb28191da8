/*
 * Gets idle and resumed events from two watches on the shell's idle monitor. start() subscribes to
 * WatchFired and adds the idle watch; when that fires, onWatchFired adds a user-active watch and
 * emits idle(), and when the second fires it emits resumed(). The stored ids tell the two apart,
 * with 0 standing for no watch.
 */
#include "tools/idle/gnome_idle_source.h"

#include <QDBusInterface>
#include <QDBusReply>

namespace glimmora::idle {

namespace {

constexpr const char* kPath = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr const char* kInterface = "org.gnome.Mutter.IdleMonitor";

}  // namespace

GnomeIdleSource::GnomeIdleSource(QDBusConnection bus, QObject* parent)
    : IdleSource(parent), bus_(bus), ownerWatcher_(kService, bus) {}

GnomeIdleSource::~GnomeIdleSource() {
    QDBusInterface monitor(kService, kPath, kInterface, bus_);
    // NoBlock sends the removal without waiting for a reply, which would be of no use here.
    for (uint id : {idleWatch_, activeWatch_})
        if (id) monitor.call(QDBus::NoBlock, "RemoveWatch", id);
}

bool GnomeIdleSource::start(std::chrono::milliseconds delay) {
    delay_ = delay;
    // Subscribing comes before the watch is added, so that a firing right after it is not missed.
    if (!bus_.connect(kService, kPath, kInterface, "WatchFired", this, SLOT(onWatchFired(uint))))
        return fail("cannot listen to the idle monitor's signals");
    if (!addIdleWatch()) return false;
    // A restarted shell has none of the old watches.
    ownerWatcher_.setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    connect(&ownerWatcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                activeWatch_ = 0;
                // The new owner is empty while the shell is gone; the watch is added once an owner
                // shows up again, with the delay kept from start().
                if (!newOwner.isEmpty()) addIdleWatch();
            });
    return true;
}

bool GnomeIdleSource::addIdleWatch() {
    QDBusInterface monitor(kService, kPath, kInterface, bus_);
    const QDBusReply<uint> reply = monitor.call("AddIdleWatch", quint64(delay_.count()));
    if (!reply.isValid())
        return fail("the idle monitor refused a watch: " + reply.error().message());
    idleWatch_ = reply.value();
    return true;
}

uint GnomeIdleSource::addUserActiveWatch() {
    QDBusInterface monitor(kService, kPath, kInterface, bus_);
    const QDBusReply<uint> reply = monitor.call("AddUserActiveWatch");
    return reply.isValid() ? reply.value() : 0;
}

void GnomeIdleSource::onWatchFired(uint id) {
    // activeWatch_ is 0 when no such watch exists, so an id of 0 would otherwise match it and
    // count as input.
    if (id == 0) return;
    if (id == idleWatch_) {
        activeWatch_ = addUserActiveWatch();
        emit idle();
    } else if (id == activeWatch_) {
        activeWatch_ = 0;
        emit resumed();
    }
}

std::optional<std::chrono::milliseconds> GnomeIdleSource::idleTime() {
    QDBusInterface monitor(kService, kPath, kInterface, bus_);
    const QDBusReply<quint64> reply = monitor.call("GetIdletime");
    if (!reply.isValid()) return std::nullopt;
    return std::chrono::milliseconds(reply.value());
}

QString GnomeIdleSource::description() const {
    return QStringLiteral("GNOME: org.gnome.Mutter.IdleMonitor watches on the session bus");
}

}  // namespace glimmora::idle
