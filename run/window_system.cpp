#include "run/window_system.h"

namespace glimmora {

bool needsX11Window(const StartupRequest& request) {
    return request.hack || (request.mode == RunMode::Preview && request.parentWindow.has_value());
}

std::string x11OnlyRefusal(const StartupRequest& request) {
    if (request.hack)
        return "XScreenSaver's display mode draws into an X11 window, and there is no X server "
               "here: on Wayland, run the show itself (/s) from the session's idle daemon.";
    return "The preview is drawn inside another program's X11 window, and there is no X server "
           "here: Wayland has no preview inside another program's window.";
}

WindowSystemChoice chooseWindowSystem(const StartupRequest& request,
                                      const SessionDisplays& displays) {
    WindowSystemChoice choice;
    if (!displays.qtPlatform.empty()) return choice;
    if (needsX11Window(request)) {
        // The window id names an X11 window: in a Wayland session, XWayland's.
        if (!displays.x11.empty())
            choice.qtPlatform = "xcb";
        else if (!displays.wayland.empty())
            choice.refusal = x11OnlyRefusal(request);
        else
            choice.qtPlatform = "offscreen";
        return choice;
    }
    // Without a display the toolkit would abort at start; the off-screen
    // platform lets the player still report what it read.
    if (displays.x11.empty() && displays.wayland.empty()) choice.qtPlatform = "offscreen";
    return choice;
}

}  // namespace glimmora
