#pragma once
// The X11 window a command line names: the parent of a preview or a password
// run, XScreenSaver's window of a display mode. A run into a window that does
// not exist would draw into nothing anybody sees, so it ends at once instead.

#include <optional>
#include <string>

#include "run/run_mode.h"

namespace glimmora {

// Why the run cannot go on when the window its command line names is not on
// the X server; nothing when it is there, when the run names no window (the
// root window of --root included) or when the run is not on X11. The
// application object must exist.
std::optional<std::string> missingWindowMessage(const StartupRequest& request);

}  // namespace glimmora
