#pragma once
// What the player prints for --help, --version and a command line it cannot
// follow.

#include <optional>

#include "run/run_mode.h"

namespace glimmora {

// The exit status when the request ends the program before any run (help,
// version: 0 after printing to stdout; a bad command line: 2 after a message
// on stderr); nothing when a run starts.
std::optional<int> answerWithoutRun(const StartupRequest& request, const char* program);

}  // namespace glimmora
