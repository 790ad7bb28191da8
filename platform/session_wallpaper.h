#pragma once
// The DesktopWallpaper of the running session: the desktop's own setting where
// the session is one the player knows (desktop/desktop_wallpaper.h), on another
// Wayland compositor a notice that it cannot be set, else the X root
// window's background, as X wallpaper setters leave it: a pixmap kept after
// the program ends, set as the root's background and named in the
// _XROOTPMAP_ID and ESETROOT_PMAP_ID properties, which compositors and
// transparent terminals read.

#include <memory>

#include "desktop/command_runner.h"
#include "desktop/desktop_wallpaper.h"

namespace glimmora {

class RootWindowWallpaper final : public DesktopWallpaper {
  public:
    // Opens a connection of its own to the X server of $DISPLAY.
    bool apply(const std::string& file, WallpaperStyle style, std::string* error) override;
};

// runner must outlive the result.
std::unique_ptr<DesktopWallpaper> sessionWallpaper(CommandRunner& runner);

}  // namespace glimmora
