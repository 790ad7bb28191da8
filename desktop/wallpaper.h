#pragma once
// Setting the picture on screen as the desktop wallpaper (the F2 key, where
// the package allows it). The wallpaper is written from the item itself, at
// its natural size and without the slideshow's picture flags, mask, logo or
// caption: a BMP item is copied unchanged, any other is decoded and saved as
// a BMP. The desktop is then told to show that file, centred or stretched as
// the Stretch setting says.

#include <cstdint>
#include <functional>
#include <string>

#include "core/bitmap32.h"
#include "desktop/desktop_wallpaper.h"
#include "package/package.h"
#include "picture/picture_decoder.h"

namespace glimmora {

inline constexpr const char* kWallpaperFileName = "Screen Saver Wallpaper.bmp";

// $XDG_DATA_HOME/glimmora/Screen Saver Wallpaper.bmp; without XDG_DATA_HOME
// (or with a relative one) ~/.local/share/glimmora/... Arguments are the
// environment values, null when not set.
std::string wallpaperFilePath(const char* xdgDataHome, const char* home);

struct WallpaperRequest {
    const Package& package;
    const PictureDecoderRegistry& decoders;
    DesktopWallpaper& desktop;
    int32_t currentPictureIndex;  // -1 while a video plays or before the first picture
    int32_t Stretch;              // the saver-wide setting
    std::string wallpaperFile;
    // Puts the notice on screen; called before anything is written.
    std::function<void()> showNotice;
};

enum class WallpaperOutcome { NoPicture, Set, Failed };

struct WallpaperResult {
    WallpaperOutcome outcome = WallpaperOutcome::NoPicture;
    std::string error;  // Failed: what went wrong, for the message box
};

// The whole of the F2 action. The item's temporary file ("SSWIMG" + Ext) is
// deleted whatever happens; an earlier wallpaper file stays as it was when the
// new one cannot be written.
WallpaperResult SetCurrentImageAsWallpaper(const WallpaperRequest& request);

// The wallpaper as the root window shows it on a screen of screen's size:
// centred at its natural size on black (cut at the edges when larger), or
// stretched over the whole screen.
void drawWallpaper(const Bitmap32& picture, WallpaperStyle style, Bitmap32& screen);

}  // namespace glimmora
