/*
 * Sets the wallpaper by running the desktop's own command-line tool, with one DesktopWallpaper
 * class per way of doing it. commandWallpaperFor picks the class for a DesktopKind and hands it
 * the caller's CommandRunner, which the object keeps by reference. Its apply then builds argument
 * lists, runs them in order and stops at the first required command that fails, judging by exit
 * status. The reason goes to the optional error string, and steps already carried out are not
 * undone.
 */
#include "desktop/command_wallpapers.h"

#include "desktop/compositor_wallpapers.h"

#include <cstdio>
#include <sstream>
#include <vector>

namespace glimmora {

namespace {

using Arguments = std::vector<std::string>;

// A negative status means there is no exit status to quote; a positive one is quoted, so gsettings
// exiting with 1 gives "gsettings failed with status 1". On success error is left untouched, and
// it may be null.
bool runOrExplain(CommandRunner& runner, const Arguments& arguments, std::string* error) {
    const CommandOutcome outcome = runner.run(arguments);
    if (outcome.status == 0) return true;
    if (error) {
        *error = arguments[0] + (outcome.status < 0
                                     ? " could not be run"
                                     : " failed with status " + std::to_string(outcome.status));
    }
    return false;
}

// A GSettings desktop: the schema, the key naming the picture (as a file URI
// or a plain path), the key of the placement and its two values.
struct GsettingsKeys {
    const char* schema;
    const char* pictureKey;
    bool pictureAsUri;
    const char* darkPictureKey;  // set too when the schema has it; may be null
    const char* optionsKey;
};

constexpr GsettingsKeys kGnomeKeys = {"org.gnome.desktop.background", "picture-uri", true,
                                      "picture-uri-dark", "picture-options"};
constexpr GsettingsKeys kCinnamonKeys = {"org.cinnamon.desktop.background", "picture-uri", true,
                                         nullptr, "picture-options"};
// MATE's key takes a plain path, so pictureAsUri is false and the file name is passed without
// percent-encoding.
constexpr GsettingsKeys kMateKeys = {"org.mate.background", "picture-filename", false, nullptr,
                                     "picture-options"};

class GsettingsWallpaper final : public DesktopWallpaper {
  public:
    GsettingsWallpaper(const GsettingsKeys& keys, CommandRunner& runner)
        : keys_(keys), runner_(runner) {}

    bool apply(const std::string& file, WallpaperStyle style, std::string* error) override {
        const char* placement = style == WallpaperStyle::Stretched ? "stretched" : "centered";
        const std::string picture = keys_.pictureAsUri ? fileUri(file) : file;
        // The placement is written before the picture. If the first set fails, the || skips the
        // second and the picture setting stays as it was.
        if (!runOrExplain(runner_, {"gsettings", "set", keys_.schema, keys_.optionsKey, placement},
                          error) ||
            !runOrExplain(runner_, {"gsettings", "set", keys_.schema, keys_.pictureKey, picture},
                          error))
            return false;
        // Only newer versions have the dark-style picture; without it the set fails harmlessly.
        if (keys_.darkPictureKey &&
            runner_.run({"gsettings", "writable", keys_.schema, keys_.darkPictureKey}).status == 0)
            runner_.run({"gsettings", "set", keys_.schema, keys_.darkPictureKey, picture});
        // The dark-style picture has no say in the result: the main picture is already set by now,
        // so the status of the extra set is dropped.
        return true;
    }

  private:
    // Bound to one of the constexpr tables above, whose static storage keeps the reference valid;
    // a temporary GsettingsKeys would leave it dangling.
    const GsettingsKeys& keys_;
    CommandRunner& runner_;
};

// Plasma keeps a wallpaper per desktop (per screen and activity); its shell
// sets them from a script. The URI is percent-encoded, so it holds no quote or
// backslash that could end the script's string.
class PlasmaWallpaper final : public DesktopWallpaper {
  public:
    explicit PlasmaWallpaper(CommandRunner& runner) : runner_(runner) {}

    bool apply(const std::string& file, WallpaperStyle style, std::string* error) override {
        // The image plugin's fill modes: 0 stretches, 6 pads (centres at natural size).
        const int fillMode = style == WallpaperStyle::Stretched ? 0 : 6;
        const std::string script =
            "var all = desktops();\n"
            "for (var i = 0; i < all.length; i++) {\n"
            "  var d = all[i];\n"
            "  d.wallpaperPlugin = 'org.kde.image';\n"
            "  d.currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General'];\n"
            "  d.writeConfig('Image', '" +
            fileUri(file) +
            "');\n"
            "  d.writeConfig('FillMode', " +
            std::to_string(fillMode) +
            ");\n"
            "}\n";
        // With --print-reply dbus-send waits for the answer, so an error reply, or none within
        // 5000 ms, becomes a nonzero exit status that runOrExplain can report. The whole script
        // travels as one argument, typed by its "string:" prefix.
        return runOrExplain(runner_,
                            {"dbus-send", "--session", "--print-reply", "--reply-timeout=5000",
                             "--dest=org.kde.plasmashell", "/PlasmaShell",
                             "org.kde.PlasmaShell.evaluateScript", "string:" + script},
                            error);
    }

  private:
    CommandRunner& runner_;
};

// Xfce keeps one backdrop per monitor and workspace, each a property group
// ending in "last-image" and "image-style" (1 centred, 3 stretched).
class XfceWallpaper final : public DesktopWallpaper {
  public:
    explicit XfceWallpaper(CommandRunner& runner) : runner_(runner) {}

    bool apply(const std::string& file, WallpaperStyle style, std::string* error) override {
        // The listing gives one property name per line. It is needed first because the backdrops'
        // names depend on the monitors and workspaces and cannot be written down here.
        const CommandOutcome listed = runner_.run({"xfconf-query", "-c", "xfce4-desktop", "-l"});
        if (listed.status != 0) {
            if (error) *error = "xfconf-query could not list the desktop's backdrops";
            return false;
        }
        const std::string imageStyle = style == WallpaperStyle::Stretched ? "3" : "1";
        const std::string suffix = "/last-image";
        std::istringstream lines(listed.output);
        bool any = false;
        for (std::string property; std::getline(lines, property);) {
            // The size test must come first, since the subtraction in compare would wrap round for
            // a line shorter than the suffix. A line that is only the suffix is skipped too, as
            // its group would be empty.
            if (property.size() <= suffix.size() ||
                property.compare(property.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            // For example, "/backdrop/screen0/monitor0/workspace0/last-image" gives the group
            // "/backdrop/screen0/monitor0/workspace0", and the style goes to "image-style" under
            // it.
            const std::string group = property.substr(0, property.size() - suffix.size());
            // --create with a type lets the set work where the property does not exist yet, which
            // can be so for image-style. The first failure ends the loop, and backdrops handled
            // before it keep their new picture.
            if (!runOrExplain(runner_,
                              {"xfconf-query", "-c", "xfce4-desktop", "-p", group + "/image-style",
                               "--create", "-t", "int", "-s", imageStyle},
                              error) ||
                !runOrExplain(runner_,
                              {"xfconf-query", "-c", "xfce4-desktop", "-p", property, "--create",
                               "-t", "string", "-s", file},
                              error))
                return false;
            any = true;
        }
        // A listing that succeeds but holds no last-image property counts as a failure, since no
        // picture was set.
        if (!any && error) *error = "the Xfce desktop has no backdrop to set";
        return any;
    }

  private:
    CommandRunner& runner_;
};

}  // namespace

std::string fileUri(const std::string& path) {
    std::string uri = "file://";
    // The unsigned type matters: as a negative char, the byte C3 would be widened to FFFFFFC3 in
    // the format below and cut to "%FF" by the small buffer.
    for (const unsigned char c : path) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~' || c == '/';
        if (unreserved) {
            uri += char(c);
        } else {
            // The percent sign, two hex digits and the closing null fill the four bytes exactly. A
            // two-byte UTF-8 letter such as C3 A9 becomes "%C3%A9".
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri;
}

std::unique_ptr<DesktopWallpaper> commandWallpaperFor(DesktopKind kind, CommandRunner& runner) {
    switch (kind) {
        case DesktopKind::Gnome:
        // Budgie is set through the same schema and keys as GNOME.
        case DesktopKind::Budgie:
            return std::make_unique<GsettingsWallpaper>(kGnomeKeys, runner);
        case DesktopKind::Cinnamon:
            return std::make_unique<GsettingsWallpaper>(kCinnamonKeys, runner);
        case DesktopKind::Mate:
            return std::make_unique<GsettingsWallpaper>(kMateKeys, runner);
        case DesktopKind::Plasma:
            return std::make_unique<PlasmaWallpaper>(runner);
        case DesktopKind::Xfce:
            return std::make_unique<XfceWallpaper>(runner);
        case DesktopKind::Sway:
            return swayWallpaper(runner);
        case DesktopKind::Hyprland:
            return hyprlandWallpaper(runner);
        case DesktopKind::OtherWayland:
            return noWallpaperSetting();
        case DesktopKind::BareX:
            return nullptr;
    }
    // Each enumerator returns above, so only a value outside the enumeration gets here.
    return nullptr;
}

}  // namespace glimmora
