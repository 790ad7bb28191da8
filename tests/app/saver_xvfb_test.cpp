// The real player on a private virtual X server: savers built with glimmora-pack
// from solid-colour pictures (so one screen pixel tells which item is up),
// driven with synthetic input (xdotool) and watched through screenshots (xwd).
// Each run has its own runtime and configuration folders and a stub `xdg-open`
// that writes the addresses it is asked to open into a log.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/support/gif_writer.h"
#include "tests/support/media_files.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"
#include "tests/support/x_cursor.h"
#include "tests/support/xvfb_server.h"
#include "tests/support/xwd.h"

namespace glimmora::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kPlayer = std::string(GLIMMORA_BINARY_DIR) + "/glimmora";
const std::string kPack = std::string(GLIMMORA_BINARY_DIR) + "/glimmora-pack";

constexpr int kScreenWidth = 800, kScreenHeight = 600;
// The items' colours (0xRRGGBB), far apart and far from grey, black and white.
constexpr uint32_t kItemColours[] = {0xD02020, 0x20B040, 0x2040D0};
constexpr uint32_t kBannerColour = 0xE0A000;
constexpr uint32_t kPreviewColour = 0x8020C0;
constexpr int kBannerWidth = 300, kBannerHeight = 200;
// The control strip: 193 x 41, centred, its lower edge 20 pixels above the bottom.
constexpr int kStripLeft = (kScreenWidth - 193) / 2, kStripTop = kScreenHeight - 41 - 20;
constexpr int kStripWidth = 193, kStripHeight = 41;
// Generous limits: the machine running the tests may be busy.
constexpr auto kLong = 30s;
// The daemon's deactivation ends the display mode within a second; a
// sanitizer build checks the whole heap at exit, which takes longer.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr auto kDeactivationLimit = 5s;
#else
constexpr auto kDeactivationLimit = 1s;
#endif

const char* const kExitLink = "https://example.org/exit-link";
const char* const kBannerLink = "https://example.org/banner-link";

bool near(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 6) return false;
    return true;
}

void writeSolidPicture(const std::string& path, uint32_t rgb, int width, int height,
                       const char* format) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor::fromRgb(rgb));
    ASSERT_TRUE(picture.save(QString::fromStdString(path), format)) << path;
}

void writeText(const std::string& path, const std::string& text) {
    writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::string readText(const std::string& path) {
    const auto bytes = readBytes(path);
    return {bytes.begin(), bytes.end()};
}

size_t occurrences(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// The four exit condition settings of a manifest, each set explicitly.
std::string exits(bool mouseMove, bool mouseButton, bool keyboard, bool escape) {
    const auto flag = [](bool on) { return on ? std::string("true\n") : std::string("false\n"); };
    return "ExitMouseMove = " + flag(mouseMove) + "ExitMouseButton = " + flag(mouseButton) +
           "ExitKeyboard = " + flag(keyboard) + "ExitESC = " + flag(escape);
}

// Polls until done() or the time is up; true when done() held.
// The item whose colour covers the screen (points over the whole screen, away
// from the control strip's place), -1 when no item fills it.
int itemOnScreen(const RgbPicture& screen) {
    if (screen.empty()) return -1;
    for (int item = 0; item < int(std::size(kItemColours)); ++item) {
        bool all = true;
        for (int y : {10, 150, 300, 450})
            for (int x : {10, 200, 400, 600, 790})
                all = all && near(screen.at(x, y), kItemColours[item]);
        if (all) return item;
    }
    return -1;
}

// One virtual screen, the folders of one run and the tools that look at it.
class SaverOnXvfb : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
        xvfb_ = std::make_unique<XvfbServer>(
            std::vector<std::string>(
                size_t(screenCount_),
                std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24"),
            serverArguments_);
        ASSERT_FALSE(xvfb_->display().empty()) << "Xvfb did not start";
        for (const char* folder : {"runtime", "config", "bin", "show", "data"})
            std::filesystem::create_directory(dir_.file(folder));
        chmod(dir_.file("runtime").c_str(), 0700);
        writeText(dir_.file("bin/xdg-open"),
                  "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + openedLog() + "'\n");
        chmod(dir_.file("bin/xdg-open").c_str(), 0755);
        const char* path = std::getenv("PATH");
        environment_ = {
            {"DISPLAY", xvfb_->display()},
            {"QT_QPA_PLATFORM", "xcb"},
            {"WAYLAND_DISPLAY", ""},
            {"XDG_RUNTIME_DIR", dir_.file("runtime")},
            {"XDG_CONFIG_HOME", dir_.file("config")},
            {"XDG_DATA_HOME", dir_.file("data")},
            {"XDG_CURRENT_DESKTOP", ""},
            {"PATH", dir_.file("bin") + ":" + (path ? path : "/usr/bin:/bin")},
            {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
            {"NO_AT_BRIDGE", "1"},
        };
    }

    std::optional<bool> cursorVisible() const { return test::cursorVisible(xvfb_->display()); }
    std::string openedLog() const { return dir_.file("opened.log"); }
    std::string privateTempFolder() const {
        return dir_.file("runtime") + "/glimmora-" + std::to_string(getuid());
    }
    std::string playerErrors() const { return readText(dir_.file("player.err")); }

    // Builds a saver from the given manifest settings and three solid-colour
    // items; extra is appended after the settings (files, more sections).
    std::string buildSaver(const std::string& settings, const std::string& extra = {},
                           const char* itemFormat = "png") {
        std::string manifest = "SaverName = \"Xvfb Show\"\nDisplayOrder = 0\nStretch = 1\n" +
                               std::string("BackColor1 = 0\nBackColor2 = 0\n") + settings + "\n" +
                               extra + "\n";
        for (size_t i = 0; i < std::size(kItemColours); ++i) {
            const std::string name = "item" + std::to_string(i) + "." + itemFormat;
            writeSolidPicture(dir_.file("show/" + name), kItemColours[i], 160, 120, itemFormat);
            manifest += "[[item]]\nfile = \"" + name + "\"\n";
        }
        writeText(dir_.file("show/show.toml"), manifest);
        const std::string saver = dir_.file("saver");
        const auto built = runCommand(kPack + " build " + dir_.file("show/show.toml") + " -o " +
                                      saver + " --engine " + kPlayer);
        EXPECT_EQ(built.status, 0) << built.err;
        return saver;
    }

    // The items in the order the screen shows them, each counted once per
    // showing, until count have been seen (true) or the player has ended or a
    // minute has passed (false).
    bool collectItemsShown(std::vector<int>& shown, size_t count, ChildProcess& player) {
        return waitUntil(
            [&] {
                const int item = itemOnScreen(screenshot());
                if (item >= 0 && (shown.empty() || shown.back() != item)) shown.push_back(item);
                return shown.size() >= count || !player.running();
            },
            60s);
    }

    std::unique_ptr<ChildProcess> startPlayer(const std::string& program,
                                              const std::vector<std::string>& arguments) {
        return std::make_unique<ChildProcess>(program, arguments, environment_,
                                              dir_.file("player.out"), dir_.file("player.err"));
    }

    // Runs an X tool (xdotool, xwd, ...) against this test's display.
    CommandResult x(const std::string& command) const {
        return runCommand("DISPLAY=" + xvfb_->display() + " " + command);
    }
    void xdotool(const std::string& arguments) const {
        const auto result = x("xdotool " + arguments);
        EXPECT_EQ(result.status, 0) << "xdotool " << arguments << ": " << result.err;
    }

    // The picture on X screen `screen` (each screen is a monitor).
    RgbPicture screenshot(int screen = 0) const {
        const std::string file = dir_.file("screen.xwd");
        const auto result = x("xwd -display " + xvfb_->display() + "." + std::to_string(screen) +
                              " -root -silent -out " + file);
        EXPECT_EQ(result.status, 0) << "xwd: " << result.err;
        return parseXwd(readBytes(file));
    }

    // Waits for the screen to settle on one item and stay there for a while.
    int settledItem(std::chrono::milliseconds timeout = kLong) const {
        int last = -2;
        Clock::time_point since = Clock::now();
        const auto end = Clock::now() + timeout;
        while (Clock::now() < end) {
            const int item = itemOnScreen(screenshot());
            if (item != last) {
                last = item;
                since = Clock::now();
            } else if (item >= 0 && Clock::now() - since > 700ms) {
                return item;
            }
            std::this_thread::sleep_for(50ms);
        }
        return -1;
    }

    bool waitForItem(int item, std::chrono::milliseconds timeout = kLong) const {
        return waitUntil([&] { return itemOnScreen(screenshot()) == item; }, timeout);
    }

    // Waits until the show has moved on by `changes` items: proof that the
    // player keeps running and has taken in the input sent before.
    bool waitForItemChanges(int changes, std::chrono::milliseconds timeout = kLong) const {
        int last = itemOnScreen(screenshot());
        return waitUntil(
            [&] {
                const int item = itemOnScreen(screenshot());
                if (item >= 0 && item != last) {
                    if (last >= 0) --changes;
                    last = item;
                } else if (last < 0) {
                    last = item;
                }
                return changes <= 0;
            },
            timeout);
    }

    // The names of the files and folders in the private temporary folder,
    // the player's own run folder included.
    std::vector<std::string> privateTempEntries() const {
        std::vector<std::string> names;
        std::error_code error;
        for (std::filesystem::recursive_directory_iterator it(privateTempFolder(), error), end;
             !error && it != end; it.increment(error))
            names.push_back(it->path().filename().string());
        return names;
    }
    bool privateTempHas(const std::string& name) const {
        const std::vector<std::string> names = privateTempEntries();
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    // After a run: no item, item sound, melody or exit banner file stays in the
    // private temporary folder, nor the run's own folder.
    void expectNoExtractedMedia() const {
        for (const std::string& name : privateTempEntries())
            for (const char* prefix : {"SSIMG", "SSSnd", "SSSND", "SSEB", "run-"})
                EXPECT_NE(name.rfind(prefix, 0), 0u) << "left behind: " << name;
    }

    int screenCount_ = 1;
    TempDir dir_;
    std::unique_ptr<XvfbServer> xvfb_;
    std::map<std::string, std::string> environment_;
    std::vector<std::string> serverArguments_;
};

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

// --- XScreenSaver's display mode --------------------------------------------------

// The real daemon on this test's display, run as an ordinary user (it starts
// no display mode as root) with a home of its own whose settings name our
// saver as the only mode. Activation shows the show in the daemon's window;
// deactivation ends our process at once, leaving nothing in its temporary folder.
TEST_F(SaverOnXvfb, XScreenSaverRunsTheShowAsItsDisplayMode) {
    if (access("/usr/bin/xscreensaver", X_OK) != 0) GTEST_SKIP() << "xscreensaver is not installed";
    const std::string user = "glimmora-xss";
    if (runCommand("id -u " + user).status != 0 &&
        runCommand("useradd --create-home " + user).status != 0)
        GTEST_SKIP() << "cannot make an ordinary user for the daemon (not root?)";
    const std::string uid = [&] {
        std::string out = runCommand("id -u " + user).out;
        return out.substr(0, out.find('\n'));
    }();
    // A home the user owns, outside this test's private folder.
    std::string pattern = "/tmp/glimmora-xss-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string home = pattern;
    struct RemoveHome {
        std::string path;
        ~RemoveHome() { std::filesystem::remove_all(path); }
    } removeHome{home};

    const std::string saver = buildSaver("Seconds = 30\n" + exits(true, true, true, true));
    const std::string show = home + "/glimmora-show";
    std::filesystem::copy_file(saver, show);
    writeText(home + "/.xscreensaver",
              "mode: one\nselected: 0\nlock: False\nsplash: False\nfade: False\n"
              "unfade: False\ntimeout: 0:30:00\nprograms: \"Glimmora\" " +
                  show + " --root \\n\n");
    std::filesystem::create_directory(home + "/runtime");
    ASSERT_EQ(runCommand("chown -R " + user + " " + home + " && chmod 755 " + home + " " + show +
                         " && chmod 700 " + home + "/runtime")
                  .status,
              0);
    const std::string asUser = "runuser -u " + user + " -- env DISPLAY=" + xvfb_->display() +
                               " HOME=" + home + " XDG_RUNTIME_DIR=" + home + "/runtime ";
    ChildProcess daemon("/usr/sbin/runuser",
                        {"-u", user, "--", "env", "DISPLAY=" + xvfb_->display(), "HOME=" + home,
                         "XDG_RUNTIME_DIR=" + home + "/runtime", "xscreensaver", "--no-splash"},
                        environment_, dir_.file("daemon.out"), dir_.file("daemon.err"));
    ASSERT_TRUE(waitUntil(
        [&] { return runCommand(asUser + "xscreensaver-command -time").status == 0; }, kLong))
        << readText(dir_.file("daemon.err"));

    // What the show's first picture is, composed without a display.
    const auto composed =
        runCommand(std::string(GLIMMORA_BINARY_DIR) + "/glimmora-render compose " + saver +
                   " --item 0 --size 800x600 -o " + dir_.file("composed.png"));
    ASSERT_EQ(composed.status, 0) << composed.err;
    const QImage expected(QString::fromStdString(dir_.file("composed.png")));
    ASSERT_EQ(expected.size(), QSize(kScreenWidth, kScreenHeight));
    const auto matchesComposition = [&](const RgbPicture& screen) {
        if (screen.empty()) return false;
        for (int y = 5; y < kScreenHeight; y += 59)
            for (int x = 5; x < kScreenWidth; x += 71)
                if (!near(screen.at(x, y), expected.pixel(x, y) & 0xFFFFFF)) return false;
        return true;
    };

    ASSERT_EQ(runCommand(asUser + "xscreensaver-command -activate").status, 0);
    ASSERT_TRUE(waitUntil([&] { return matchesComposition(screenshot()); }, kLong))
        << readText(dir_.file("daemon.err"));
    // This run's show: earlier ones of the same user may still be ending.
    const std::string pid = [&] {
        std::string out = runCommand("pgrep -u " + user + " -f '^" + show + " '").out;
        return out.substr(0, out.find('\n'));
    }();
    ASSERT_FALSE(pid.empty());
    // Running until it has ended; a process that ended but waits for the
    // daemon to collect its status counts as ended.
    const auto running = [&] {
        const std::string stat = readText("/proc/" + pid + "/stat");
        const size_t state = stat.rfind(')');
        return state != std::string::npos && state + 2 < stat.size() && stat[state + 2] != 'Z';
    };
    ASSERT_TRUE(running());
    // Input belongs to the daemon: the show does not end by itself on a key.
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(running());

    ASSERT_EQ(runCommand(asUser + "xscreensaver-command -deactivate").status, 0);
    const auto deactivated = Clock::now();
    EXPECT_TRUE(waitUntil([&] { return !running(); }, kDeactivationLimit))
        << "the show outlived the daemon's window";
    std::cout
        << "ended "
        << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - deactivated).count()
        << " ms after deactivation\n";
    std::error_code error;
    std::vector<std::string> left;
    for (const auto& entry :
         std::filesystem::directory_iterator(home + "/runtime/glimmora-" + uid, error))
        left.push_back(entry.path().filename().string());
    EXPECT_TRUE(left.empty()) << left.front();
}

// --- media items --------------------------------------------------------------

bool nearWithin(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

// An animated GIF (red and green frames, 400 ms each) fills the screen and
// changes on it; a blue 64 x 48 clip of four seconds (long enough to be seen on
// a busy machine) plays centred in its panel
// (PlaceVideoPanel, mode 2: 65 x 49 at (368, 276)) with the black backdrop
// around it, and the show goes on to the next picture when it ends. With an
// item sound and a MIDI melody playing, ESC leaves no media file behind.
TEST_F(SaverOnXvfb, GifFramesChangeAndAClipPlaysInItsPanel) {
    GifFrameSpec red = solidFrame(0, 0, 160, 120, 1), green = solidFrame(0, 0, 160, 120, 2);
    red.delayHundredths = green.delayHundredths = 40;
    writeBytes(dir_.file("show/anim.gif"), writeGif(160, 120, {red, green}, true));
    ASSERT_TRUE(
        makeMedia(clipPipeline("blue", 64, 48, 100, kAviEncoder), dir_.file("show/clip.avi")));
    ASSERT_TRUE(makeMedia(wavPipeline(300), dir_.file("show/enter.wav")));
    writeBytes(dir_.file("show/tune.mid"), shortMidi());
    writeSolidPicture(dir_.file("show/last.png"), kItemColours[0], 160, 120, "PNG");
    writeText(dir_.file("show/show.toml"),
              "SaverName = \"Media Show\"\nDisplayOrder = 0\nStretch = 1\nSeconds = 3\n"
              "BackColor1 = 0\nBackColor2 = 0\nLoop = true\n" +
                  exits(false, false, false, true) +
                  "[[item]]\nfile = \"anim.gif\"\n"
                  "[[item]]\nfile = \"clip.avi\"\nItemStretch = 2\n"
                  "[[item]]\nfile = \"last.png\"\nSoundIndex = 0\n"
                  "[[sound]]\nfile = \"enter.wav\"\n"
                  "[[melody]]\nfile = \"tune.mid\"\n");
    const std::string saver = dir_.file("saver");
    const auto built = runCommand(kPack + " build " + dir_.file("show/show.toml") + " -o " + saver +
                                  " --engine " + kPlayer);
    ASSERT_EQ(built.status, 0) << built.err;

    xdotool("mousemove 400 300");
    auto player = startPlayer(saver, {"/s"});
    bool sawRed = false, sawGreen = false;
    EXPECT_TRUE(waitUntil(
        [&] {
            const RgbPicture screen = screenshot();
            if (screen.empty()) return false;
            sawRed = sawRed || near(screen.at(400, 300), 0xFF0000);
            sawGreen = sawGreen || near(screen.at(400, 300), 0x00FF00);
            return sawRed && sawGreen;
        },
        kLong))
        << "GIF frames seen: red " << sawRed << ", green " << sawGreen << "\n"
        << playerErrors();

    RgbPicture clip;
    const auto clipShown = [&] {
        clip = screenshot();
        return !clip.empty() && nearWithin(clip.at(400, 300), 0x0000FF, 40) &&
               near(clip.at(100, 100), 0x000000);
    };
    ASSERT_TRUE(waitUntil(clipShown, kLong)) << playerErrors();
    for (auto [x, y] : {std::pair{370, 278}, {430, 322}, {400, 280}})
        EXPECT_TRUE(nearWithin(clip.at(x, y), 0x0000FF, 40)) << x << "," << y;
    for (auto [x, y] : {std::pair{364, 300}, {437, 300}, {400, 272}, {400, 329}})
        EXPECT_TRUE(near(clip.at(x, y), 0x000000)) << x << "," << y;
    // The clip ends after four seconds and the next item follows.
    EXPECT_TRUE(waitForItem(0, kLong)) << playerErrors();

    xdotool("key Escape");
    EXPECT_EQ(player->waitForExit(kLong), std::optional<int>(0)) << playerErrors();
    expectNoExtractedMedia();
}

}  // namespace
}  // namespace glimmora::test
