// VirtualClock's barrier: the sleeps of other threads stop at it and wait there.

#include "core/clock.h"

namespace glimmora {

namespace {

// The clock whose barrier let this thread go for good; a thread lives shorter
// than the clock it sleeps on (a transition worker), so one is enough.
thread_local const VirtualClock* releasedFrom = nullptr;

}  // namespace

void VirtualClock::setBarrier(std::optional<uint64_t> milliseconds) {
    {
        std::lock_guard lock(mutex_);
        barrier_ = milliseconds;
        barrierOwner_ = std::this_thread::get_id();
    }
    barrierMoved_.notify_all();
}

bool VirtualClock::sleeperHeld() {
    std::lock_guard lock(mutex_);
    return held_ > 0 && barrier_ && now_.load() >= *barrier_;
}

void VirtualClock::releaseHeldSleepers() {
    {
        std::lock_guard lock(mutex_);
        ++releases_;
        // The waiters wake with a release newer than theirs and count themselves out.
        held_ = 0;
    }
    barrierMoved_.notify_all();
}

void VirtualClock::pass(uint64_t milliseconds) {
    if (milliseconds == 0) return;  // does not move the clock, so never waits
    std::unique_lock lock(mutex_);
    for (;;) {
        const bool free =
            !barrier_ || releasedFrom == this || std::this_thread::get_id() == barrierOwner_;
        const uint64_t now = now_.load();
        if (free || now + milliseconds < *barrier_) {
            now_ += milliseconds;
            return;
        }
        // Up to the barrier, then wait there: the sleep ends at the barrier at
        // the earliest, and goes on from it once the barrier has moved.
        if (*barrier_ > now) {
            milliseconds -= *barrier_ - now;
            now_.store(*barrier_);
        }
        ++held_;
        const uint64_t release = releases_;
        barrierMoved_.wait(
            lock, [&] { return !barrier_ || *barrier_ > now_.load() || releases_ != release; });
        if (releases_ != release) {
            releasedFrom = this;
        } else {
            --held_;
        }
        if (milliseconds == 0) return;
    }
}

}  // namespace glimmora
