#pragma once
// The engine's timers on a QTimer: the slide timer, the control strip's hide timer.

#include <QTimer>
#include <functional>

#include "core/timer.h"

namespace glimmora {

class QtTimer final : public Timer {
  public:
    explicit QtTimer(std::function<void()> onTick);
    void setEnabled(bool enabled) override;
    bool enabled() const override { return enabled_; }
    void setInterval(uint32_t milliseconds) override;
    uint32_t interval() const override { return interval_; }

  private:
    QTimer timer_;
    uint32_t interval_ = 1000;
    bool enabled_ = false;
};

}  // namespace glimmora
