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
// OtherWayland: a Wayland compositor without a wallpaper setting the player
// knows; Wayland has no root window to paint instead.
enum class DesktopKind {
    Gnome,
    Budgie,
    Cinnamon,
    Mate,
    Plasma,
    Xfce,
    Sway,
    Hyprland,
    BareX,
    OtherWayland
};

// The first name of the list that names a known desktop decides; names are
// compared without regard to case. BareX when none does.
DesktopKind desktopKindFor(std::string_view xdgCurrentDesktop);

// What the session's environment says about its desktop.
struct SessionFacts {
    std::string_view xdgCurrentDesktop;  // $XDG_CURRENT_DESKTOP
    bool swaySocket = false;             // $SWAYSOCK is set: sway started this session
    bool hyprlandInstance = false;       // $HYPRLAND_INSTANCE_SIGNATURE is set
    bool wayland = false;                // $WAYLAND_DISPLAY is set
};

// XDG_CURRENT_DESKTOP decides where it names a known desktop; else sway and
// Hyprland are known by the variables they give their clients (a sway session
// need not set XDG_CURRENT_DESKTOP); else a Wayland session is OtherWayland
// and any other BareX.
DesktopKind sessionDesktopKind(const SessionFacts& facts);

}  // namespace glimmora
