#pragma once
// org.freedesktop.ScreenSaver, provided on the session bus where no other
// program provides it (X11 desktops without their own screen saver service,
// wlroots compositors), so that video players and browsers can hold the show
// off: Inhibit returns a cookie that UnInhibit hands back; an inhibitor whose
// program leaves the bus (ends or crashes without UnInhibit) is dropped. The
// object answers on /org/freedesktop/ScreenSaver and on /ScreenSaver, since
// programs call either.

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusServiceWatcher>
#include <map>

#include "tools/idle/inhibition.h"

namespace glimmora::idle {

class ScreenSaverService : public Inhibition, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
  public:
    static constexpr const char* kService = "org.freedesktop.ScreenSaver";

    explicit ScreenSaverService(QDBusConnection bus, QObject* parent = nullptr);
    ~ScreenSaverService() override;

    // Takes the bus name and exports the object; false when another program
    // owns the name or the bus refuses.
    bool provide();

    bool inhibited() const override { return !inhibitors_.empty(); }
    QStringList inhibitors() const override;
    QString description() const override;

    // The watcher says whether its show runs (GetActive, ActiveChanged).
    void setActive(bool active);

  public slots:
    Q_SCRIPTABLE uint Inhibit(const QString& application, const QString& reason);
    Q_SCRIPTABLE void UnInhibit(uint cookie);
    Q_SCRIPTABLE bool GetActive() const { return active_; }
    Q_SCRIPTABLE void SimulateUserActivity();

  signals:
    Q_SCRIPTABLE void ActiveChanged(bool active);
    // SimulateUserActivity was called: count it as input.
    void activityRequested();

  private:
    struct Inhibitor {
        QString application;
        QString reason;
        QString client;  // the caller's unique bus name
    };
    void dropClient(const QString& client);

    QDBusConnection bus_;
    QDBusServiceWatcher clients_;
    std::map<uint, Inhibitor> inhibitors_;
    uint nextCookie_ = 1;
    bool active_ = false;
    bool provided_ = false;
};

}  // namespace glimmora::idle
