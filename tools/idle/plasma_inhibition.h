#pragma once
// Inhibitors on KDE Plasma. KWin (ksmserver on X11) owns
// org.freedesktop.ScreenSaver itself and passes each Inhibit on to Plasma's
// power management, PowerDevil, as an inhibition of the screen's settings
// (org.kde.Solid.PowerManagement.PolicyAgent, AddInhibition with type 4);
// PowerDevil's org.freedesktop.PowerManagement.Inhibit adds inhibitions of
// the session's interruption (type 1) there. Either kind holds the show off,
// as it holds off Plasma's own dimming, screen blanking and suspend.
//
// Where PowerDevil runs, the watcher asks its policy agent (HasInhibition)
// each time the agent says its inhibitions changed (InhibitionsChanged): no
// polling. Where it does not (KWin on its own), the watcher stands in for the
// policy agent and for org.freedesktop.PowerManagement.Inhibit, so that
// KWin's inhibitions reach it, and keeps inhibitions as
// screensaver_service.h does. It never stands in inside a Plasma session
// ($KDE_FULL_SESSION), whose PowerDevil needs both names, and gives them up
// the moment PowerDevil appears on the bus, watching it from then on.

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusServiceWatcher>
#include <map>
#include <memory>

#include "tools/idle/inhibition.h"

namespace glimmora::idle {

class PowerManagementInhibitStandIn;

class PlasmaInhibition : public Inhibition, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.Solid.PowerManagement.PolicyAgent")
  public:
    static constexpr const char* kPolicyAgent = "org.kde.Solid.PowerManagement.PolicyAgent";
    static constexpr uint kInterruptSession = 1;
    static constexpr uint kChangeScreenSettings = 4;

    // True when the session's org.freedesktop.ScreenSaver is Plasma's screen
    // locker (in KWin or ksmserver), or PowerDevil's policy agent is on the bus.
    static bool servesSession(QDBusConnection bus);

    explicit PlasmaInhibition(QDBusConnection bus, QObject* parent = nullptr);
    ~PlasmaInhibition() override;

    bool inhibited() const override;
    QStringList inhibitors() const override;
    QString description() const override;

    // The stand-in's inhibitions; client is the caller's unique bus name.
    uint addInhibition(uint types, const QString& application, const QString& reason,
                       const QString& client);
    void releaseInhibition(uint cookie, const QString& client);
    bool standsIn() const { return standingIn_; }

  public slots:
    // org.kde.Solid.PowerManagement.PolicyAgent, while the watcher stands in.
    Q_SCRIPTABLE uint AddInhibition(uint types, const QString& application, const QString& reason);
    Q_SCRIPTABLE void ReleaseInhibition(uint cookie);
    Q_SCRIPTABLE bool HasInhibition(uint types) const;

  signals:
    // The stand-in's inhibitions of the session's interruption came or went.
    void interruptionInhibitedChanged(bool inhibited);

  private slots:
    // Asks PowerDevil's policy agent again.
    void refresh();

  private:
    struct Inhibitor {
        uint types;
        QString application;
        QString reason;
        QString client;
    };
    bool standIn();
    void watchPowerDevil();
    void giveWayToPowerDevil();
    void dropClient(const QString& client);
    void changedFrom(bool wasInhibited, bool wasInterruptionInhibited);
    bool heldFor(uint types) const;

    QDBusConnection bus_;
    bool standingIn_ = false;
    bool ownsInhibitName_ = false;
    bool watching_ = false;
    bool agentInhibited_ = false;  // PowerDevil's answer, while watching it
    std::map<uint, Inhibitor> inhibitors_;
    uint nextCookie_ = 1;
    QDBusServiceWatcher clients_;
    QDBusServiceWatcher powerDevil_;
    std::unique_ptr<PowerManagementInhibitStandIn> inhibitStandIn_;
};

// org.freedesktop.PowerManagement.Inhibit while the watcher stands in for
// PowerDevil: its inhibitions are the policy agent's, of the session's
// interruption.
class PowerManagementInhibitStandIn : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.PowerManagement.Inhibit")
  public:
    explicit PowerManagementInhibitStandIn(PlasmaInhibition& agent);

  public slots:
    Q_SCRIPTABLE uint Inhibit(const QString& application, const QString& reason);
    Q_SCRIPTABLE void UnInhibit(uint cookie);
    Q_SCRIPTABLE bool HasInhibit() const;

  signals:
    Q_SCRIPTABLE void HasInhibitChanged(bool hasInhibit);

  private:
    PlasmaInhibition& agent_;
};

}  // namespace glimmora::idle
