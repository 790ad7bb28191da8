#pragma once
// Timers under a VirtualClock, for tests and the headless renderer. A
// VirtualTimerScheduler owns its timers; advancing it moves the clock forward
// and fires every timer that falls due on the way, in the order of their due
// times (timers due at the same moment fire in creation order), each with the
// clock standing at its due time. A tick handler may enable, disable or re-time
// any timer, and may sleep on the clock; the scheduler follows the clock.
// Another thread may sleep on the clock too, kept in step by runAlongside().

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/clock.h"
#include "core/timer.h"

namespace glimmora {

class VirtualTimerScheduler;

class VirtualTimer final : public Timer {
  public:
    void setEnabled(bool enabled) override;
    bool enabled() const override { return enabled_; }
    void setInterval(uint32_t milliseconds) override;
    uint32_t interval() const override { return interval_; }

    void setTickHandler(std::function<void()> onTick) { onTick_ = std::move(onTick); }
    // Virtual time of the next tick; empty while the timer cannot fire.
    std::optional<uint64_t> dueAt() const;
    uint64_t tickCount() const { return ticks_; }

  private:
    friend class VirtualTimerScheduler;
    explicit VirtualTimer(VirtualTimerScheduler& scheduler) : scheduler_(scheduler) {}
    void fire();

    VirtualTimerScheduler& scheduler_;
    std::function<void()> onTick_;
    bool enabled_ = false;
    uint32_t interval_ = 1000;
    uint64_t due_ = 0;
    uint64_t ticks_ = 0;
};

class VirtualTimerScheduler {
  public:
    explicit VirtualTimerScheduler(VirtualClock& clock);

    // A new disabled timer with a 1000 ms interval; the scheduler owns it.
    VirtualTimer& createTimer(std::function<void()> onTick = {});

    // Milliseconds since the scheduler was made (64 bits: no wrap).
    uint64_t now();
    // Moves the clock forward by milliseconds, firing every timer due meanwhile.
    void advance(uint32_t milliseconds);
    // Moves the clock to the next due tick (if it is at most limit ms away) and
    // fires it. False when no timer falls due within the limit.
    bool runNext(uint32_t limit = UINT32_MAX);

    // For a thread that moves the clock by sleeping on it (a transition worker)
    // while this thread fires the timers. holdClock() stops the sleeps of other
    // threads where the clock stands now, so one started meanwhile cannot run
    // ahead. runAlongside() then lets them sleep up to the next due time, fires
    // the timers due then while they wait, and so on until running() turns
    // false; each timer fires with the clock at its due time, as advance() would.
    // Timers due after limit (scheduler time) are left, and the clock runs free
    // to the end. On return the clock is held again. releaseClock() lifts the hold.
    void holdClock();
    void runAlongside(const std::function<bool()>& running, uint64_t limit);
    void releaseClock();

  private:
    VirtualTimer* nextDue();

    VirtualClock& clock_;
    uint32_t lastTick_;
    uint64_t now_ = 0;
    std::vector<std::unique_ptr<VirtualTimer>> timers_;
};

}  // namespace glimmora
