// The full-screen show on a private X server: items in order through
// transitions, with and without shared-memory images, on two monitors, the
// wallpaper key and the preview in another program's window.

#include "tests/app/saver_xvfb_fixture.h"

namespace glimmora::test {
namespace {

// --- the show -----------------------------------------------------------------

TEST_F(SaverOnXvfb, FullScreenShowsTheItemsInOrderThroughTransitions) {
    const std::string saver = buildSaver("Seconds = 2\nEffectSpeed = 10\nEffect = [115, 9, 23]\n" +
                                         exits(false, false, false, true));
    xdotool("mousemove 400 300");
    auto player = startPlayer(saver, {"/s"});
    std::vector<int> shown;
    const bool enough = collectItemsShown(shown, 5, *player);
    EXPECT_TRUE(enough) << playerErrors();
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_EQ(cursorVisible(), std::optional<bool>(false)) << "the show keeps the cursor hidden";
    // The toolkit's windows carry the saver's name; the one shown has the states.
    std::istringstream windows(x("xdotool search --name '^Xvfb Show$'").out);
    std::string states;
    for (std::string window; windows >> window;)
        states += x("xprop -id " + window + " _NET_WM_STATE").out;
    EXPECT_NE(states.find("_NET_WM_STATE_SKIP_TASKBAR"), std::string::npos)
        << "the show has a task-bar entry: " << states;
    xdotool("key Escape");
    EXPECT_EQ(player->waitForExit(kLong), std::optional<int>(0)) << playerErrors();
    expectNoExtractedMedia();
}

// A server without shared-memory images (a display reached over the network
// has none the player can use): the screen paints through the toolkit's
// backing store instead, and the show looks the same.
class SaverWithoutSharedMemory : public SaverOnXvfb {
  protected:
    SaverWithoutSharedMemory() { serverArguments_ = {"-extension", "MIT-SHM"}; }
};

TEST_F(SaverWithoutSharedMemory, ShowsTheItemsThroughTransitionsAllTheSame) {
    const std::string saver = buildSaver("Seconds = 2\nEffectSpeed = 10\nEffect = [115, 9, 23]\n" +
                                         exits(false, false, false, true));
    ASSERT_EQ(x("xdpyinfo -display " + xvfb_->display()).out.find("MIT-SHM"), std::string::npos);
    xdotool("mousemove 400 300");
    auto player = startPlayer(saver, {"/s"});
    std::vector<int> shown;
    const bool enough = collectItemsShown(shown, 3, *player);
    EXPECT_TRUE(enough) << playerErrors();
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2}));
    xdotool("key Escape");
    EXPECT_EQ(player->waitForExit(kLong), std::optional<int>(0)) << playerErrors();
}

// --- two monitors -------------------------------------------------------------

// Two X screens of the same size: Qt sees two monitors, the primary first.
class SaverOnTwoScreens : public SaverOnXvfb, public ::testing::WithParamInterface<bool> {
  protected:
    SaverOnTwoScreens() { screenCount_ = 2; }
};

// The first picture fills both monitors; after it, pictures go to the primary
// and the second monitor in turn, each keeping its picture while the other
// changes. With the second monitor turned off, everything plays on the primary.
TEST_P(SaverOnTwoScreens, PicturesAlternateBetweenTheMonitorsUnlessTurnedOff) {
    const bool secondTurnedOff = GetParam();
    const std::string saver = buildSaver(
        "Seconds = 2\nEffectSpeed = 10\nEffect = [9]\n" + exits(false, false, false, true) +
        std::string(secondTurnedOff ? "DisableTwoMonitors = true\n" : ""));
    xdotool("mousemove 400 300");
    auto player = startPlayer(saver, {"/s"});
    // (primary's item, second's item) each time either changes. Only resting
    // states count: a screenshot taken while a monitor is in the middle of its
    // transition shows no whole item there, and the show never rests in such a
    // state. With the second monitor in use both must show a whole item; with
    // it turned off the second must show none, so a picture wrongly sent there
    // still shows up as a state of its own.
    std::vector<std::pair<int, int>> states;
    const bool enough = waitUntil(
        [&] {
            const std::pair<int, int> state{itemOnScreen(screenshot(0)),
                                            itemOnScreen(screenshot(1))};
            const bool resting = state.first >= 0 && (secondTurnedOff || state.second >= 0);
            if (resting && (states.empty() || states.back() != state)) states.push_back(state);
            return states.size() >= 5 || !player->running();
        },
        60s);
    EXPECT_TRUE(enough) << playerErrors();
    const std::vector<std::pair<int, int>> expected =
        secondTurnedOff
            ? std::vector<std::pair<int, int>>{{0, -1}, {1, -1}, {2, -1}, {0, -1}, {1, -1}}
            : std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {2, 1}, {2, 0}, {1, 0}};
    EXPECT_EQ(states, expected);
    xdotool("key Escape");
    EXPECT_EQ(player->waitForExit(kLong), std::optional<int>(0)) << playerErrors();
}

INSTANTIATE_TEST_SUITE_P(Xvfb, SaverOnTwoScreens, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("SecondTurnedOff")
                                               : std::string("BothInUse");
                         });

// --- F2: the picture on screen as the wallpaper ------------------------------------

// The width and height in a BMP file's info header.
std::pair<int, int> bmpSize(const std::vector<uint8_t>& bmp) {
    if (bmp.size() < 26 || bmp[0] != 'B' || bmp[1] != 'M') return {0, 0};
    const auto at = [&](size_t i) {
        return int(bmp[i] | bmp[i + 1] << 8 | bmp[i + 2] << 16 | uint32_t(bmp[i + 3]) << 24);
    };
    return {at(18), at(22)};
}

class WallpaperKey : public SaverOnXvfb, public ::testing::WithParamInterface<bool> {};

// On a bare X session the root window takes the wallpaper: centred at the
// picture's natural size, or stretched over the screen with Stretch 1.
TEST_P(WallpaperKey, SetsTheJpegItemAsTheRootWindowsWallpaperAndTheRunGoesOn) {
    const bool stretched = GetParam();
    std::string saver = buildSaver(
        "Seconds = 30\nWallpaperKeyAllowed = true\n" + exits(false, false, true, false), {}, "jpg");
    if (!stretched) {
        // Stretch 0 for the wallpaper; the show itself fits the items in the same way.
        std::string manifest = readText(dir_.file("show/show.toml"));
        manifest.replace(manifest.find("Stretch = 1"), 11, "Stretch = 0");
        writeText(dir_.file("show/show.toml"), manifest);
        ASSERT_EQ(runCommand(kPack + " build " + dir_.file("show/show.toml") + " -o " + saver +
                             " --engine " + kPlayer)
                      .status,
                  0);
    }
    xdotool("mousemove 400 300");
    auto player = startPlayer(saver, {"/s"});
    ASSERT_TRUE(waitUntil(
        [&] {
            const RgbPicture screen = screenshot();
            return !screen.empty() && near(screen.at(400, 300), kItemColours[0]);
        },
        kLong))
        << playerErrors();
    xdotool("keydown F2");
    // The notice: black text on white at (100, 200), over the picture.
    RgbPicture withNotice;
    ASSERT_TRUE(waitUntil(
        [&] {
            withNotice = screenshot();
            if (withNotice.empty() || !near(withNotice.at(101, 201), 0xFFFFFF)) return false;
            int dark = 0;
            for (int y = 200; y < 212; ++y)
                for (int x = 100; x < 300; ++x) dark += (withNotice.at(x, y) & 0x808080) == 0;
            return dark > 50;
        },
        kLong))
        << playerErrors();
    EXPECT_FALSE(near(withNotice.at(99, 199), 0xFFFFFF));
    const std::string wallpaper = dir_.file("data/glimmora/Screen Saver Wallpaper.bmp");
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(wallpaper); }, kLong));
    EXPECT_EQ(bmpSize(readBytes(wallpaper)), std::make_pair(160, 120));
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(player->running()) << playerErrors();
    // With ExitKeyboard on, F2 coming up ends the run; the root shows the picture.
    xdotool("keyup F2");
    EXPECT_EQ(player->waitForExit(kLong), std::optional<int>(0)) << playerErrors();
    const RgbPicture root = screenshot();
    ASSERT_FALSE(root.empty());
    EXPECT_TRUE(near(root.at(400, 300), kItemColours[0]));
    EXPECT_TRUE(near(root.at(321, 241), kItemColours[0]));
    EXPECT_EQ(near(root.at(5, 5), kItemColours[0]), stretched);
    EXPECT_EQ(near(root.at(795, 595), kItemColours[0]), stretched);
    if (!stretched) {
        EXPECT_TRUE(near(root.at(5, 5), 0));
    }
    const auto property = x("xprop -root _XROOTPMAP_ID ESETROOT_PMAP_ID");
    EXPECT_EQ(occurrences(property.out, "PIXMAP"), 2u) << property.out;
    for (const std::string& name : privateTempEntries())
        EXPECT_NE(name.rfind("SSWIMG", 0), 0u) << name;
}

INSTANTIATE_TEST_SUITE_P(Xvfb, WallpaperKey, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Stretched") : std::string("Centred");
                         });

// --- preview -------------------------------------------------------------------

TEST_F(SaverOnXvfb, PreviewFillsTheParentsCorner) {
    writeSolidPicture(dir_.file("show/preview.bmp"), kPreviewColour, 320, 240, "BMP");
    const std::string saver =
        buildSaver("Seconds = 2\nExitESC = true\n", "preview = \"preview.bmp\"\n");
    // The stand-in for the display settings' window: a plain 400 x 300 window
    // without a border. It listens to keys only: a window that takes the
    // redirection of its children's mapping would keep the preview unmapped.
    constexpr int kParentLeft = 60, kParentTop = 40;
    ChildProcess parent(
        "/usr/bin/xev",
        {"-event", "keyboard", "-bw", "0", "-geometry",
         "400x300+" + std::to_string(kParentLeft) + "+" + std::to_string(kParentTop), "-name",
         "glimmora-preview-parent"},
        environment_);
    std::string parentId;
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto found = x("xdotool search --name '^glimmora-preview-parent$'");
            std::istringstream(found.out) >> parentId;
            return !parentId.empty();
        },
        kLong));

    auto player = startPlayer(saver, {"/p", parentId});
    const auto at = [](int x, int y) { return std::make_pair(kParentLeft + x, kParentTop + y); };
    RgbPicture screen;
    const bool shown = waitUntil(
        [&] {
            screen = screenshot();
            if (screen.empty()) return false;
            for (auto [x, y] : {at(0, 0), at(151, 0), at(0, 111), at(151, 111), at(76, 56)})
                if (!near(screen.at(x, y), kPreviewColour)) return false;
            return true;
        },
        kLong);
    ASSERT_TRUE(shown) << playerErrors();
    // Only the 152 x 112 corner: the parent shows around it.
    for (auto [x, y] : {at(153, 56), at(76, 113), at(300, 200)})
        EXPECT_FALSE(near(screen.at(x, y), kPreviewColour)) << x << "," << y;
    EXPECT_TRUE(player->running());
    // The preview picture's temporary file is gone once it is shown.
    EXPECT_FALSE(privateTempHas("SSIMG.BMP"));
    // The display settings close the preview by destroying its parent.
    parent.kill();
    EXPECT_EQ(player->waitForExit(1s), std::optional<int>(0)) << playerErrors();
}

}  // namespace
}  // namespace glimmora::test
