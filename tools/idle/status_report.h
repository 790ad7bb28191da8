#pragma once
// --status: what the session offers, what a running watcher is doing and
// when its show would start.

#include <chrono>
#include <optional>
#include <string>

#include "tools/idle/runtime_files.h"

namespace glimmora::idle {

// "4 min 48 s", "90 s", "1 h 5 min".
std::string describeDuration(std::chrono::milliseconds duration);

// The line saying when the show starts, from the watcher's state, the idle
// time now (when the session tells it) and the clock.
std::string whenShowStarts(const StateLines& state, std::optional<std::chrono::milliseconds> idle,
                           long long nowMs);

// Prints the whole report to stdout; the exit status.
int printStatus();

}  // namespace glimmora::idle
