#pragma once
// Idle time on Wayland compositors that offer only KDE's older idle protocol
// (org_kde_kwin_idle; sway 1.7 of Debian 12): one timeout object on the seat,
// whose idle and resumed events the compositor sends. Compositors hold idle
// back while a client's idle inhibitor is active.

#include <memory>

#include "tools/idle/idle_source.h"
#include "tools/idle/wayland_connection.h"

struct org_kde_kwin_idle;
struct org_kde_kwin_idle_timeout;

namespace glimmora::idle {

class KdeIdleSource : public IdleSource {
    Q_OBJECT
  public:
    explicit KdeIdleSource(std::unique_ptr<WaylandConnection> connection,
                           QObject* parent = nullptr);
    ~KdeIdleSource() override;

    bool start(std::chrono::milliseconds delay) override;
    void simulateActivity() override;
    QString description() const override;

  private:
    static void onIdle(void* data, org_kde_kwin_idle_timeout* timeout);
    static void onResumed(void* data, org_kde_kwin_idle_timeout* timeout);

    std::unique_ptr<WaylandConnection> connection_;
    org_kde_kwin_idle* manager_ = nullptr;
    org_kde_kwin_idle_timeout* timeout_ = nullptr;
};

}  // namespace glimmora::idle
