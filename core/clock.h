#pragma once
// Time as the player sees it: a millisecond tick count and a sleep, and the
// same in microseconds for pacing transition steps finer than a tick. The real
// clock reads the monotonic clock; the virtual clock only moves when someone
// sleeps on it or advances it, so effects and whole shows run at full speed, and
// the same every time, in tests and in the headless renderer.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

namespace glimmora {

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; wraps like a 32-bit tick count.
    virtual uint32_t tickCount() = 0;
    virtual void sleep(uint32_t milliseconds) = 0;
    // Microseconds since the same start, not wrapping.
    virtual uint64_t microseconds() = 0;
    virtual void sleepMicroseconds(uint32_t microseconds) = 0;
};

class SystemClock final : public Clock {
  public:
    uint32_t tickCount() override;
    void sleep(uint32_t milliseconds) override;
    uint64_t microseconds() override;
    void sleepMicroseconds(uint32_t microseconds) override;
};

// Moves in whole milliseconds only: a sleep in microseconds is rounded up to
// the next millisecond, so pacing reaches the same tick counts whether it
// sleeps in microseconds or in milliseconds (the recorded step times are
// tick counts).
//
// A barrier lets one thread keep others in step with it (the headless renderer
// fires its timers while a transition worker sleeps its way through the steps):
// a sleep on another thread that would take the clock to the barrier or past it
// moves the clock to the barrier, never back, and waits there until the barrier
// moves beyond the clock or is lifted. The thread that sets the barrier is the
// one that moves it on, so its own sleeps and advance() are never held. Without
// a barrier nothing ever waits.
class VirtualClock final : public Clock {
  public:
    explicit VirtualClock(uint32_t start = 0) : now_(start) {}
    uint32_t tickCount() override { return uint32_t(now_.load()); }
    void sleep(uint32_t milliseconds) override { pass(milliseconds); }
    uint64_t microseconds() override { return now_.load() * 1000; }
    void sleepMicroseconds(uint32_t microseconds) override { pass((microseconds + 999) / 1000); }
    void advance(uint32_t milliseconds) { now_ += milliseconds; }

    // The clock's milliseconds, not wrapping: the unit of the barrier.
    uint64_t milliseconds() const { return now_.load(); }
    // Sets, moves (either way) or lifts (nullopt) the barrier; the calling
    // thread becomes the one whose sleeps pass it.
    void setBarrier(std::optional<uint64_t> milliseconds);
    // True while another thread waits at the barrier with the clock standing
    // on it: until the barrier moves, the clock stays where it is.
    bool sleeperHeld();
    // Lets the threads waiting at the barrier now go on, and never holds them
    // again (for a thread that must wait for such a sleeper to finish).
    void releaseHeldSleepers();

  private:
    void pass(uint64_t milliseconds);

    std::atomic<uint64_t> now_;
    std::mutex mutex_;
    std::condition_variable barrierMoved_;
    std::optional<uint64_t> barrier_;
    std::thread::id barrierOwner_;
    int held_ = 0;
    uint64_t releases_ = 0;
};

}  // namespace glimmora
