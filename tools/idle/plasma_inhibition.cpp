/*
 * Tells the watcher whether programs on KDE Plasma hold the show off, in one of two modes that the
 * constructor chooses. Standing in, the class owns the policy agent's bus name and keeps the
 * inhibitions itself, in a map by cookie; calls on either exported object end in addInhibition or
 * releaseInhibition. Watching, it holds just the agent's last answer, asked for again on each
 * change signal or change of a watched name's owner. The step from standing in to watching is
 * never undone. inhibited() reads whichever side is current, and changed() says that it is worth
 * reading again.
 */
#include "tools/idle/plasma_inhibition.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace glimmora::idle {

namespace {

constexpr const char* kAgentPath = "/org/kde/Solid/PowerManagement/PolicyAgent";
constexpr const char* kInhibitService = "org.freedesktop.PowerManagement.Inhibit";
constexpr const char* kInhibitPath = "/org/freedesktop/PowerManagement/Inhibit";
// PowerDevil takes these names before its policy agent's.
constexpr const char* kPowerDevilNames[] = {"org.freedesktop.PowerManagement",
                                            "org.kde.Solid.PowerManagement"};
// What holds the show off: an inhibition of the screen's settings (what
// KWin's org.freedesktop.ScreenSaver passes on) or of the session's
// interruption (org.freedesktop.PowerManagement.Inhibit).
constexpr uint kHoldingTypes =
    PlasmaInhibition::kInterruptSession | PlasmaInhibition::kChangeScreenSettings;

// The connection is tested first because interface() can be null on one that is not open. A failed
// query counts as not registered, since value() of an invalid reply is false.
bool registered(QDBusConnection& bus, const char* name) {
    return bus.isConnected() && bus.interface()->isServiceRegistered(name).value();
}

// Blocks the caller for up to 2000 ms. A timeout or an absent agent gives an error message instead
// of a reply, so callers must test the type before they read the arguments.
QDBusMessage callAgent(QDBusConnection& bus, const char* method, const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(PlasmaInhibition::kPolicyAgent, kAgentPath,
                                                       PlasmaInhibition::kPolicyAgent, method);
    call.setArguments(arguments);
    return bus.call(call, QDBus::Block, 2000);
}

}  // namespace

bool PlasmaInhibition::servesSession(QDBusConnection bus) {
    return registered(bus, "org.kde.screensaver") || registered(bus, kPolicyAgent);
}

PlasmaInhibition::PlasmaInhibition(QDBusConnection bus, QObject* parent)
    : Inhibition(parent), bus_(bus) {
    clients_.setConnection(bus_);
    clients_.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(&clients_, &QDBusServiceWatcher::serviceUnregistered, this,
            &PlasmaInhibition::dropClient);
    // This watch is set up before the names are looked up below, so that a PowerDevil arriving in
    // between is still reported.
    powerDevil_.setConnection(bus_);
    powerDevil_.setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    for (const char* name : kPowerDevilNames) powerDevil_.addWatchedService(name);
    powerDevil_.addWatchedService(kPolicyAgent);
    connect(&powerDevil_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& owner) {
                // The agent's name is itself watched, so taking it in standIn() is reported here
                // too; the comparison with baseService(), this connection's unique name, keeps the
                // watcher from giving way to itself. An empty owner means that the name was
                // released.
                if (standingIn_ && !owner.isEmpty() && owner != bus_.baseService())
                    giveWayToPowerDevil();
                else if (watching_)
                    refresh();
            });
    // standIn() exports this object, so it has to exist before that call.
    inhibitStandIn_ = std::make_unique<PowerManagementInhibitStandIn>(*this);
    const bool powerDevilThere = registered(bus_, kPolicyAgent) ||
                                 registered(bus_, kPowerDevilNames[0]) ||
                                 registered(bus_, kPowerDevilNames[1]);
    // When the agent's name cannot be taken, standIn() returns false and watching is the fallback.
    if (!powerDevilThere && qEnvironmentVariable("KDE_FULL_SESSION").isEmpty() && standIn()) return;
    watchPowerDevil();
}

PlasmaInhibition::~PlasmaInhibition() {
    if (!standingIn_) return;
    bus_.unregisterObject(kAgentPath);
    bus_.unregisterService(kPolicyAgent);
    if (ownsInhibitName_) {
        bus_.unregisterObject(kInhibitPath);
        bus_.unregisterService(kInhibitService);
    }
}

bool PlasmaInhibition::standIn() {
    if (!bus_.isConnected() || !bus_.registerService(kPolicyAgent)) return false;
    bus_.registerObject(kAgentPath, this, QDBusConnection::ExportScriptableSlots);
    // This second name is optional: without it the policy agent's object still takes inhibitions.
    // ownsInhibitName_ records the outcome, so that just a name taken here is given back later.
    if (bus_.registerService(kInhibitService)) {
        ownsInhibitName_ = true;
        bus_.registerObject(
            kInhibitPath, inhibitStandIn_.get(),
            QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals);
    }
    standingIn_ = true;
    return true;
}

void PlasmaInhibition::giveWayToPowerDevil() {
    const bool wasInhibited = inhibited();
    bus_.unregisterObject(kAgentPath);
    bus_.unregisterService(kPolicyAgent);
    if (ownsInhibitName_) {
        bus_.unregisterObject(kInhibitPath);
        bus_.unregisterService(kInhibitService);
        ownsInhibitName_ = false;
    }
    standingIn_ = false;
    inhibitors_.clear();
    // watchedServices() returns a list of its own, so removing names does not disturb the loop.
    for (const QString& client : clients_.watchedServices()) clients_.removeWatchedService(client);
    watchPowerDevil();
    // Covers the case that refresh() passes over: an inhibition was held here, PowerDevil reports
    // none, and agentInhibited_ was false already, so refresh() saw no change to announce.
    if (inhibited() != wasInhibited) emit changed();
}

void PlasmaInhibition::watchPowerDevil() {
    watching_ = true;
    // Connected before the first question, so that a change in between is not missed. SLOT names
    // its target as text, so refresh must stay a declared slot without parameters.
    bus_.connect(kPolicyAgent, kAgentPath, kPolicyAgent, "InhibitionsChanged", this,
                 SLOT(refresh()));
    refresh();
}

void PlasmaInhibition::refresh() {
    if (!watching_) return;
    const QDBusMessage reply = callAgent(bus_, "HasInhibition", {kHoldingTypes});
    // An error or an empty reply counts as not inhibited, so the last answer of an agent that has
    // left the bus does not hold the show off for good.
    const bool now = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
                     reply.arguments().first().toBool();
    if (now == agentInhibited_) return;
    agentInhibited_ = now;
    emit changed();
}

bool PlasmaInhibition::inhibited() const {
    return standingIn_ ? heldFor(kHoldingTypes) : agentInhibited_;
}

// Types are bits, and one in common is enough. Against kHoldingTypes (1 | 4 = 5), an inhibition of
// type 4 counts, while one of type 2 gives 2 & 5 = 0 and does not.
bool PlasmaInhibition::heldFor(uint types) const {
    for (const auto& [cookie, inhibitor] : inhibitors_)
        if (inhibitor.types & types) return true;
    return false;
}

QStringList PlasmaInhibition::inhibitors() const {
    QStringList lines;
    if (standingIn_) {
        for (const auto& [cookie, inhibitor] : inhibitors_)
            if (inhibitor.types & kHoldingTypes)
                lines << inhibitor.application + ": " + inhibitor.reason;
        return lines;
    }
    // callAgent needs a non-const connection and this method is const; the copy refers to the same
    // bus connection.
    QDBusConnection bus = bus_;
    const QDBusMessage reply = callAgent(bus, "ListInhibitions", {});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return lines;
    // a(ss): application and reason of every inhibition the agent holds.
    const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
    if (list.currentType() != QDBusArgument::ArrayType) return lines;
    list.beginArray();
    while (!list.atEnd()) {
        QString application, reason;
        // The argument is const so that the overload that reads a structure is chosen, not the one
        // that writes.
        list.beginStructure();
        list >> application >> reason;
        list.endStructure();
        lines << application + ": " + reason;
    }
    list.endArray();
    return lines;
}

QString PlasmaInhibition::description() const {
    if (standingIn_)
        return QStringLiteral(
            "org.kde.Solid.PowerManagement.PolicyAgent and "
            "org.freedesktop.PowerManagement.Inhibit, "
            "provided by this watcher in place of Plasma's power management (KWin passes the "
            "inhibitors of its org.freedesktop.ScreenSaver on to them)");
    return QStringLiteral(
        "Plasma's power management (org.kde.Solid.PowerManagement.PolicyAgent): inhibitions of "
        "the screen's settings (KWin's org.freedesktop.ScreenSaver) or of the session "
        "(org.freedesktop.PowerManagement.Inhibit)");
}

uint PlasmaInhibition::addInhibition(uint types, const QString& application, const QString& reason,
                                     const QString& client) {
    const bool wasInhibited = inhibited();
    const bool wasInterruption = heldFor(kInterruptSession);
    const uint cookie = nextCookie_++;
    inhibitors_[cookie] = {types, application, reason, client};
    if (!client.isEmpty()) {
        // The watch comes before the check: a client that leaves after the check is reported by
        // the watcher, one that left earlier is found by the check.
        clients_.addWatchedService(client);
        // A client that left before its call was handled never releases it.
        if (!bus_.interface()->isServiceRegistered(client).value()) {
            dropClient(client);
            return cookie;
        }
    }
    changedFrom(wasInhibited, wasInterruption);
    return cookie;
}

// An unknown cookie is ignored without an error. The client stays watched after its release; when
// it leaves, dropClient finds nothing to erase and no signal is sent.
void PlasmaInhibition::releaseInhibition(uint cookie, const QString& client) {
    const auto found = inhibitors_.find(cookie);
    // Only the program that inhibited may lift its inhibition.
    if (found == inhibitors_.end() || found->second.client != client) return;
    const bool wasInhibited = inhibited();
    const bool wasInterruption = heldFor(kInterruptSession);
    inhibitors_.erase(found);
    changedFrom(wasInhibited, wasInterruption);
}

// Removes every inhibition of the client in one step, so that listeners hear of the final state
// once, however many it held.
void PlasmaInhibition::dropClient(const QString& client) {
    const bool wasInhibited = inhibited();
    const bool wasInterruption = heldFor(kInterruptSession);
    std::erase_if(inhibitors_, [&](const auto& entry) { return entry.second.client == client; });
    clients_.removeWatchedService(client);
    changedFrom(wasInhibited, wasInterruption);
}

// Callers take both values before they touch the map. If a type 4 inhibition is held and a type 1
// is added, inhibited() stays true and changed() is not sent, but
// interruptionInhibitedChanged(true) is.
void PlasmaInhibition::changedFrom(bool wasInhibited, bool wasInterruptionInhibited) {
    if (inhibited() != wasInhibited) emit changed();
    if (heldFor(kInterruptSession) != wasInterruptionInhibited)
        emit interruptionInhibitedChanged(!wasInterruptionInhibited);
}

uint PlasmaInhibition::AddInhibition(uint types, const QString& application,
                                     const QString& reason) {
    // message() is meaningful only during a D-Bus call. A direct call is recorded with an empty
    // client, which is not watched and is matched by a direct release.
    return addInhibition(types, application, reason,
                         calledFromDBus() ? message().service() : QString());
}

void PlasmaInhibition::ReleaseInhibition(uint cookie) {
    releaseInhibition(cookie, calledFromDBus() ? message().service() : QString());
}

bool PlasmaInhibition::HasInhibition(uint types) const {
    return heldFor(types);
}

PowerManagementInhibitStandIn::PowerManagementInhibitStandIn(PlasmaInhibition& agent)
    : agent_(agent) {
    // The agent's signal is not scriptable; passing it to HasInhibitChanged, which is, lets it
    // reach the bus from this object's path.
    connect(&agent_, &PlasmaInhibition::interruptionInhibitedChanged, this,
            &PowerManagementInhibitStandIn::HasInhibitChanged);
}

uint PowerManagementInhibitStandIn::Inhibit(const QString& application, const QString& reason) {
    return agent_.addInhibition(PlasmaInhibition::kInterruptSession, application, reason,
                                calledFromDBus() ? message().service() : QString());
}

void PowerManagementInhibitStandIn::UnInhibit(uint cookie) {
    agent_.releaseInhibition(cookie, calledFromDBus() ? message().service() : QString());
}

bool PowerManagementInhibitStandIn::HasInhibit() const {
    return agent_.HasInhibition(PlasmaInhibition::kInterruptSession);
}

}  // namespace glimmora::idle
