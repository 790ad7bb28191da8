/*
 * Models idleness with one clock and a timer per idle watch, and inhibition with a table of
 * objects exported on the bus. Activity comes in only through input(), which resets the clock,
 * rearms the idle timers and releases the user-active watches. Idle watches fire from Qt's event
 * loop, so a test has to keep processing events for them and for calls from the bus. The two
 * halves share no state: an inhibitor does not stop a watch from firing, so a client has to
 * consult the session manager itself.
 */
#pragma once
// A stand-in for GNOME's idle monitor (org.gnome.Mutter.IdleMonitor) and
// session manager (org.gnome.SessionManager) on a test's private bus, as their
// interfaces are documented: idle watches fire each time the idle time reaches
// their interval, user-active watches fire once at the next input, and
// inhibitors with the idle flag (8) make IsInhibited(8) true. The test says
// when there is input.

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <map>
#include <memory>

namespace glimmora::test {

class IdleMonitorStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Mutter.IdleMonitor")
  public:
    explicit IdleMonitorStandIn(QObject* parent = nullptr) : QObject(parent) {
        sinceInput_.start();
    }

    void input() {
        sinceInput_.restart();
        // Restarting a single-shot timer rearms it whether it is still running or has already
        // fired, which is what makes an idle watch repeat after each input.
        for (auto& [id, watch] : idleWatches_) watch.timer->start(int(watch.interval));
        // The list is emptied before any signal goes out, so a watch added in response to
        // WatchFired waits for the next input instead of joining this round.
        const auto active = std::move(activeWatches_);
        activeWatches_.clear();
        for (uint id : active) emit WatchFired(id);
    }

  public slots:
    Q_SCRIPTABLE quint64 GetIdletime() { return quint64(sinceInput_.elapsed()); }
    // With an interval of 3000 ms and the last input 1000 ms ago, the first wait is 2000 ms. If
    // 5000 ms have passed already, it is 0, and the watch fires on a later turn of the event loop,
    // after the id has been returned.
    Q_SCRIPTABLE uint AddIdleWatch(quint64 interval) {
        const uint id = nextId_++;
        auto timer = std::make_unique<QTimer>();
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer.get(), &QTimer::timeout, this, [this, id] { emit WatchFired(id); });
        // Counted from the last input, which may lie before the watch was added.
        timer->start(int(std::max<qint64>(qint64(interval) - sinceInput_.elapsed(), 0)));
        idleWatches_[id] = {interval, std::move(timer)};
        return id;
    }
    Q_SCRIPTABLE uint AddUserActiveWatch() {
        const uint id = nextId_++;
        activeWatches_.push_back(id);
        return id;
    }
    Q_SCRIPTABLE void RemoveWatch(uint id) {
        // Both kinds of watch draw their ids from one counter, so an id matches in at most one
        // container and an unknown one changes nothing. Erasing an idle watch also destroys its
        // timer, which cancels a pending firing.
        idleWatches_.erase(id);
        std::erase(activeWatches_, id);
    }

  signals:
    Q_SCRIPTABLE void WatchFired(uint id);

  private:
    QElapsedTimer sinceInput_;
    uint nextId_ = 1;
    struct IdleWatch {
        quint64 interval;
        std::unique_ptr<QTimer> timer;
    };
    std::map<uint, IdleWatch> idleWatches_;
    std::vector<uint> activeWatches_;
};

class InhibitorStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager.Inhibitor")
  public:
    InhibitorStandIn(QString application, QString reason, uint flags)
        : application_(std::move(application)), reason_(std::move(reason)), flags_(flags) {}
    uint flags() const { return flags_; }

  public slots:
    Q_SCRIPTABLE QString GetAppId() { return application_; }
    Q_SCRIPTABLE QString GetReason() { return reason_; }
    Q_SCRIPTABLE uint GetFlags() { return flags_; }

  private:
    QString application_, reason_;
    uint flags_;
};

class SessionManagerStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager")
  public:
    explicit SessionManagerStandIn(QDBusConnection bus) : bus_(bus) {}

  public slots:
    // The cookie is also the end of the object path: the first call returns 1 and exports
    // Inhibitor1. The unnamed second argument is ignored.
    Q_SCRIPTABLE uint Inhibit(const QString& application, uint, const QString& reason, uint flags) {
        const uint cookie = nextCookie_++;
        const QString path = QStringLiteral("/org/gnome/SessionManager/Inhibitor%1").arg(cookie);
        auto inhibitor = std::make_unique<InhibitorStandIn>(application, reason, flags);
        // Exported before InhibitorAdded is emitted, so a listener can query the object as soon as
        // it learns the path.
        bus_.registerObject(path, inhibitor.get(), QDBusConnection::ExportScriptableSlots);
        inhibitors_[cookie] = std::move(inhibitor);
        emit InhibitorAdded(QDBusObjectPath(path));
        return cookie;
    }
    Q_SCRIPTABLE void Uninhibit(uint cookie) {
        const QString path = QStringLiteral("/org/gnome/SessionManager/Inhibitor%1").arg(cookie);
        // An unknown or already released cookie ends here, without a signal.
        if (!inhibitors_.erase(cookie)) return;
        bus_.unregisterObject(path);
        emit InhibitorRemoved(QDBusObjectPath(path));
    }
    Q_SCRIPTABLE bool IsInhibited(uint flags) {
        // One shared bit is enough: an inhibitor with flags 8 answers true to 8 or 9, while one
        // with flags 1 answers false to 8.
        for (const auto& [cookie, inhibitor] : inhibitors_)
            if (inhibitor->flags() & flags) return true;
        return false;
    }
    Q_SCRIPTABLE QList<QDBusObjectPath> GetInhibitors() {
        QList<QDBusObjectPath> paths;
        for (const auto& [cookie, inhibitor] : inhibitors_)
            paths << QDBusObjectPath(
                QStringLiteral("/org/gnome/SessionManager/Inhibitor%1").arg(cookie));
        return paths;
    }

  signals:
    Q_SCRIPTABLE void InhibitorAdded(const QDBusObjectPath& path);
    Q_SCRIPTABLE void InhibitorRemoved(const QDBusObjectPath& path);

  private:
    // Copies of a QDBusConnection refer to the same connection, so inhibitors appear under the bus
    // name of whichever connection the test passed in.
    QDBusConnection bus_;
    uint nextCookie_ = 1;
    std::map<uint, std::unique_ptr<InhibitorStandIn>> inhibitors_;
};

}  // namespace glimmora::test
