#include "core/virtual_timer.h"

#include <algorithm>
#include <thread>

namespace glimmora {

void VirtualTimer::setEnabled(bool enabled) {
    if (enabled && !enabled_) due_ = scheduler_.now() + interval_;
    enabled_ = enabled;
}

void VirtualTimer::setInterval(uint32_t milliseconds) {
    interval_ = milliseconds;
    if (enabled_) due_ = scheduler_.now() + interval_;
}

std::optional<uint64_t> VirtualTimer::dueAt() const {
    if (!enabled_ || interval_ == 0) return std::nullopt;
    return due_;
}

void VirtualTimer::fire() {
    // The next tick is timed from this one; the handler may change that.
    due_ = scheduler_.now() + interval_;
    ++ticks_;
    if (onTick_) onTick_();
}

VirtualTimerScheduler::VirtualTimerScheduler(VirtualClock& clock)
    : clock_(clock), lastTick_(clock.tickCount()) {}

VirtualTimer& VirtualTimerScheduler::createTimer(std::function<void()> onTick) {
    timers_.push_back(std::unique_ptr<VirtualTimer>(new VirtualTimer(*this)));
    timers_.back()->setTickHandler(std::move(onTick));
    return *timers_.back();
}

uint64_t VirtualTimerScheduler::now() {
    // Follow the clock, including sleeps made on it behind the scheduler's back.
    const uint32_t tick = clock_.tickCount();
    now_ += uint32_t(tick - lastTick_);
    lastTick_ = tick;
    return now_;
}

VirtualTimer* VirtualTimerScheduler::nextDue() {
    VirtualTimer* best = nullptr;
    for (const auto& timer : timers_) {
        const auto due = timer->dueAt();
        if (due && (!best || *due < *best->dueAt())) best = timer.get();
    }
    return best;
}

bool VirtualTimerScheduler::runNext(uint32_t limit) {
    const uint64_t start = now();
    VirtualTimer* timer = nextDue();
    if (!timer || *timer->dueAt() > start + limit) return false;
    // A timer already overdue (the clock slept past it) fires now.
    if (*timer->dueAt() > start) clock_.advance(uint32_t(*timer->dueAt() - start));
    now();
    timer->fire();
    return true;
}

void VirtualTimerScheduler::advance(uint32_t milliseconds) {
    const uint64_t target = now() + milliseconds;
    // Every tick due at or before the target fires, those due at the target included.
    for (uint64_t current = now(); current <= target; current = now()) {
        if (!runNext(uint32_t(target - current))) break;
    }
    const uint64_t current = now();
    if (current < target) clock_.advance(uint32_t(target - current));
    now();
}

void VirtualTimerScheduler::holdClock() {
    clock_.setBarrier(clock_.milliseconds());
}

void VirtualTimerScheduler::releaseClock() {
    clock_.setBarrier(std::nullopt);
}

void VirtualTimerScheduler::runAlongside(const std::function<bool()>& running, uint64_t limit) {
    for (;;) {
        // The other thread may sleep up to the next due time, no further. A
        // timer already overdue holds it where it is.
        const uint64_t current = now();
        const VirtualTimer* next = nextDue();
        std::optional<uint64_t> barrier;
        if (next && *next->dueAt() <= limit)
            barrier = clock_.milliseconds() + (std::max(*next->dueAt(), current) - current);
        clock_.setBarrier(barrier);
        // Until it ends, or waits at the barrier: both last until this thread
        // moves on, so what happens next does not depend on the threads' speed.
        while (running() && !clock_.sleeperHeld()) std::this_thread::yield();
        if (!running()) break;
        while (runNext(0)) {
        }
    }
    holdClock();
}

}  // namespace glimmora
