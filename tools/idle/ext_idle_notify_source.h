#pragma once
// Idle time on Wayland compositors with the standard idle protocol
// (ext-idle-notify-v1: Plasma 6, sway 1.8 and later, Hyprland, niri, COSMIC,
// labwc): one notification object on the seat, whose idled and resumed events
// the compositor sends; it holds idled back while an idle inhibitor is active.

#include <memory>

#include "tools/idle/idle_source.h"
#include "tools/idle/wayland_connection.h"

struct ext_idle_notifier_v1;
struct ext_idle_notification_v1;

namespace glimmora::idle {

class ExtIdleNotifySource : public IdleSource {
    Q_OBJECT
  public:
    explicit ExtIdleNotifySource(std::unique_ptr<WaylandConnection> connection,
                                 QObject* parent = nullptr);
    ~ExtIdleNotifySource() override;

    bool start(std::chrono::milliseconds delay) override;
    QString description() const override;

  private:
    static void onIdled(void* data, ext_idle_notification_v1* notification);
    static void onResumed(void* data, ext_idle_notification_v1* notification);

    std::unique_ptr<WaylandConnection> connection_;
    ext_idle_notifier_v1* notifier_ = nullptr;
    ext_idle_notification_v1* notification_ = nullptr;
};

}  // namespace glimmora::idle
