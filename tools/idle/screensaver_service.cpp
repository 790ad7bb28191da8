/*
 * Keeps, for each cookie, which bus client asked for the show to be held off and why. Inhibit
 * fills the inhibitors_ map; UnInhibit and dropClient empty it, the latter when the bus reports
 * that a client's name has gone. changed() marks the steps between no inhibitor and some, so a
 * second inhibitor is not announced. Nobody on the bus can find the service by its name until
 * provide() has succeeded.
 */
#include "tools/idle/screensaver_service.h"

#include <QDBusConnectionInterface>

namespace glimmora::idle {

namespace {

constexpr const char* kPaths[] = {"/org/freedesktop/ScreenSaver", "/ScreenSaver"};

}  // namespace

ScreenSaverService::ScreenSaverService(QDBusConnection bus, QObject* parent)
    : Inhibition(parent), bus_(bus) {
    clients_.setConnection(bus_);
    clients_.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(&clients_, &QDBusServiceWatcher::serviceUnregistered, this,
            &ScreenSaverService::dropClient);
}

ScreenSaverService::~ScreenSaverService() {
    if (!provided_) return;
    for (const char* path : kPaths) bus_.unregisterObject(path);
    bus_.unregisterService(kService);
}

bool ScreenSaverService::provide() {
    if (!bus_.isConnected()) return false;
    // The name comes first: when it is taken, nothing has been exported and provided_ stays false,
    // so the destructor has nothing to undo.
    if (!bus_.registerService(kService)) return false;
    for (const char* path : kPaths)
        bus_.registerObject(
            path, this,
            QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals);
    provided_ = true;
    return true;
}

uint ScreenSaverService::Inhibit(const QString& application, const QString& reason) {
    // message() is only meaningful while a bus call is being handled; a direct call within the
    // process gets an empty client, which is not watched.
    const QString client = calledFromDBus() ? message().service() : QString();
    const uint cookie = nextCookie_++;
    inhibitors_[cookie] = {application, reason, client};
    // The watch starts before the check below. In the other order, a client leaving between the
    // two steps would be noticed by neither, and its inhibitor would stay.
    if (!client.isEmpty()) clients_.addWatchedService(client);
    // A client that left before its call was handled never sends UnInhibit.
    if (!client.isEmpty() && !bus_.interface()->isServiceRegistered(client).value()) {
        dropClient(client);
        return cookie;
    }
    if (inhibitors_.size() == 1) emit changed();
    return cookie;
}

void ScreenSaverService::UnInhibit(uint cookie) {
    const auto found = inhibitors_.find(cookie);
    // Only the program that inhibited may lift its inhibition.
    if (found == inhibitors_.end() ||
        (calledFromDBus() && found->second.client != message().service()))
        return;
    inhibitors_.erase(found);
    if (inhibitors_.empty()) emit changed();
}

void ScreenSaverService::SimulateUserActivity() {
    emit activityRequested();
}

void ScreenSaverService::dropClient(const QString& client) {
    // Taken before the erase, so that a client without inhibitors, or one that leaves while others
    // still inhibit, causes no changed().
    const bool wasInhibited = inhibited();
    std::erase_if(inhibitors_, [&](const auto& entry) { return entry.second.client == client; });
    clients_.removeWatchedService(client);
    if (wasInhibited && !inhibited()) emit changed();
}

void ScreenSaverService::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    if (provided_) emit ActiveChanged(active);
}

QStringList ScreenSaverService::inhibitors() const {
    QStringList lines;
    for (const auto& [cookie, inhibitor] : inhibitors_)
        lines << inhibitor.application + ": " + inhibitor.reason;
    return lines;
}

QString ScreenSaverService::description() const {
    return QStringLiteral("org.freedesktop.ScreenSaver, provided by this watcher");
}

}  // namespace glimmora::idle
