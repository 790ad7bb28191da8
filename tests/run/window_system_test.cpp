// The window system a run asks the toolkit for: runs inside another program's
// X11 window need X11 (XWayland in a Wayland session) or are refused; every
// other run lets the toolkit choose; the user's own choice is always kept.

#include "run/window_system.h"

#include <gtest/gtest.h>

namespace glimmora::test {
namespace {

struct Case {
    std::vector<std::string> arguments;
    std::string xscreensaverWindow;
    SessionDisplays displays;
    std::optional<std::string> platform;
    bool refused;
};

TEST(WindowSystem, RunsInAnotherProgramsWindowNeedX11) {
    const SessionDisplays x11{":0", "", ""}, wayland{"", "wayland-1", ""},
        both{":0", "wayland-1", ""}, none{"", "", ""}, forced{"", "wayland-1", "wayland"};
    const std::vector<Case> cases = {
        // The show, the dialog and a preview window of its own: the toolkit chooses.
        {{"/s"}, "", wayland, std::nullopt, false},
        {{"/s"}, "", both, std::nullopt, false},
        {{"/c"}, "", wayland, std::nullopt, false},
        {{"/p"}, "", wayland, std::nullopt, false},
        {{"/s"}, "", none, "offscreen", false},
        // A preview inside the display settings' window, XScreenSaver's window.
        {{"/p", "4194311"}, "", x11, "xcb", false},
        {{"/p", "4194311"}, "", both, "xcb", false},
        {{"/p", "4194311"}, "", wayland, std::nullopt, true},
        {{"/p", "4194311"}, "", none, "offscreen", false},
        {{"--root"}, "0x400007", both, "xcb", false},
        {{"--window-id", "77"}, "", wayland, std::nullopt, true},
        {{"--root"}, "", wayland, std::nullopt, true},
        // The user's QT_QPA_PLATFORM stays, whatever the run.
        {{"/p", "4194311"}, "", forced, std::nullopt, false},
        {{"/s"}, "", forced, std::nullopt, false},
    };
    for (const Case& c : cases) {
        const StartupRequest request =
            recogniseRunMode("/usr/bin/saver", c.arguments, c.xscreensaverWindow);
        const WindowSystemChoice choice = chooseWindowSystem(request, c.displays);
        const std::string where = c.arguments[0] + " DISPLAY=" + c.displays.x11 +
                                  " WAYLAND_DISPLAY=" + c.displays.wayland +
                                  " QT_QPA_PLATFORM=" + c.displays.qtPlatform;
        EXPECT_EQ(choice.qtPlatform, c.platform) << where;
        EXPECT_EQ(!choice.refusal.empty(), c.refused) << where;
    }
}

TEST(WindowSystem, RefusalsNameWhatWaylandLacks) {
    const SessionDisplays wayland{"", "wayland-1", ""};
    const std::string preview =
        chooseWindowSystem(recogniseRunMode("saver", {"/p", "12"}), wayland).refusal;
    const std::string hack =
        chooseWindowSystem(recogniseRunMode("saver", {"--root"}), wayland).refusal;
    EXPECT_NE(preview.find("preview"), std::string::npos) << preview;
    EXPECT_NE(preview.find("Wayland"), std::string::npos) << preview;
    EXPECT_NE(hack.find("XScreenSaver"), std::string::npos) << hack;
    EXPECT_NE(hack.find("/s"), std::string::npos) << hack;
}

}  // namespace
}  // namespace glimmora::test
