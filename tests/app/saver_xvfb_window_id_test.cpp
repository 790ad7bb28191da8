// Window ids on the player's command line, on a private X server: in
// hexadecimal as xwininfo prints them and in decimal as xdotool does; an id
// that is no number or names no window ends the run at once, with a message
// and exit status 2, instead of a window that nobody asked for.

#include <cstdio>

#include "tests/app/saver_xvfb_fixture.h"

namespace glimmora::test {
namespace {

std::string hexadecimal(unsigned long id) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", id);
    return text;
}

TEST_F(SaverOnXvfb, WindowIdsInEitherBaseAndIdsThatNameNoWindow) {
    const std::string saver = buildSaver("Seconds = 2\nExitESC = true\n");
    ChildProcess parent("/usr/bin/xev",
                        {"-event", "keyboard", "-bw", "0", "-geometry", "400x300+60+40", "-name",
                         "glimmora-id-parent"},
                        environment_);
    unsigned long parentId = 0;
    ASSERT_TRUE(waitUntil(
        [&] {
            std::istringstream(x("xdotool search --name '^glimmora-id-parent$'").out) >> parentId;
            return parentId != 0;
        },
        kLong));

    // The preview given the parent in hexadecimal is drawn inside it.
    {
        auto preview = startPlayer(saver, {"/p", hexadecimal(parentId)});
        EXPECT_TRUE(waitUntil(
            [&] {
                return x("xwininfo -tree -id " + hexadecimal(parentId)).out.find("152x112+0+0") !=
                       std::string::npos;
            },
            kLong))
            << x("xwininfo -tree -id " + hexadecimal(parentId)).out << playerErrors();
        EXPECT_TRUE(preview->running());
    }

    // No window has this id: the client part of it is beyond any client the
    // server has seen.
    const std::string nowhere = "0x1fffffff";
    struct Refused {
        std::vector<std::string> arguments;
        std::string xscreensaverWindow;
        std::string said;
    };
    const std::vector<Refused> cases = {
        {{"/p", nowhere}, "", "no X11 window has the id 0x1fffffff"},
        {{"/p", "0"}, "", "no X11 window has the id 0x0"},
        {{"/a", nowhere}, "", "no X11 window has the id 0x1fffffff"},
        {{"--window-id", nowhere}, "", "no X11 window has the id 0x1fffffff"},
        {{"--root"}, nowhere, "no X11 window has the id 0x1fffffff"},
        {{"/p", "0x40000g"}, "", "/p needs an X11 window id"},
    };
    for (const Refused& c : cases) {
        std::map<std::string, std::string> environment = environment_;
        if (!c.xscreensaverWindow.empty())
            environment["XSCREENSAVER_WINDOW"] = c.xscreensaverWindow;
        ChildProcess player(saver, c.arguments, environment, dir_.file("player.out"),
                            dir_.file("player.err"));
        const std::string where =
            c.arguments[0] + " " + (c.arguments.size() > 1 ? c.arguments[1] : c.xscreensaverWindow);
        EXPECT_EQ(player.waitForExit(kLong), std::optional<int>(2)) << where;
        EXPECT_NE(playerErrors().find(c.said), std::string::npos)
            << where << ": " << playerErrors();
    }
}

}  // namespace
}  // namespace glimmora::test
