// The end of a full-screen run on a private X server: the exit conditions,
// the signals, and input during a transition with the exit link and banner.

#include "tests/app/saver_xvfb_fixture.h"

namespace glimmora::test {
namespace {

// --- exit conditions ------------------------------------------------------------

struct ExitCase {
    const char* name;
    std::string settings;
    // Input that must not end the run (xdotool arguments, in order).
    std::vector<std::string> harmless;
    // Text the player writes to its error output after the harmless input, if any.
    const char* reported;
    // Input that ends the run.
    std::string ending;
};

void PrintTo(const ExitCase& c, std::ostream* out) {
    *out << c.name;
}

class ExitConditions : public SaverOnXvfb, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitConditions, EndTheRunExactlyAsConfigured) {
    const ExitCase& c = GetParam();
    const std::string saver =
        buildSaver("Seconds = 1\nEffectSpeed = 10\nEffect = [115]\n" + c.settings);
    xdotool("mousemove 400 300");
    auto player = startPlayer(saver, {"/s"});
    ASSERT_TRUE(waitForItem(0)) << playerErrors();
    for (const std::string& input : c.harmless) xdotool(input);
    if (c.reported) {
        EXPECT_TRUE(
            waitUntil([&] { return playerErrors().find(c.reported) != std::string::npos; }, kLong))
            << playerErrors();
    }
    // Two more items later the input has long been handled, and the run goes on.
    EXPECT_TRUE(waitForItemChanges(2)) << playerErrors();
    ASSERT_TRUE(player->running()) << "ended by harmless input; " << playerErrors();
    xdotool(c.ending);
    EXPECT_EQ(player->waitForExit(kLong), std::optional<int>(0)) << playerErrors();
}

INSTANTIATE_TEST_SUITE_P(
    Xvfb, ExitConditions,
    ::testing::Values(ExitCase{"JitterOfFivePixels",
                               exits(true, false, false, false),
                               {"mousemove 405 300", "mousemove 395 305", "mousemove 400 295",
                                "mousemove 405 295", "mousemove 395 305"},
                               nullptr,
                               "mousemove 406 300"},
                      ExitCase{"EscapeOnly",
                               exits(false, false, false, true),
                               {"key a", "key Return", "key F2", "mousemove 100 100", "click 1",
                                "click 3", "click 2", "click 4", "mousemove 700 500"},
                               nullptr,
                               "key Escape"},
                      // The screen-capture key is the system's, never input of the show.
                      ExitCase{"PrintScreenIsNoKey",
                               exits(false, false, true, false),
                               {"key Print", "key Print"},
                               nullptr,
                               "key a"},
                      ExitCase{"ButtonsButNotMoves",
                               exits(false, true, false, false),
                               {"mousemove 100 100", "key a", "click 4"},
                               nullptr,
                               "click 3"},
                      // A manifest that says nothing of exits gets all four.
                      ExitCase{"NoExitKeysEndsOnEscape", "", {}, nullptr, "key Escape"},
                      // All four off, which the author had to ask for: ESC still ends
                      // a full-screen run, and nothing else does.
                      ExitCase{"NoneSetStillEndsOnEscape",
                               "allow_no_exit = true\n" + exits(false, false, false, false),
                               {"key a", "mousemove 100 100", "click 1", "click 3"},
                               nullptr,
                               "key Escape"}),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return info.param.name; });

// --- signals ---------------------------------------------------------------------

// SIGTERM, SIGINT and SIGHUP end the show as closing it would (temporary
// files gone), but neither open the exit link nor show the exit banner: the
// system ended the run, not the user.
TEST_F(SaverOnXvfb, SignalsEndTheShowThroughItsShutdown) {
    writeSolidPicture(dir_.file("show/banner.png"), kBannerColour, kBannerWidth, kBannerHeight,
                      "PNG");
    const std::string saver = buildSaver(
        "Seconds = 1\nEffectSpeed = 3\nEffect = [115]\n" + exits(false, false, false, true) +
        "ExitLink = \"" + std::string(kExitLink) + "\"\nexit_banner = \"banner.png\"\n");
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        auto player = startPlayer(saver, {"/s"});
        ASSERT_TRUE(waitForItem(0)) << playerErrors();
        std::this_thread::sleep_for(std::chrono::milliseconds(300 * signal % 1100));
        ::kill(player->pid(), signal);
        EXPECT_EQ(player->waitForExit(kLong), std::optional<int>(0))
            << "signal " << signal << ": " << playerErrors();
        expectNoExtractedMedia();
        EXPECT_FALSE(privateTempHas("SSDATA.DAT"));
    }
    EXPECT_EQ(readText(openedLog()), "");
}

// --- the end of a run during a transition, with exit link and exit banner --------

enum class BannerClose { Picture, Glyph, Escape };

void PrintTo(BannerClose how, std::ostream* out) {
    *out << (how == BannerClose::Picture ? "picture"
             : how == BannerClose::Glyph ? "glyph"
                                         : "Escape");
}

class ExitBanner : public SaverOnXvfb, public ::testing::WithParamInterface<BannerClose> {};

TEST_P(ExitBanner, KeyDuringTransitionEndsRunWithLinkAndOneBanner) {
    writeSolidPicture(dir_.file("show/banner.png"), kBannerColour, kBannerWidth, kBannerHeight,
                      "PNG");
    writeText(dir_.file("show/tune.mid"), "MThd\0\0\0\6");
    writeText(dir_.file("show/ding.wav"), "RIFF....WAVE");
    // Speed 1 on an 800 pixel wide screen: 800 steps of at least 9 ms each.
    const std::string saver = buildSaver(
        "Seconds = 1\nEffectSpeed = 1\nEffect = [115]\n" + exits(false, false, true, true) +
            "ExitLink = \"" + std::string(kExitLink) + "\"\nExitBannerLink = \"" + kBannerLink +
            "\"\nexit_banner = \"banner.png\"\n",
        "[[melody]]\nfile = \"tune.mid\"\n[[sound]]\nfile = \"ding.wav\"\n");
    xdotool("mousemove 400 300");
    auto player = startPlayer(saver, {"/s"});

    // The crossfade from the first item to the second: the whole screen a blend.
    bool firstItemSeen = false;
    ASSERT_TRUE(waitUntil(
        [&] {
            const RgbPicture screen = screenshot();
            const int item = itemOnScreen(screen);
            firstItemSeen = firstItemSeen || item == 0;
            const uint32_t centre = screen.empty() ? 0 : screen.at(400, 300);
            return firstItemSeen && item == -1 && !near(centre, kItemColours[0]) &&
                   !near(centre, kItemColours[1]) && !near(centre, 0);
        },
        kLong))
        << playerErrors();
    xdotool("key x");

    // The banner comes up centred over the hidden show. Meanwhile the crossfade
    // stops where it was: had it gone on to its end, the screen would have come
    // near the second item (the blend's share of it is read from green).
    const auto secondItemShare = [](uint32_t pixel) {
        const int from = int(kItemColours[0] >> 8 & 0xFF), to = int(kItemColours[1] >> 8 & 0xFF);
        return double(int(pixel >> 8 & 0xFF) - from) / (to - from);
    };
    const int left = (kScreenWidth - kBannerWidth) / 2, top = (kScreenHeight - kBannerHeight) / 2;
    RgbPicture withBanner;
    std::vector<double> shares;
    ASSERT_TRUE(waitUntil(
        [&] {
            withBanner = screenshot();
            if (withBanner.empty()) return false;
            if (!near(withBanner.at(100, 100), 0))
                shares.push_back(secondItemShare(withBanner.at(100, 100)));
            return near(withBanner.at(left + 5, top + 100), kBannerColour) &&
                   near(withBanner.at(left + 150, top + 190), kBannerColour) &&
                   !near(withBanner.at(left - 5, top + 100), kBannerColour);
        },
        kLong))
        << playerErrors();
    std::ostringstream seen;
    for (double share : shares) seen << share << " ";
    EXPECT_LT(shares.empty() ? 0.0 : *std::max_element(shares.begin(), shares.end()), 0.9)
        << "the transition was not stopped; shares of the second item seen: " << seen.str();
    EXPECT_EQ(itemOnScreen(withBanner), -1);
    EXPECT_TRUE(player->running());
    // The exit link was opened, once.
    EXPECT_TRUE(waitUntil(
        [&] { return readText(openedLog()).find(kExitLink) != std::string::npos; }, kLong));

    switch (GetParam()) {
        case BannerClose::Picture:
            xdotool("mousemove " + std::to_string(left + 60) + " " + std::to_string(top + 120) +
                    " click 1");
            break;
        case BannerClose::Glyph:  // 21 x 21, 8 from the top, 9 from the right edge
            xdotool("mousemove " + std::to_string(left + kBannerWidth - 9 - 11) + " " +
                    std::to_string(top + 8 + 10) + " click 1");
            break;
        case BannerClose::Escape:
            xdotool("key Escape");
            break;
    }
    // One banner only: closing it ends the program.
    EXPECT_EQ(player->waitForExit(kLong), std::optional<int>(0)) << playerErrors();
    const bool bannerLinkOpens = GetParam() == BannerClose::Picture;
    if (bannerLinkOpens) {
        EXPECT_TRUE(waitUntil(
            [&] { return readText(openedLog()).find(kBannerLink) != std::string::npos; }, kLong));
    }
    std::this_thread::sleep_for(300ms);  // a stray opener would have written by now
    const std::string opened = readText(openedLog());
    EXPECT_EQ(occurrences(opened, kExitLink), 1u) << opened;
    EXPECT_EQ(occurrences(opened, kBannerLink), bannerLinkOpens ? 1u : 0u) << opened;
    expectNoExtractedMedia();
}

INSTANTIATE_TEST_SUITE_P(Xvfb, ExitBanner,
                         ::testing::Values(BannerClose::Picture, BannerClose::Glyph,
                                           BannerClose::Escape),
                         [](const ::testing::TestParamInfo<BannerClose>& info) {
                             switch (info.param) {
                                 case BannerClose::Picture:
                                     return "ClosedByPicture";
                                 case BannerClose::Glyph:
                                     return "ClosedByGlyph";
                                 case BannerClose::Escape:
                                     return "ClosedByEscape";
                             }
                             return "";
                         });

}  // namespace
}  // namespace glimmora::test
