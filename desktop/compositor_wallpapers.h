#pragma once
// The wallpaper on Wayland compositors whose wallpaper is set by a command:
// sway through its own command `output * bg FILE MODE` (swaymsg), which has
// sway run swaybg on every output; Hyprland through hyprpaper, its wallpaper
// program, driven with `hyprctl hyprpaper`. Other compositors have no setting
// the player knows: the picture is still written, and the user is told so.

#include <memory>
#include <string>

#include "desktop/command_runner.h"
#include "desktop/desktop_wallpaper.h"

namespace glimmora {

// True when sway's command language takes path as it is. sway reads a
// background's path as words of a command (quotes, ';' and ',' separate
// commands) and expands it as a shell word ('$', '~', '*', ...): only letters,
// digits, single spaces and "/._+-" are sure to reach it unchanged.
bool swayTakesPathLiterally(const std::string& path);

std::unique_ptr<DesktopWallpaper> swayWallpaper(CommandRunner& runner);
std::unique_ptr<DesktopWallpaper> hyprlandWallpaper(CommandRunner& runner);
// For OtherWayland: says that this compositor's wallpaper cannot be set.
std::unique_ptr<DesktopWallpaper> noWallpaperSetting();

}  // namespace glimmora
