/*
 * Implements the real clock on steady_clock, so both counts share one start and ignore changes to
 * the system time, while the sleeps block the calling thread.
 */
#include "core/clock.h"

#include <chrono>
#include <thread>

namespace glimmora {

uint32_t SystemClock::tickCount() {
    using namespace std::chrono;
    // The cast keeps the low 32 bits, so the count restarts at 0 after about 49.7 days.
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SystemClock::sleep(uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

uint64_t SystemClock::microseconds() {
    using namespace std::chrono;
    return uint64_t(
        duration_cast<std::chrono::microseconds>(steady_clock::now().time_since_epoch()).count());
}

void SystemClock::sleepMicroseconds(uint32_t microseconds) {
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

}  // namespace glimmora
