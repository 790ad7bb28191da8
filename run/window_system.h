#pragma once
// Which window system a run asks the toolkit for. The show, the configuration
// dialog and a presentation run on X11 and on Wayland alike; a run inside a
// window of another program (a preview in the display settings' window,
// XScreenSaver's display mode) is given an X11 window id, which only the X
// server knows: such a run needs X11, through XWayland in a Wayland session,
// and cannot run where there is no X server at all.

#include <optional>
#include <string>

#include "run/run_mode.h"

namespace glimmora {

// The displays of the session, as the environment names them (empty: not set).
struct SessionDisplays {
    std::string x11;         // $DISPLAY
    std::string wayland;     // $WAYLAND_DISPLAY
    std::string qtPlatform;  // $QT_QPA_PLATFORM: the user's own choice, always kept
};

// True for a run that draws into another program's X11 window.
bool needsX11Window(const StartupRequest& request);

struct WindowSystemChoice {
    // The value for QT_QPA_PLATFORM; nothing leaves the toolkit's own choice.
    std::optional<std::string> qtPlatform;
    // Set when the run cannot be done in this session: why, for the user.
    std::string refusal;
};

WindowSystemChoice chooseWindowSystem(const StartupRequest& request,
                                      const SessionDisplays& displays);

// What a run that needs X11 says when the toolkit runs on Wayland all the same.
std::string x11OnlyRefusal(const StartupRequest& request);

}  // namespace glimmora
