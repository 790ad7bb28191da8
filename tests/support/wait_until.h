#pragma once
// Polls a condition of another process (a window on a private server, a file,
// a compositor's tree) until it holds or the time is up.

#include <chrono>
#include <functional>
#include <thread>

namespace glimmora::test {

inline bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (true) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace glimmora::test
