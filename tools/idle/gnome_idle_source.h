#pragma once
// Idle time on GNOME (Wayland or X11): the shell's idle monitor on the session
// bus (org.gnome.Mutter.IdleMonitor). An idle watch fires each time the idle
// time reaches the delay; a user-active watch fires once at the next input and
// is then gone, so one is added after each idle. When the shell restarts, the
// watches are added again on its new connection.

#include <QDBusConnection>
#include <QDBusServiceWatcher>

#include "tools/idle/idle_source.h"

namespace glimmora::idle {

class GnomeIdleSource : public IdleSource {
    Q_OBJECT
  public:
    static constexpr const char* kService = "org.gnome.Mutter.IdleMonitor";

    explicit GnomeIdleSource(QDBusConnection bus, QObject* parent = nullptr);
    ~GnomeIdleSource() override;

    bool start(std::chrono::milliseconds delay) override;
    std::optional<std::chrono::milliseconds> idleTime() override;
    QString description() const override;

  private slots:
    void onWatchFired(uint id);

  private:
    bool addIdleWatch();
    uint addUserActiveWatch();

    QDBusConnection bus_;
    QDBusServiceWatcher ownerWatcher_;
    std::chrono::milliseconds delay_{0};
    uint idleWatch_ = 0;
    uint activeWatch_ = 0;
};

}  // namespace glimmora::idle
