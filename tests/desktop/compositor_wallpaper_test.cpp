// The wallpaper on Wayland sessions: which desktop a session is taken for, the
// commands sway and Hyprland are given, the paths sway's command language
// would change, and the notice of a compositor without a known setting.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "desktop/command_wallpapers.h"
#include "desktop/compositor_wallpapers.h"

namespace glimmora::test {
namespace {

// One session and the desktop it should be taken for. The rows below fill it by position, so the
// order of the fields matters.
struct KindCase {
    const char* xdgCurrentDesktop;
    bool swaySocket, hyprland, wayland;
    DesktopKind expected;
};

TEST(SessionDesktopKind, NamedDesktopFirstThenCompositorVariablesThenWayland) {
    // An empty name with no compositor flag gives OtherWayland or BareX depending on wayland
    // alone, and i3 shows that a name without a kind of its own falls back the same way.
    const std::vector<KindCase> cases = {
        {"GNOME", false, false, true, DesktopKind::Gnome},
        {"KDE", false, false, true, DesktopKind::Plasma},
        {"sway", false, false, true, DesktopKind::Sway},
        {"", true, false, true, DesktopKind::Sway},
        {"Hyprland", false, true, true, DesktopKind::Hyprland},
        {"", false, true, true, DesktopKind::Hyprland},
        // A desktop's own name wins over variables inherited from elsewhere.
        {"XFCE", true, false, false, DesktopKind::Xfce},
        {"labwc:wlroots", false, false, true, DesktopKind::OtherWayland},
        {"", false, false, true, DesktopKind::OtherWayland},
        {"i3", false, false, false, DesktopKind::BareX},
        {"", false, false, false, DesktopKind::BareX},
    };
    for (const KindCase& c : cases)
        EXPECT_EQ(sessionDesktopKind({c.xdgCurrentDesktop, c.swaySocket, c.hyprland, c.wayland}),
                  c.expected)
            << "'" << c.xdgCurrentDesktop << "' sway " << c.swaySocket << " hyprland " << c.hyprland
            << " wayland " << c.wayland;
}

// Runs no program: it notes each argument list and replies at once, so tests see which commands
// were asked for and in what order. A list found in answers gets that reply, anything else status
// 0, which the wallpaper code takes as success.
struct RecordingRunner final : CommandRunner {
    CommandOutcome run(const std::vector<std::string>& arguments) override {
        commands.push_back(arguments);
        const auto answer = answers.find(arguments);
        return answer != answers.end() ? answer->second : CommandOutcome{0, ""};
    }
    std::vector<std::vector<std::string>> commands;
    std::map<std::vector<std::string>, CommandOutcome> answers;
};

const std::string kFile = "/home/u/.local/share/glimmora/Screen Saver Wallpaper.bmp";

TEST(SwayWallpaper, EveryOutputGetsThePictureInTheSettingsStyle) {
    const std::vector<std::pair<WallpaperStyle, std::vector<std::string>>> cases = {
        {WallpaperStyle::Stretched, {"swaymsg", "output", "*", "bg", kFile, "stretch"}},
        {WallpaperStyle::Centred, {"swaymsg", "output", "*", "bg", kFile, "center", "#000000"}},
    };
    for (const auto& [style, expected] : cases) {
        RecordingRunner runner;
        std::string error;
        EXPECT_TRUE(commandWallpaperFor(DesktopKind::Sway, runner)->apply(kFile, style, &error))
            << error;
        // The whole list is compared, so an additional command fails as well as a wrong one. The
        // star means every output to sway; the centred style also names the colour around the
        // picture.
        EXPECT_EQ(runner.commands, (std::vector<std::vector<std::string>>{expected}));
    }
}

TEST(SwayWallpaper, RefusedCommandOrUnsafePathIsAnErrorAndNothingRuns) {
    RecordingRunner refusing;
    // The key has to equal the command word for word; otherwise the runner would reply with
    // success and the refusal would not be tested.
    refusing.answers[{"swaymsg", "output", "*", "bg", kFile, "stretch"}] = {2, ""};
    std::string error;
    EXPECT_FALSE(commandWallpaperFor(DesktopKind::Sway, refusing)
                     ->apply(kFile, WallpaperStyle::Stretched, &error));
    EXPECT_NE(error.find("swaymsg"), std::string::npos) << error;

    RecordingRunner runner;
    // Cleared so that the checks below see the text of this second call.
    error.clear();
    EXPECT_FALSE(commandWallpaperFor(DesktopKind::Sway, runner)
                     ->apply("/home/u/$(reboot)/w.bmp", WallpaperStyle::Stretched, &error));
    EXPECT_TRUE(runner.commands.empty());
    EXPECT_NE(error.find("$(reboot)"), std::string::npos) << error;
}

TEST(SwayWallpaper, OnlyPathsSwayReadsUnchangedAreTaken) {
    // Single spaces inside a path are accepted, as in kFile, but a double or trailing one is not.
    // Quotes, separators, the backslash, ~, $, *, backticks, bytes outside ASCII and the empty
    // path are refused too.
    const std::vector<std::pair<std::string, bool>> cases = {
        {kFile, true},
        {"/data/pics-2/w_1+x.bmp", true},
        {"/home/u/a  b.bmp", false},  // two spaces become one
        {"/home/u/a b.bmp ", false},
        {"/home/u/it's.bmp", false},
        {"/home/u/\"q\".bmp", false},
        {"/home/u/a;exit.bmp", false},
        {"/home/u/a,b.bmp", false},
        {"~/w.bmp", false},
        {"/home/$USER/w.bmp", false},
        {"/home/u/*.bmp", false},
        {"/home/u/`id`.bmp", false},
        {"/home/u/a\\b.bmp", false},
        {"/home/u/\xC3\xA9t\xC3\xA9.bmp", false},
        {"", false},
    };
    for (const auto& [path, taken] : cases) EXPECT_EQ(swayTakesPathLiterally(path), taken) << path;
}

TEST(HyprlandWallpaper, LoadsShowsOnEveryMonitorAndUnloadsTheRest) {
    RecordingRunner runner;
    std::string error;
    ASSERT_TRUE(commandWallpaperFor(DesktopKind::Hyprland, runner)
                    ->apply(kFile, WallpaperStyle::Centred, &error))
        << error;
    // The order matters. Unloading the file first makes hyprpaper read it afresh when the same
    // path holds a new picture, preload has to come before wallpaper can show it, and unused
    // pictures go last, once the previous one is replaced. The empty name before the comma selects
    // every monitor.
    const std::vector<std::vector<std::string>> expected = {
        {"hyprctl", "hyprpaper", "unload", kFile},
        {"hyprctl", "hyprpaper", "preload", kFile},
        {"hyprctl", "hyprpaper", "wallpaper", "," + kFile},
        {"hyprctl", "hyprpaper", "unload", "unused"},
    };
    EXPECT_EQ(runner.commands, expected);

    RecordingRunner withoutHyprpaper;
    withoutHyprpaper.answers[{"hyprctl", "hyprpaper", "preload", kFile}] = {1, ""};
    EXPECT_FALSE(commandWallpaperFor(DesktopKind::Hyprland, withoutHyprpaper)
                     ->apply(kFile, WallpaperStyle::Centred, &error));
    EXPECT_NE(error.find("hyprctl"), std::string::npos) << error;
}

TEST(OtherWaylandWallpaper, SaysWhereThePictureIsAndRunsNothing) {
    RecordingRunner runner;
    std::string error;
    EXPECT_FALSE(commandWallpaperFor(DesktopKind::OtherWayland, runner)
                     ->apply(kFile, WallpaperStyle::Centred, &error));
    EXPECT_TRUE(runner.commands.empty());
    EXPECT_NE(error.find(kFile), std::string::npos) << error;
    // Two different answers: other Wayland desktops get an object whose apply refuses with a
    // message, while BareX gets none, so a caller has to test the pointer before using it.
    EXPECT_EQ(commandWallpaperFor(DesktopKind::BareX, runner), nullptr);
}

}  // namespace
}  // namespace glimmora::test
