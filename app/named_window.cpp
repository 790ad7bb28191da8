/*
 * Tells, for a window id from the command line, whether the X server reports a size for it, and
 * words the failure when it does not.
 */
#include "app/named_window.h"

#include <cstdio>
#include <cstdlib>

#include "platform/x_window.h"

namespace glimmora {

std::optional<std::string> missingWindowMessage(const StartupRequest& request) {
    std::optional<uint64_t> window = request.parentWindow;
    // Display mode ignores parentWindow; id 0, the root window, becomes no window and passes
    // unchecked.
    if (request.hack)
        window = request.hackWindow != 0 ? std::optional(request.hackWindow) : std::nullopt;
    if (!window || !onX11() || xWindowSize(*window)) return std::nullopt;
    char id[64];
    std::snprintf(id, sizeof id, "0x%llx (%llu)", static_cast<unsigned long long>(*window),
                  static_cast<unsigned long long>(*window));
    const char* display = std::getenv("DISPLAY");
    return std::string("no X11 window has the id ") + id + " on display " +
           (display ? display : "?");
}

}  // namespace glimmora
