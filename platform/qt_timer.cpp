/*
 * Runs a callback on a repeating QTimer, keeping the enabled flag and the interval here so that
 * either can be set first.
 */
#include "platform/qt_timer.h"

namespace glimmora {

QtTimer::QtTimer(std::function<void()> onTick) {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, std::move(onTick));
}

void QtTimer::setEnabled(bool enabled) {
    // Enabling a timer that is already enabled does not restart its countdown.
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // An interval of 0 never fires.
    if (enabled && interval_ > 0)
        timer_.start(int(interval_));
    else
        timer_.stop();
}

void QtTimer::setInterval(uint32_t milliseconds) {
    interval_ = milliseconds;
    if (!enabled_) return;
    if (milliseconds == 0)
        timer_.stop();
    else
        timer_.start(int(milliseconds));  // restarts the countdown
}

}  // namespace glimmora
