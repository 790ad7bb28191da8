// The real player on Wayland: a private headless sway (tests/support/
// sway_session.h), a virtual keyboard and pointer that exist before the
// player's window (tests/support/virtual_input.h), screenshots with grim.
// Savers are built with glimmora-pack from solid-colour pictures, so that one
// pixel tells which item is up; the first item's composition from
// glimmora-render is what the output must show.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/support/media_files.h"
#include "tests/support/run_command.h"
#include "tests/support/sway_session.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_input.h"
#include "tests/support/wait_until.h"

namespace glimmora::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kPlayer = std::string(GLIMMORA_BINARY_DIR) + "/glimmora";
const std::string kPack = std::string(GLIMMORA_BINARY_DIR) + "/glimmora-pack";
const std::string kRender = std::string(GLIMMORA_BINARY_DIR) + "/glimmora-render";

constexpr int kWidth = 1280, kHeight = 720;
const std::string kOutputSize = "1280x720";
constexpr uint32_t kItemColours[] = {0xD02020, 0x20B040, 0x2040D0};
constexpr uint32_t kBannerColour = 0xE0A000;
constexpr int kBannerWidth = 300, kBannerHeight = 200;
constexpr auto kLong = 30s;

bool near(uint32_t a, uint32_t b, int tolerance = 6) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

uint32_t rgbAt(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

void writeText(const std::string& path, const std::string& text) {
    writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::string readText(const std::string& path) {
    const auto bytes = readBytes(path);
    return {bytes.begin(), bytes.end()};
}

std::string exits(bool mouseMove, bool mouseButton, bool keyboard, bool escape) {
    const auto flag = [](bool on) { return on ? std::string("true\n") : std::string("false\n"); };
    return "ExitMouseMove = " + flag(mouseMove) + "ExitMouseButton = " + flag(mouseButton) +
           "ExitKeyboard = " + flag(keyboard) + "ExitESC = " + flag(escape);
}

// The item whose colour covers the whole output, -1 when none does.
int itemOnOutput(const QImage& output) {
    if (output.isNull()) return -1;
    for (int item = 0; item < int(std::size(kItemColours)); ++item) {
        bool all = true;
        for (int y : {3, 180, 360, 540, 716})
            for (int x : {3, 320, 640, 960, 1276})
                all = all && near(rgbAt(output, x, y), kItemColours[item]);
        if (all) return item;
    }
    return -1;
}

// The colours at the points itemOnOutput looks at, for a failure's message.
std::string describeOutput(const QImage& output) {
    if (output.isNull()) return "no screenshot\n";
    std::string text;
    for (int y : {3, 180, 360, 540, 716})
        for (int x : {3, 320, 640, 960, 1276})
            text += std::to_string(x) + "," + std::to_string(y) + " " +
                    QColor(rgbAt(output, x, y)).name().toStdString() + (x == 1276 ? "\n" : "  ");
    return text;
}

// True when a compositor takes a client on the socket at path.
bool socketTakesClients(const std::string& path) {
    sockaddr_un address{};
    if (path.size() >= sizeof(address.sun_path)) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const bool taken = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return taken;
}

class SaverOnSway : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!SwaySession::installed() || access("/usr/bin/grim", X_OK) != 0)
            GTEST_SKIP() << "sway or grim is not installed";
        sway_ = std::make_unique<SwaySession>(outputs_, swayConfig_);
        if (!sway_->ready()) {
            if (sway_->why().starts_with("cannot")) GTEST_SKIP() << sway_->why();
            FAIL() << sway_->why();
        }
        // The compositor's user reads the wallpaper file: the folders are open to it.
        chmod(dir_.path().c_str(), 0755);
        for (const char* folder : {"runtime", "config", "show", "data", "bin"})
            std::filesystem::create_directory(dir_.file(folder));
        chmod(dir_.file("runtime").c_str(), 0700);
        chmod(dir_.file("data").c_str(), 0755);
        writeText(dir_.file("bin/xdg-open"),
                  "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + dir_.file("opened.log") + "'\n");
        chmod(dir_.file("bin/xdg-open").c_str(), 0755);
        environment_ = sway_->clientEnvironment();
        const char* path = std::getenv("PATH");
        environment_.insert({
            {"XDG_RUNTIME_DIR", dir_.file("runtime")},
            {"XDG_CONFIG_HOME", dir_.file("config")},
            {"XDG_DATA_HOME", dir_.file("data")},
            {"PATH", dir_.file("bin") + ":" + (path ? path : "/usr/bin:/bin")},
            {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
            {"NO_AT_BRIDGE", "1"},
        });
        // Both devices before any window: a keyboard that comes later only
        // gives the window key releases.
        input_ = std::make_unique<VirtualInput>(GLIMMORA_VIRTUAL_INPUT, sway_->display());
        ASSERT_TRUE(input_->ready()) << "the virtual keyboard and pointer could not be made";
        send("moveto 640 360 " + std::to_string(kWidth) + " " + std::to_string(kHeight));
    }

    void send(const std::string& command) { EXPECT_EQ(input_->send(command), "ok") << command; }

    std::string playerErrors() const { return readText(dir_.file("player.err")); }

    // Builds a saver of three solid-colour items from the manifest settings.
    std::string buildSaver(const std::string& settings, const std::string& extra = {}) {
        std::string manifest =
            "SaverName = \"Sway Show\"\nDisplayOrder = 0\nStretch = 1\nBackColor1 = 0\n"
            "BackColor2 = 0\n" +
            settings + "\n" + extra + "\n";
        for (size_t i = 0; i < std::size(kItemColours); ++i) {
            const std::string name = "item" + std::to_string(i) + ".png";
            QImage picture(160, 120, QImage::Format_RGB32);
            picture.fill(QColor::fromRgb(kItemColours[i]));
            EXPECT_TRUE(picture.save(QString::fromStdString(dir_.file("show/" + name))));
            manifest += "[[item]]\nfile = \"" + name + "\"\n";
        }
        writeText(dir_.file("show/show.toml"), manifest);
        const std::string saver = dir_.file("saver");
        const auto built = runCommand(kPack + " build " + dir_.file("show/show.toml") + " -o " +
                                      saver + " --engine " + kPlayer);
        EXPECT_EQ(built.status, 0) << built.err;
        return saver;
    }

    std::unique_ptr<ChildProcess> startPlayer(const std::string& program,
                                              const std::vector<std::string>& arguments) {
        return std::make_unique<ChildProcess>(program, arguments, environment_,
                                              dir_.file("player.out"), dir_.file("player.err"));
    }

    // What one output shows now (a null image when grim failed).
    QImage screenshot(const std::string& output = "HEADLESS-1") const {
        const std::string file = dir_.file("output.ppm");
        const auto result = sway_->run("grim -t ppm -o " + output + " " + file);
        EXPECT_EQ(result.status, 0) << "grim: " << result.err;
        return QImage(QString::fromStdString(file));
    }

    bool waitForItem(int item, std::chrono::milliseconds timeout = kLong) const {
        return waitUntil([&] { return itemOnOutput(screenshot()) == item; }, timeout);
    }

    std::vector<std::string> outputs_ = {kOutputSize};
    std::string swayConfig_;
    TempDir dir_;
    std::unique_ptr<SwaySession> sway_;
    std::unique_ptr<VirtualInput> input_;
    std::map<std::string, std::string> environment_;
};

// --- the show fills the output --------------------------------------------------

// A picture of four coloured quarters, stretched: every part of the output
// must show what glimmora-render composes for the same item and size.
TEST_F(SaverOnSway, ShowFillsTheOutputAsComposed) {
    QImage quarters(160, 120, QImage::Format_RGB32);
    const uint32_t colours[] = {0xC03030, 0x30A040, 0x3050C0, 0xE0C020};
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
            quarters.setPixel(x, y, 0xFF000000 | colours[(y / 60) * 2 + x / 80]);
    ASSERT_TRUE(quarters.save(QString::fromStdString(dir_.file("show/quarters.png"))));
    writeText(dir_.file("show/show.toml"),
              "SaverName = \"Sway Show\"\nStretch = 1\nSeconds = 30\nBackColor1 = 0\n"
              "BackColor2 = 0\n" +
                  exits(false, false, false, true) + "[[item]]\nfile = \"quarters.png\"\n");
    const std::string saver = dir_.file("saver");
    ASSERT_EQ(runCommand(kPack + " build " + dir_.file("show/show.toml") + " -o " + saver +
                         " --engine " + kPlayer)
                  .status,
              0);
    const auto composed = runCommand(kRender + " compose " + saver + " --item 0 --size " +
                                     kOutputSize + " -o " + dir_.file("composed.png"));
    ASSERT_EQ(composed.status, 0) << composed.err;
    const QImage expected(QString::fromStdString(dir_.file("composed.png")));
    ASSERT_EQ(expected.size(), QSize(kWidth, kHeight));

    auto player = startPlayer(saver, {"/s"});
    // Points all over the output, the edges and the quarters' borders included.
    // The pointer rests at the output's middle (see SetUp): the cursor is
    // hidden, so the block its arrow would cover shows the picture too.
    std::vector<std::pair<int, int>> points;
    for (int y = 0; y < kHeight; y += 37)
        for (int x = 0; x < kWidth; x += 53)
            points.insert(points.end(), {{x, y}, {kWidth - 1 - x, kHeight - 1 - y}});
    for (int y = kHeight / 2; y < kHeight / 2 + 24; y += 2)
        for (int x = kWidth / 2; x < kWidth / 2 + 16; x += 2) points.push_back({x, y});
    const auto matches = [&](const QImage& output, std::string* first) {
        if (output.size() != expected.size()) return false;
        for (auto [px, py] : points)
            if (!near(rgbAt(output, px, py), rgbAt(expected, px, py))) {
                if (first)
                    *first = std::to_string(px) + "," + std::to_string(py) + ": " +
                             QColor(rgbAt(output, px, py)).name().toStdString() + " instead of " +
                             QColor(rgbAt(expected, px, py)).name().toStdString();
                return false;
            }
        return true;
    };
    QImage output;
    std::string mismatch;
    EXPECT_TRUE(waitUntil(
        [&] {
            output = screenshot();
            return matches(output, &mismatch);
        },
        kLong))
        << mismatch << "\n"
        << playerErrors();
    send("key escape");
    EXPECT_EQ(player->waitForExit(kLong), std::optional<int>(0)) << playerErrors();
}

// --- the compositor going away --------------------------------------------------

// The show with a melody playing (its file in the run folder) loses its
// compositor: the process ends at once, and its run folder goes with it.
TEST_F(SaverOnSway, CompositorGoneEndsTheRunAndItsFolderGoes) {
    ASSERT_TRUE(makeMedia(wavPipeline(60000), dir_.file("show/tune.wav")));
    const std::string saver = buildSaver("Seconds = 1\n" + exits(false, false, false, true),
                                         "[[melody]]\nfile = \"tune.wav\"\n");
    auto player = startPlayer(saver, {"/s"});
    const std::string folder = dir_.file("runtime/glimmora-" + std::to_string(getuid()) + "/run-" +
                                         std::to_string(player->pid()));
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(folder + "/SSSND.wav"); }, kLong))
        << playerErrors();
    ASSERT_TRUE(waitForItem(0)) << playerErrors();

    // The compositor ends on SIGTERM in its own time: a watcher notes when
    // its socket stops taking clients, the player has ended and its run
    // folder has gone.
    const std::string display = sway_->display();
    std::optional<Clock::time_point> socketGone, playerGone, folderGone;
    const auto deadline = Clock::now() + 20s;
    std::thread watcher([&] {
        while (!(socketGone && playerGone && folderGone) && Clock::now() < deadline) {
            const auto now = Clock::now();
            if (!socketGone && !socketTakesClients(display)) socketGone = now;
            if (!playerGone && !player->running()) playerGone = now;
            if (!folderGone && !std::filesystem::exists(folder)) folderGone = now;
            std::this_thread::sleep_for(5ms);
        }
    });
    input_.reset();
    const auto asked = Clock::now();
    sway_.reset();  // ends the compositor (SIGTERM) and waits until it has gone
    const auto gone = Clock::now();
    watcher.join();  // all three, or the deadline
    ASSERT_TRUE(playerGone.has_value()) << "still running after its compositor went away";
    EXPECT_TRUE(folderGone.has_value()) << "left behind: " << folder;
    const auto since = [&](Clock::time_point when) {
        return std::chrono::duration<double>(when - asked).count();
    };
    std::cout << "[ figure ] after SIGTERM to the compositor: its socket refused clients at "
              << (socketGone ? since(*socketGone) : -1.0) << " s, the player had ended at "
              << since(*playerGone) << " s, the compositor at " << since(gone)
              << " s, the run folder was gone at " << (folderGone ? since(*folderGone) : -1.0)
              << " s; exit status " << player->waitForExit(1s).value_or(-999) << "\n[ stderr ]\n"
              << playerErrors();
}

// --- input ends the show by the exit conditions ---------------------------------

struct ExitCase {
    const char* name;
    std::string settings;
    std::vector<std::string> ignored;  // input that must not end the run
    std::string ending;                // input that ends it
};

void PrintTo(const ExitCase& c, std::ostream* out) {
    *out << c.name;
}

class ExitConditions : public SaverOnSway, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitConditions, InputEndsTheShowExactlyAsConfigured) {
    const ExitCase& c = GetParam();
    const std::string saver = buildSaver("Seconds = 30\n" + c.settings);
    auto player = startPlayer(saver, {"/s"});
    ASSERT_TRUE(waitForItem(0)) << playerErrors();
    for (const std::string& input : c.ignored) send(input);
    // Time for a wrongly taken input to end the run.
    std::this_thread::sleep_for(700ms);
    ASSERT_TRUE(player->running()) << "ended by one of the ignored inputs\n" << playerErrors();
    send(c.ending);
    EXPECT_EQ(player->waitForExit(kLong), std::optional<int>(0)) << playerErrors();
}

INSTANTIATE_TEST_SUITE_P(
    Sway, ExitConditions,
    ::testing::Values(
        ExitCase{"EscapeOnly",
                 exits(false, false, false, true),
                 {"key a", "move 100 40", "click left"},
                 "key escape"},
        ExitCase{
            "AnyKey", exits(false, false, true, false), {"move 100 40", "click right"}, "key x"},
        // Within five pixels of where the pointer rested the show goes on.
        ExitCase{"PointerMove",
                 exits(true, false, false, false),
                 {"key a", "move 3 -2", "move -4 2"},
                 "move 30 0"},
        // Measured from where the pointer rested, not from its first move: a
        // first move of five pixels is within reach, one more pixel is not.
        ExitCase{"PointerNudge", exits(true, false, false, false), {"move 5 0"}, "move 1 0"},
        ExitCase{"PointerButton",
                 exits(false, true, false, false),
                 {"key a", "move 60 60"},
                 "click left"},
        ExitCase{"MiddleButton", exits(false, true, false, false), {"key escape"}, "click middle"}),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return info.param.name; });

// --- the exit banner floats at its own size ---------------------------------------

TEST_F(SaverOnSway, ExitBannerIsCentredAtItsOwnSizeAndClosesOnEscape) {
    QImage banner(kBannerWidth, kBannerHeight, QImage::Format_RGB32);
    banner.fill(QColor::fromRgb(kBannerColour));
    ASSERT_TRUE(banner.save(QString::fromStdString(dir_.file("show/banner.png"))));
    const std::string saver = buildSaver("Seconds = 30\n" + exits(false, false, true, true) +
                                         "exit_banner = \"banner.png\"\n");
    auto player = startPlayer(saver, {"/s"});
    ASSERT_TRUE(waitForItem(0)) << playerErrors();
    send("key x");
    const int left = (kWidth - kBannerWidth) / 2, top = (kHeight - kBannerHeight) / 2;
    QImage output;
    ASSERT_TRUE(waitUntil(
        [&] {
            output = screenshot();
            return !output.isNull() && near(rgbAt(output, left + 5, top + 100), kBannerColour) &&
                   near(rgbAt(output, left + kBannerWidth - 40, top + kBannerHeight - 5),
                        kBannerColour);
        },
        kLong))
        << playerErrors();
    // Its own size: the banner's colour stops at its edges (a tiled window
    // would cover the output).
    for (auto [x, y] :
         {std::pair{left - 4, top + 100}, std::pair{left + kBannerWidth + 3, top + 100},
          std::pair{left + 150, top - 4}, std::pair{left + 150, top + kBannerHeight + 3},
          std::pair{20, 20}, std::pair{kWidth - 20, kHeight - 20}})
        EXPECT_FALSE(near(rgbAt(output, x, y), kBannerColour)) << x << "," << y;
    // Centred: the colour reaches its edges on every side.
    for (auto [x, y] :
         {std::pair{left + 2, top + 100}, std::pair{left + kBannerWidth - 3, top + 150},
          std::pair{left + 100, top + 2}, std::pair{left + 150, top + kBannerHeight - 3}})
        EXPECT_TRUE(near(rgbAt(output, x, y), kBannerColour)) << x << "," << y;
    EXPECT_TRUE(player->running());
    send("key escape");
    EXPECT_EQ(player->waitForExit(kLong), std::optional<int>(0)) << playerErrors();
}

// --- the presentation's strip ---------------------------------------------------------

// The strip: 193 x 41, centred, its lower edge 20 pixels above the bottom; its
// five buttons share its width, Close the last.
constexpr int kStripLeft = (kWidth - 193) / 2, kStripTop = kHeight - 41 - 20;

bool stripVisible(const QImage& output, uint32_t itemColour) {
    if (output.isNull()) return false;
    int differing = 0, total = 0;
    for (int y = kStripTop + 2; y < kStripTop + 39; y += 4)
        for (int x = kStripLeft + 2; x < kStripLeft + 191; x += 4, ++total)
            differing += !near(rgbAt(output, x, y), itemColour);
    return differing > total * 9 / 10 &&
           near(rgbAt(output, kStripLeft - 3, kStripTop + 20), itemColour) &&
           near(rgbAt(output, kStripLeft + 196, kStripTop + 20), itemColour);
}

TEST_F(SaverOnSway, PresentationStripComesWithAMoveAndItsCloseButtonEndsTheRun) {
    const std::string saver =
        buildSaver("Seconds = 30\nPresentationAllowed = true\n" + exits(true, true, true, false));
    const std::string presentation = dir_.file("Show.EXE");
    std::filesystem::copy_file(saver, presentation);
    chmod(presentation.c_str(), 0755);
    auto player = startPlayer(presentation, {});
    ASSERT_TRUE(waitForItem(0)) << playerErrors();
    EXPECT_FALSE(stripVisible(screenshot(), kItemColours[0]));
    // Moves and keys do not end a presentation; a move shows the strip.
    send("moveto 100 100 " + std::to_string(kWidth) + " " + std::to_string(kHeight));
    send("key a");
    EXPECT_TRUE(waitUntil([&] { return stripVisible(screenshot(), kItemColours[0]); }, kLong))
        << playerErrors();
    ASSERT_TRUE(player->running());
    const int closeX = kStripLeft + 3 + 187 * 9 / 10, closeY = kStripTop + 20;
    send("moveto " + std::to_string(closeX) + " " + std::to_string(closeY) + " " +
         std::to_string(kWidth) + " " + std::to_string(kHeight));
    send("click left");
    EXPECT_EQ(player->waitForExit(kLong), std::optional<int>(0)) << playerErrors();
}

// --- F2 makes the picture sway's wallpaper ----------------------------------------

// With the keyboard ending the run, F2 going down sets the wallpaper instead
// and the run goes on; F2 coming up ends it. Afterwards the output shows the
// item, stretched (Stretch 1), drawn by the swaybg that sway started for it.
TEST_F(SaverOnSway, WallpaperKeySetsSwaysBackgroundAndTheShowGoesOn) {
    const std::string saver =
        buildSaver("Seconds = 30\nWallpaperKeyAllowed = true\n" + exits(false, false, true, false));
    const QImage before = screenshot();
    ASSERT_NE(itemOnOutput(before), 0) << "the output shows the item before the show";
    auto player = startPlayer(saver, {"/s"});
    ASSERT_TRUE(waitForItem(0)) << playerErrors();
    send("press f2");
    const std::string wallpaper = dir_.file("data/glimmora/Screen Saver Wallpaper.bmp");
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(wallpaper); }, kLong))
        << playerErrors();
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(player->running()) << playerErrors();
    send("release f2");
    EXPECT_EQ(player->waitForExit(kLong), std::optional<int>(0)) << playerErrors();
    // Without the show the compositor draws its cursor again: away from the
    // points looked at.
    send("moveto 100 100 " + std::to_string(kWidth) + " " + std::to_string(kHeight));
    // swaybg filters the stretched picture, which blends its outermost four
    // pixels with the background: the points keep off them.
    const auto wallpaperShown = [&](const QImage& output) {
        if (output.isNull()) return false;
        for (int y : {6, 180, 360, 540, 713})
            for (int x : {6, 320, 640, 960, 1273})
                if (!near(rgbAt(output, x, y), kItemColours[0])) return false;
        return true;
    };
    QImage output;
    EXPECT_TRUE(waitUntil(
        [&] {
            output = screenshot();
            return wallpaperShown(output);
        },
        10s))
        << describeOutput(output) << sway_->log();
}

// --- two outputs -------------------------------------------------------------------

class SaverOnTwoOutputs : public SaverOnSway {
  protected:
    SaverOnTwoOutputs() { outputs_ = {kOutputSize, kOutputSize}; }
};

// Each output is covered by a window of the show: the first picture fills
// both, then pictures go to each output in turn. Each state lasts 4 s, so
// that a round of two screenshots sees it also on a loaded machine (with 2 s,
// one in twenty runs beside another sway test missed a state).
TEST_F(SaverOnTwoOutputs, BothOutputsShowPicturesInTurn) {
    const std::string saver = buildSaver("Seconds = 4\nEffectSpeed = 10\nEffect = [9]\n" +
                                         exits(false, false, false, true));
    auto player = startPlayer(saver, {"/s"});
    std::vector<std::pair<int, int>> states;
    EXPECT_TRUE(waitUntil(
        [&] {
            const std::pair<int, int> state{itemOnOutput(screenshot("HEADLESS-1")),
                                            itemOnOutput(screenshot("HEADLESS-2"))};
            if (state.first >= 0 && state.second >= 0 && (states.empty() || states.back() != state))
                states.push_back(state);
            return states.size() >= 3 || !player->running();
        },
        60s))
        << playerErrors();
    // The primary output is the one Qt takes first of those the compositor
    // announces, which sway 1.7 and 1.10 order differently: after the first
    // picture on both, the next goes to the other output than the primary.
    const std::vector<std::pair<int, int>> firstIsPrimary = {{0, 0}, {0, 1}, {2, 1}};
    const std::vector<std::pair<int, int>> secondIsPrimary = {{0, 0}, {1, 0}, {1, 2}};
    EXPECT_TRUE(states == firstIsPrimary || states == secondIsPrimary)
        << "states: " << ::testing::PrintToString(states);
    send("key escape");
    EXPECT_EQ(player->waitForExit(kLong), std::optional<int>(0)) << playerErrors();
}

// --- a clip in its panel ---------------------------------------------------------------

// A blue 64 x 48 clip of four seconds, ItemStretch 2: its panel (65 x 49)
// centred on the output with the black backdrop around it; the show goes on
// to the next picture when the clip ends.
TEST_F(SaverOnSway, ClipPlaysInItsPanelAndTheShowGoesOn) {
    ASSERT_TRUE(
        makeMedia(clipPipeline("blue", 64, 48, 100, kAviEncoder), dir_.file("show/clip.avi")));
    QImage last(160, 120, QImage::Format_RGB32);
    last.fill(QColor::fromRgb(kItemColours[1]));
    ASSERT_TRUE(last.save(QString::fromStdString(dir_.file("show/last.png"))));
    writeText(dir_.file("show/show.toml"),
              "SaverName = \"Clip Show\"\nDisplayOrder = 0\nStretch = 1\nSeconds = 3\n"
              "BackColor1 = 0\nBackColor2 = 0\nLoop = true\n" +
                  exits(false, false, false, true) +
                  "[[item]]\nfile = \"clip.avi\"\nItemStretch = 2\n"
                  "[[item]]\nfile = \"last.png\"\n");
    const std::string saver = dir_.file("saver");
    ASSERT_EQ(runCommand(kPack + " build " + dir_.file("show/show.toml") + " -o " + saver +
                         " --engine " + kPlayer)
                  .status,
              0);
    auto player = startPlayer(saver, {"/s"});
    EXPECT_TRUE(waitUntil(
        [&] {
            const QImage output = screenshot();
            return !output.isNull() && near(rgbAt(output, kWidth / 2, kHeight / 2), 0x0000FF, 40) &&
                   near(rgbAt(output, kWidth / 2 - 20, kHeight / 2 + 20), 0x0000FF, 40) &&
                   near(rgbAt(output, kWidth / 2 - 40, kHeight / 2), 0) &&
                   near(rgbAt(output, kWidth / 2, kHeight / 2 + 30), 0) &&
                   near(rgbAt(output, 10, 10), 0);
        },
        kLong))
        << playerErrors();
    EXPECT_TRUE(waitForItem(1)) << "the show did not go on after the clip\n" << playerErrors();
    send("key escape");
    EXPECT_EQ(player->waitForExit(kLong), std::optional<int>(0)) << playerErrors();
}

// --- the configuration dialog floats -------------------------------------------------

// The tiled windows of the workspace and its floating ones, from sway's tree.
struct SwayWindows {
    QJsonArray tiled, floating;
};

SwayWindows workspaceWindows(const SwaySession& sway) {
    const QJsonDocument tree =
        QJsonDocument::fromJson(QByteArray::fromStdString(sway.run("swaymsg -t get_tree -r").out));
    SwayWindows windows;
    for (const QJsonValue output : tree.object()[QStringLiteral("nodes")].toArray())
        for (const QJsonValue workspace : output.toObject()[QStringLiteral("nodes")].toArray()) {
            if (workspace.toObject()[QStringLiteral("name")].toString().startsWith(
                    QLatin1String("__")))
                continue;
            for (const QJsonValue node : workspace.toObject()[QStringLiteral("nodes")].toArray())
                windows.tiled.append(node);
            for (const QJsonValue node :
                 workspace.toObject()[QStringLiteral("floating_nodes")].toArray())
                windows.floating.append(node);
        }
    return windows;
}

// A configuration run has no parent window: its dialog keeps the fixed size
// of its layout, so sway floats it, centred, instead of tiling it over the output.
TEST_F(SaverOnSway, ConfigurationDialogFloatsCentredAtItsOwnSize) {
    const std::string saver = buildSaver("Seconds = 30\n");
    auto player = startPlayer(saver, {"/c"});
    // sway places a new window once it has its first buffer and may move it
    // again when its decorations arrive: the layout counts once two readings
    // of the tree, a third of a second apart, agree.
    SwayWindows windows;
    const auto layout = [](const SwayWindows& w) { return QJsonArray{w.tiled, w.floating}; };
    QJsonArray before;
    ASSERT_TRUE(waitUntil(
        [&] {
            windows = workspaceWindows(*sway_);
            if (windows.floating.isEmpty() && windows.tiled.isEmpty()) return false;
            if (layout(windows) == before) return true;
            before = layout(windows);
            std::this_thread::sleep_for(300ms);
            return false;
        },
        kLong))
        << playerErrors();
    EXPECT_TRUE(windows.tiled.isEmpty()) << "the dialog was tiled";
    ASSERT_EQ(windows.floating.size(), 1);
    const QJsonObject rect = windows.floating[0].toObject()[QStringLiteral("rect")].toObject();
    const int x = rect[QStringLiteral("x")].toInt(), y = rect[QStringLiteral("y")].toInt();
    const int width = rect[QStringLiteral("width")].toInt(),
              height = rect[QStringLiteral("height")].toInt();
    EXPECT_GT(width, 300);
    EXPECT_LT(width, kWidth);
    EXPECT_LT(height, kHeight);
    EXPECT_NEAR(x + width / 2, kWidth / 2, 2);
    EXPECT_NEAR(y + height / 2, kHeight / 2, 2);
    EXPECT_TRUE(player->running()) << playerErrors();
    player->kill();
}

// --- what Wayland has no form of ---------------------------------------------------

TEST_F(SaverOnSway, PreviewInAnotherProgramsWindowEndsWithAMessage) {
    const std::string saver = buildSaver("Seconds = 30\n");
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"/p", "4194311"}, std::vector<std::string>{"--root"}}) {
        auto player = startPlayer(saver, arguments);
        EXPECT_EQ(player->waitForExit(kLong), std::optional<int>(1)) << arguments[0];
        EXPECT_NE(playerErrors().find("Wayland"), std::string::npos) << playerErrors();
    }
}

}  // namespace
}  // namespace glimmora::test
