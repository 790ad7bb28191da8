#pragma once
// Whether the session is a Wayland one, and where its compositor listens. A
// session is Wayland when $WAYLAND_DISPLAY names its compositor or when
// $XDG_SESSION_TYPE says so: programs started outside the session's own
// environment (an autostart entry run by an older session manager, a shell
// over ssh with only DISPLAY) may lack WAYLAND_DISPLAY, and then the
// compositor is the first wayland-N socket in $XDG_RUNTIME_DIR that takes a
// client. Such a session's X server (XWayland) sees only the input that goes
// to X11 windows: its idle time is never the session's.

#include <map>
#include <string>

namespace glimmora::idle {

struct WaylandSession {
    bool wayland = false;
    // The compositor's socket: $WAYLAND_DISPLAY, else the one found in the
    // runtime folder; empty when there is none.
    std::string display;
    bool found = false;  // display was found in the runtime folder, not given
};

// From the environment and the runtime folder.
WaylandSession findWaylandSession();

// The first socket named wayland-N (N a number; the lowest first) in
// runtimeFolder that a client can connect to; empty when none does.
std::string findCompositorSocket(const std::string& runtimeFolder);

// What a show started in this session gets in its environment over the
// watcher's own: the compositor's socket when the watcher found it itself,
// and Qt's Wayland platform (X11 when that fails) unless the user chose a
// platform, so that the show runs in the session's own window system.
std::map<std::string, std::string> showEnvironment(const WaylandSession& session);

}  // namespace glimmora::idle
