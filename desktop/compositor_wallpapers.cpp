#include "desktop/compositor_wallpapers.h"

#include <vector>

namespace glimmora {

namespace {

bool runOrExplain(CommandRunner& runner, const std::vector<std::string>& arguments,
                  std::string* error) {
    const CommandOutcome outcome = runner.run(arguments);
    if (outcome.status == 0) return true;
    if (error)
        *error = arguments[0] + (outcome.status < 0
                                     ? " could not be run"
                                     : " failed with status " + std::to_string(outcome.status));
    return false;
}

class SwayWallpaper final : public DesktopWallpaper {
  public:
    explicit SwayWallpaper(CommandRunner& runner) : runner_(runner) {}

    bool apply(const std::string& file, WallpaperStyle style, std::string* error) override {
        if (!swayTakesPathLiterally(file)) {
            if (error) *error = "sway cannot be given the wallpaper's path as it is: " + file;
            return false;
        }
        // Centred at natural size on black, or stretched over each output.
        std::vector<std::string> command = {"swaymsg", "output", "*", "bg", file};
        if (style == WallpaperStyle::Stretched)
            command.push_back("stretch");
        else
            command.insert(command.end(), {"center", "#000000"});
        return runOrExplain(runner_, command, error);
    }

  private:
    CommandRunner& runner_;
};

// hyprpaper shows pictures it has loaded ("preload") on monitors ("wallpaper
// MONITOR,FILE"; no monitor: all of them), and covers each monitor with the
// picture whatever the Stretch setting says. Pictures no monitor shows any
// more are unloaded, so that F2 after F2 does not pile them up.
class HyprlandWallpaper final : public DesktopWallpaper {
  public:
    explicit HyprlandWallpaper(CommandRunner& runner) : runner_(runner) {}

    bool apply(const std::string& file, WallpaperStyle, std::string* error) override {
        // The same file name is loaded afresh: its picture has changed.
        runner_.run({"hyprctl", "hyprpaper", "unload", file});
        if (!runOrExplain(runner_, {"hyprctl", "hyprpaper", "preload", file}, error) ||
            !runOrExplain(runner_, {"hyprctl", "hyprpaper", "wallpaper", "," + file}, error))
            return false;
        runner_.run({"hyprctl", "hyprpaper", "unload", "unused"});
        return true;
    }

  private:
    CommandRunner& runner_;
};

class NoWallpaperSetting final : public DesktopWallpaper {
  public:
    bool apply(const std::string& file, WallpaperStyle, std::string* error) override {
        if (error)
            *error =
                "This Wayland desktop has no wallpaper setting the player knows. The "
                "picture is saved as " +
                file;
        return false;
    }
};

}  // namespace

bool swayTakesPathLiterally(const std::string& path) {
    if (path.empty() || path.front() == ' ' || path.back() == ' ') return false;
    char previous = 0;
    for (const char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '.' || c == '_' || c == '+' ||
                           c == '-';
        // Runs of spaces become one space in sway's reading.
        if (!plain && !(c == ' ' && previous != ' ')) return false;
        previous = c;
    }
    return true;
}

std::unique_ptr<DesktopWallpaper> swayWallpaper(CommandRunner& runner) {
    return std::make_unique<SwayWallpaper>(runner);
}

std::unique_ptr<DesktopWallpaper> hyprlandWallpaper(CommandRunner& runner) {
    return std::make_unique<HyprlandWallpaper>(runner);
}

std::unique_ptr<DesktopWallpaper> noWallpaperSetting() {
    return std::make_unique<NoWallpaperSetting>();
}

}  // namespace glimmora
