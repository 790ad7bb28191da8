#pragma once
// The desktops whose wallpaper is a setting reached through a command-line
// tool: the GSettings desktops (GNOME, Budgie, Cinnamon, MATE) through
// `gsettings`, KDE Plasma through its scripting interface on the session bus
// (`dbus-send`), Xfce through `xfconf-query`, and the Wayland compositors of
// desktop/compositor_wallpapers.h.

#include <memory>
#include <string>

#include "desktop/command_runner.h"
#include "desktop/desktop_wallpaper.h"

namespace glimmora {

// A file URI for an absolute path: "file://" and the path with every byte
// outside the unreserved characters and '/' percent-encoded.
std::string fileUri(const std::string& path);

// The implementation for kind, running its commands through runner (which
// must outlive it); null for DesktopKind::BareX, which needs the X server.
std::unique_ptr<DesktopWallpaper> commandWallpaperFor(DesktopKind kind, CommandRunner& runner);

}  // namespace glimmora
