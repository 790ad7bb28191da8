// The presentation on a private X server: its control strip's buttons, a
// click outside it, and a package file opened from its desktop entry.

#include "tests/app/saver_xvfb_fixture.h"

namespace glimmora::test {
namespace {

// --- presentation --------------------------------------------------------------

// The strip's five buttons, left to right, share its width.
enum StripButton { Play, Pause, Back, Next, Close };

std::string stripButtonPoint(StripButton button) {
    const int x = kStripLeft + 3 + (kStripWidth - 6) * (2 * int(button) + 1) / 10;
    return std::to_string(x) + " " + std::to_string(kStripTop + kStripHeight / 2);
}

// The strip is up when its place differs from the item around it.
bool stripVisible(const RgbPicture& screen, uint32_t itemColour) {
    if (screen.empty()) return false;
    int differing = 0, total = 0;
    for (int y = kStripTop + 1; y < kStripTop + kStripHeight - 1; y += 4)
        for (int x = kStripLeft + 1; x < kStripLeft + kStripWidth - 1; x += 4, ++total)
            differing += !near(screen.at(x, y), itemColour);
    const bool around = near(screen.at(kStripLeft - 3, kStripTop + 20), itemColour) &&
                        near(screen.at(kStripLeft + kStripWidth + 2, kStripTop + 20), itemColour) &&
                        near(screen.at(kStripLeft + 90, kStripTop - 3), itemColour) &&
                        near(screen.at(kStripLeft + 90, kStripTop + kStripHeight + 2), itemColour);
    return around && differing > total * 9 / 10;
}

// How many pixels of each of the five buttons stand out from the strip's face
// (its most common grey): the glyphs, when they can be made out.
std::vector<int> glyphPixelsPerButton(const RgbPicture& screen) {
    const auto grey = [](uint32_t p) {
        return int((p >> 16 & 0xFF) * 3 + (p >> 8 & 0xFF) * 6 + (p & 0xFF)) / 10;
    };
    const int top = kStripTop + 3, bottom = kStripTop + kStripHeight - 3;
    const int left = kStripLeft + 3, width = kStripWidth - 6;
    std::map<int, int> histogram;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < left + width; ++x) ++histogram[grey(screen.at(x, y))];
    const int face = std::max_element(histogram.begin(), histogram.end(), [](auto& a, auto& b) {
                         return a.second < b.second;
                     })->first;
    std::vector<int> counts;
    for (int button = 0; button < 5; ++button) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left + width * button / 5; x < left + width * (button + 1) / 5; ++x)
                count += std::abs(grey(screen.at(x, y)) - face) > 80;
        counts.push_back(count);
    }
    return counts;
}

TEST_F(SaverOnXvfb, PresentationStripActionsAndClickOutside) {
    const std::string saver = buildSaver(
        "Seconds = 2\nEffectSpeed = 10\nEffect = [115]\nPresentationAllowed = true\n" +
        exits(true, true, true, false) + "ExitLink = \"" + std::string(kExitLink) + "\"\n");
    const std::string presentation = dir_.file("Show.EXE");
    std::filesystem::copy_file(saver, presentation);
    chmod(presentation.c_str(), 0755);
    xdotool("mousemove 400 300");
    auto player = startPlayer(presentation, {});
    ASSERT_TRUE(waitForItem(0)) << playerErrors();
    EXPECT_FALSE(stripVisible(screenshot(), kItemColours[0]));
    EXPECT_EQ(cursorVisible(), std::optional<bool>(false));

    // A move shows the strip; moves and keys do not end a presentation.
    xdotool("mousemove 100 100");
    ASSERT_TRUE(waitUntil(
        [&] {
            const RgbPicture screen = screenshot();
            const int item = itemOnScreen(screen);
            return item >= 0 && stripVisible(screen, kItemColours[item]);
        },
        kLong))
        << playerErrors();
    EXPECT_EQ(cursorVisible(), std::optional<bool>(true)) << "the cursor comes with the strip";
    for (int glyphPixels : glyphPixelsPerButton(screenshot()))
        EXPECT_GE(glyphPixels, 40) << "a button of the strip cannot be made out";
    xdotool("key a");

    const auto press = [&](StripButton button) {
        xdotool("mousemove " + stripButtonPoint(button) + " click 1");
    };
    press(Pause);
    const int paused = settledItem();
    ASSERT_GE(paused, 0);
    const auto after = [&](int steps) { return (paused + 3 + steps) % 3; };
    press(Next);
    EXPECT_EQ(settledItem(), after(1));
    press(Next);
    EXPECT_EQ(settledItem(), after(2));
    press(Back);
    EXPECT_EQ(settledItem(), after(1));
    // Paused: the show stays on its item well past the item's two seconds.
    std::this_thread::sleep_for(5s);
    EXPECT_EQ(itemOnScreen(screenshot()), after(1));
    EXPECT_TRUE(stripVisible(screenshot(), kItemColours[after(1)]))
        << "the strip hid under the cursor";
    EXPECT_EQ(cursorVisible(), std::optional<bool>(true));

    // A left click outside the strip is Next, also while paused.
    xdotool("mousemove 100 100 click 1");
    EXPECT_EQ(settledItem(), after(2));
    // Away from the strip, strip and cursor go five seconds after the last move.
    EXPECT_TRUE(waitUntil(
        [&] {
            return !stripVisible(screenshot(), kItemColours[after(2)]) &&
                   cursorVisible() == std::optional<bool>(false);
        },
        kLong))
        << "strip or cursor stayed up";
    // Play brings the next item at once and the show goes on from there.
    press(Play);
    EXPECT_TRUE(waitForItem(after(3), 10s));
    EXPECT_TRUE(waitForItem(after(4), 10s));
    ASSERT_TRUE(player->running()) << playerErrors();

    press(Close);
    EXPECT_EQ(player->waitForExit(kLong), std::optional<int>(0)) << playerErrors();
    EXPECT_TRUE(waitUntil(
        [&] { return readText(openedLog()).find(kExitLink) != std::string::npos; }, kLong));
}

// A package file opened as the desktop entry says: glimmora-pack's
// --package-only output of a folder, the entry's Exec line with %f filled in,
// a presentation with its strip. GLIMMORA_TEST_SCREENSHOTS=DIR keeps the
// screenshot with the strip as DIR/package-file-presentation.png.
TEST_F(SaverOnXvfb, PackageFileOpensAsPresentationFromItsDesktopEntry) {
    const std::string folder = dir_.file("show/Colours");
    std::filesystem::create_directory(folder);
    for (size_t i = 0; i < std::size(kItemColours); ++i)
        writeSolidPicture(folder + "/" + std::to_string(i) + ".png", kItemColours[i], 160, 120,
                          "png");
    const std::string file = dir_.file("Colours.glimmora");
    const auto built =
        runCommand(kPack + " build " + folder + " -o " + file + " --package-only --seconds 2");
    ASSERT_EQ(built.status, 0) << built.err;

    std::vector<std::string> exec;
    std::istringstream entry(
        readText(std::string(GLIMMORA_SOURCE_DIR) + "/data/glimmora-player.desktop"));
    for (std::string line; std::getline(entry, line);)
        if (line.starts_with("Exec=")) {
            std::istringstream words(line.substr(5));
            for (std::string word; words >> word;) exec.push_back(word == "%f" ? file : word);
        }
    ASSERT_GE(exec.size(), 2u);
    ASSERT_EQ(exec[0], "glimmora");
    xdotool("mousemove 400 300");
    auto player = startPlayer(kPlayer, std::vector<std::string>(exec.begin() + 1, exec.end()));
    ASSERT_TRUE(waitForItem(0)) << playerErrors();
    xdotool("mousemove 100 100");
    RgbPicture withStrip;
    ASSERT_TRUE(waitUntil(
        [&] {
            withStrip = screenshot();
            const int item = itemOnScreen(withStrip);
            return item >= 0 && stripVisible(withStrip, kItemColours[item]);
        },
        kLong))
        << playerErrors();
    if (const char* keep = std::getenv("GLIMMORA_TEST_SCREENSHOTS")) {
        QImage picture(withStrip.width, withStrip.height, QImage::Format_RGB32);
        for (int y = 0; y < withStrip.height; ++y)
            for (int x = 0; x < withStrip.width; ++x)
                picture.setPixel(x, y, 0xFF000000 | withStrip.at(x, y));
        picture.save(QString::fromStdString(std::string(keep) + "/package-file-presentation.png"));
    }
    xdotool("mousemove " + stripButtonPoint(Close) + " click 1");
    EXPECT_EQ(player->waitForExit(kLong), std::optional<int>(0)) << playerErrors();
}

}  // namespace
}  // namespace glimmora::test
