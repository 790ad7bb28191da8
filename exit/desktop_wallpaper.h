#pragma once
// DesktopWallpaper: making a picture file the desktop's wallpaper, one
// implementation per kind of desktop. Which one a session needs is read from
// $XDG_CURRENT_DESKTOP, a colon-separated list of desktop names, most specific
// first ("ubuntu:GNOME", "Budgie:GNOME", "X-Cinnamon", "KDE", "XFCE").

#include <string>
#include <string_view>

namespace glimmora {

// How the wallpaper is shown: 1 centred at its natural size, 2 stretched over
// the whole screen.
enum class WallpaperStyle { Centred = 1, Stretched = 2 };

// The saver-wide Stretch setting decides: 1 stretches, anything else centres.
constexpr WallpaperStyle wallpaperStyleFor(int stretchSetting) {
    return stretchSetting == 1 ? WallpaperStyle::Stretched : WallpaperStyle::Centred;
}

class DesktopWallpaper {
  public:
    virtual ~DesktopWallpaper() = default;
    // Sets file (an absolute path) as the wallpaper in style. False, with a
    // reason in error, when the desktop did not take it.
    virtual bool apply(const std::string& file, WallpaperStyle style, std::string* error) = 0;
};

// The desktops whose wallpaper setting the player knows. BareX: none of them
// (a plain window manager): the X root window's background is the wallpaper.
enum class DesktopKind { Gnome, Budgie, Cinnamon, Mate, Plasma, Xfce, BareX };

// The first name of the list that names a known desktop decides; names are
// compared without regard to case.
DesktopKind desktopKindFor(std::string_view xdgCurrentDesktop);

}  // namespace glimmora
