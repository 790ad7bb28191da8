#pragma once
// Time as the player sees it: a millisecond tick count and a sleep, and the
// same in microseconds for pacing transition steps finer than a tick. The real
// clock reads the monotonic clock; the virtual clock only moves when someone
// sleeps on it or advances it, so effects and whole shows run at full speed, and
// the same every time, in tests and in the headless renderer.

#include <atomic>
#include <cstdint>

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
// the next millisecond, so pacing gives the same tick counts as before.
class VirtualClock final : public Clock {
  public:
    explicit VirtualClock(uint32_t start = 0) : now_(start) {}
    uint32_t tickCount() override { return uint32_t(now_.load()); }
    void sleep(uint32_t milliseconds) override { now_ += milliseconds; }
    uint64_t microseconds() override { return now_.load() * 1000; }
    void sleepMicroseconds(uint32_t microseconds) override { now_ += (microseconds + 999) / 1000; }
    void advance(uint32_t milliseconds) { now_ += milliseconds; }

  private:
    std::atomic<uint64_t> now_;
};

}  // namespace glimmora
