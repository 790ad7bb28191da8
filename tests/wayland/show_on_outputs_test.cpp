// The real player on every output of real compositors, each output at its own
// size and scale: sway with three outputs (scale 1, 2 and 1.5) and KWin with
// two at scale 2. For each output, the first picture (a picture whose pixels
// tell their own place, with a logo and a caption, which grow with the
// scale) must be what glimmora-render composes for that output's device
// pixels and scale; every output must be covered within a second of the first
// one; the next pictures (solid colours) must go to the outputs in turn. On
// sway an output is added and another removed while the show runs.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/kwin_session.h"
#include "tests/support/qt_application.h"
#include "tests/support/run_command.h"
#include "tests/support/scaled_show.h"
#include "tests/support/sway_session.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

namespace glimmora::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kPlayer = std::string(GLIMMORA_BINARY_DIR) + "/glimmora";
const std::string kPack = std::string(GLIMMORA_BINARY_DIR) + "/glimmora-pack";
const std::string kRender = std::string(GLIMMORA_BINARY_DIR) + "/glimmora-render";

bool near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

uint32_t rgb(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

struct OutputCase {
    std::string name;
    int width;  // device pixels
    int height;
    double scale;
};

enum class Compositor { Sway, KWin };

struct ScreenSetup {
    const char* name;
    Compositor compositor;
    std::vector<OutputCase> outputs;
};

void PrintTo(const ScreenSetup& setup, std::ostream* out) {
    *out << setup.name;
}

// Qt before 6.5 knows no fractional scale on Wayland: it draws an output at
// scale 1.5 at scale 2 and the compositor shrinks the frame to the output.
bool composedAtItsOwnScale(double scale) {
    return scale == std::floor(scale) || QT_VERSION >= QT_VERSION_CHECK(6, 5, 0);
}

// What one output shows: 0 for the first picture (its composition), 1..3 for
// the solid items, -2 for black (covered, nothing shown yet), -1 otherwise.
int itemOn(const QImage& shot, const QImage& composed) {
    if (shot.isNull()) return -1;
    std::vector<uint32_t> points;
    // Below the logo (at the top's middle) and wide of the first item's
    // caption (at the bottom right).
    for (const double fy : {0.15, 0.3, 0.5, 0.7, 0.95})
        for (const double fx : {0.05, 0.3, 0.5, 0.7, 0.8})
            points.push_back(
                rgb(shot, int(fx * (shot.width() - 1)), int(fy * (shot.height() - 1))));
    const auto all = [&](auto test) { return std::all_of(points.begin(), points.end(), test); };
    for (int item = 0; item < int(std::size(kScaledShowSolids)); ++item)
        if (all([&](uint32_t p) { return near(p, kScaledShowSolids[item], 8); })) return item + 1;
    if (all([](uint32_t p) { return near(p, 0, 8); })) return -2;
    if (composed.size() == shot.size()) {
        bool matches = true;
        for (const double fy : {0.1, 0.5, 0.9})
            for (const double fx : {0.1, 0.5, 0.9}) {
                const int x = int(fx * (shot.width() - 1)), y = int(fy * (shot.height() - 1));
                matches = matches && near(rgb(shot, x, y), rgb(composed, x, y), 24);
            }
        if (matches) return 0;
    }
    return -1;
}

class ShowOnOutputs : public ::testing::TestWithParam<ScreenSetup> {
  protected:
    void SetUp() override {
        const ScreenSetup& setup = GetParam();
        if (setup.compositor == Compositor::Sway) {
            if (!SwaySession::installed() || access("/usr/bin/grim", X_OK) != 0)
                GTEST_SKIP() << "sway or grim is not installed";
            std::vector<std::string> modes;
            std::string config;
            for (const OutputCase& o : setup.outputs) {
                modes.push_back(std::to_string(o.width) + "x" + std::to_string(o.height));
                config += "output " + o.name + " scale " + std::to_string(o.scale) + "\n";
            }
            // The output the hot-plug test adds.
            config += "output HEADLESS-" + std::to_string(setup.outputs.size() + 1) +
                      " resolution 1280x720 scale 2\n";
            // Without direct scan-out: sway 1.7 to 1.9 fall back from it to a
            // stale frame when a screenshot is taken of an output at scale 1
            // beside one at 1.5 (docs/sway-scan-out.md).
            sway_ = std::make_unique<SwaySession>(modes, config,
                                                  std::vector<std::string>{"-D", "noscanout"});
            if (!sway_->ready()) {
                if (sway_->why().starts_with("cannot")) GTEST_SKIP() << sway_->why();
                FAIL() << sway_->why();
            }
            environment_ = sway_->clientEnvironment();
        } else {
            if (!KWinSession::installed()) GTEST_SKIP() << "kwin_wayland is not installed";
            ensureQtApplication();  // for the session bus connection
            const OutputCase& o = setup.outputs.front();
            kwin_ = std::make_unique<KWinSession>(int(o.width / o.scale), int(o.height / o.scale),
                                                  o.scale, int(setup.outputs.size()));
            ASSERT_TRUE(kwin_->ready()) << kwin_->why();
            environment_ = kwin_->clientEnvironment();
        }
        chmod(dir_.path().c_str(), 0755);
        for (const char* folder : {"runtime", "config", "show", "data"})
            std::filesystem::create_directory(dir_.file(folder));
        chmod(dir_.file("runtime").c_str(), 0700);
        environment_.insert({
            {"XDG_RUNTIME_DIR", dir_.file("runtime")},
            {"XDG_CONFIG_HOME", dir_.file("config")},
            {"XDG_DATA_HOME", dir_.file("data")},
            {"PATH", "/usr/bin:/bin"},
            {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
            {"NO_AT_BRIDGE", "1"},
        });
        saver_ = buildSaver();
    }

    std::string buildSaver() {
        std::string err;
        const std::string saver = buildScaledShow(dir_.file("show"), kPack, kPlayer, err);
        EXPECT_FALSE(saver.empty()) << err;
        return saver;
    }

    // glimmora-render's composition of the first item for an output.
    QImage composed(const OutputCase& o) {
        return composeScaledShow(kRender, saver_, o.width, o.height, o.scale,
                                 dir_.file("composed-" + o.name + ".png"));
    }

    QImage screenshot(size_t output, const std::string& name) const {
        if (kwin_) return kwin_->screenshot(int(output));
        const std::string file = dir_.file("shot.ppm");
        if (sway_->run("grim -t ppm -o " + name + " " + file).status != 0) return {};
        return QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<ChildProcess> startPlayer() {
        return std::make_unique<ChildProcess>(saver_, std::vector<std::string>{"/s"}, environment_,
                                              dir_.file("player.out"), dir_.file("player.err"));
    }

    std::string playerErrors() const { return runCommand("cat " + dir_.file("player.err")).out; }

    TempDir dir_;
    std::unique_ptr<SwaySession> sway_;
    std::unique_ptr<KWinSession> kwin_;
    std::map<std::string, std::string> environment_;
    std::string saver_;
};

TEST_P(ShowOnOutputs, EveryOutputAtItsDevicePixelsCoveredAtOnceAndInTurn) {
    const std::vector<OutputCase>& outputs = GetParam().outputs;
    std::vector<QImage> expected;
    for (const OutputCase& o : outputs) {
        expected.push_back(composed(o));
        ASSERT_EQ(expected.back().size(), QSize(o.width, o.height));
    }
    auto player = startPlayer();

    // Rounds of screenshots of every output until the pictures have gone
    // round them all: the states (each output's item) as they change.
    std::optional<Clock::time_point> firstCovered, allCovered;
    std::vector<std::vector<int>> states;
    std::vector<QImage> firstPicture(outputs.size());
    const size_t wanted = outputs.size() + 2;
    EXPECT_TRUE(waitUntil(
        [&] {
            std::vector<int> state;
            for (size_t i = 0; i < outputs.size(); ++i) {
                const QImage shot = screenshot(i, outputs[i].name);
                const int item = itemOn(shot, expected[i]);
                if (item == 0 && firstPicture[i].isNull()) firstPicture[i] = shot;
                state.push_back(item);
            }
            const auto now = Clock::now();
            const bool any = std::any_of(state.begin(), state.end(), [](int s) { return s != -1; });
            const bool all =
                std::none_of(state.begin(), state.end(), [](int s) { return s == -1; });
            if (any && !firstCovered) firstCovered = now;
            if (all && !allCovered) allCovered = now;
            const bool resting =
                std::all_of(state.begin(), state.end(), [](int s) { return s >= 0; });
            if (resting && (states.empty() || states.back() != state)) states.push_back(state);
            return states.size() >= wanted || !player->running();
        },
        90s))
        << playerErrors();

    ASSERT_TRUE(firstCovered && allCovered) << playerErrors();
    EXPECT_LE(std::chrono::duration<double>(*allCovered - *firstCovered).count(), 1.0)
        << "an output stayed uncovered after the first was covered";

    for (size_t i = 0; i < outputs.size(); ++i) {
        ASSERT_FALSE(firstPicture[i].isNull())
            << outputs[i].name << " never showed the first picture";
        const QImage& shot = firstPicture[i];
        const ShotDifference d =
            compareWithComposition([&](int x, int y) { return rgb(shot, x, y); }, expected[i]);
        const bool exact = composedAtItsOwnScale(outputs[i].scale);
        // Shrunk by the compositor, sharp edges (the logo's squares, the
        // letters) blur and shift by a pixel: only the share far off counts then.
        if (exact) {
            EXPECT_LE(d.worstOnGrid, 6) << outputs[i].name;
        }
        EXPECT_LE(d.farOffShare, exact ? 0.0005 : 0.005) << outputs[i].name;
        std::cout << "[ figure ] " << outputs[i].name << ": worst on the grid " << d.worstOnGrid
                  << ", " << d.farOffShare * 100 << " % of the pixels far off\n";
        firstPicture[i].save(
            QString::fromStdString(dir_.file("first-" + outputs[i].name + ".png")));
    }

    // The first picture on all; then one output at a time takes the next
    // picture, and every output does in turn. (The exact order, primary
    // first, is the engine's: tests/slideshow/show_outputs_test.cpp.)
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.front(), std::vector<int>(outputs.size(), 0));
    std::vector<bool> changed(outputs.size(), false);
    for (size_t k = 1; k < states.size(); ++k) {
        size_t differing = 0;
        for (size_t i = 0; i < outputs.size(); ++i)
            if (states[k][i] != states[k - 1][i]) {
                ++differing;
                changed[i] = true;
            }
        EXPECT_EQ(differing, 1u) << "state " << k << ": one output at a time";
    }
    for (size_t i = 0; i < outputs.size(); ++i)
        EXPECT_TRUE(changed[i]) << outputs[i].name << " got no picture after the first";
    EXPECT_TRUE(player->running()) << playerErrors();
}

// An output added while the show runs is covered within a second and gets
// pictures in its turn; taken away again, it is let go of and the show goes
// on over the others.
TEST_P(ShowOnOutputs, OutputsComeAndGoDuringTheShow) {
    if (!sway_) GTEST_SKIP() << "outputs are added and removed on sway";
    const std::vector<OutputCase>& outputs = GetParam().outputs;
    std::vector<QImage> expected;
    for (const OutputCase& o : outputs) expected.push_back(composed(o));
    auto player = startPlayer();
    const std::string added = "HEADLESS-" + std::to_string(outputs.size() + 1);
    // The first picture everywhere.
    ASSERT_TRUE(waitUntil(
        [&] {
            for (size_t i = 0; i < outputs.size(); ++i)
                if (itemOn(screenshot(i, outputs[i].name), expected[i]) < 0) return false;
            return true;
        },
        30s))
        << playerErrors();
    ASSERT_EQ(sway_->run("swaymsg create_output").status, 0);
    const auto plugged = Clock::now();
    std::optional<double> coveredAfter;
    std::vector<int> seen;
    EXPECT_TRUE(waitUntil(
        [&] {
            const int item = itemOn(screenshot(outputs.size(), added), QImage());
            if (item != -1 && !coveredAfter)
                coveredAfter = std::chrono::duration<double>(Clock::now() - plugged).count();
            if (item >= 1 && (seen.empty() || seen.back() != item)) seen.push_back(item);
            return seen.size() >= 1 || !player->running();
        },
        60s))
        << playerErrors();
    ASSERT_TRUE(coveredAfter.has_value()) << "the added output was never covered";
    EXPECT_LE(*coveredAfter, 1.5) << "from create_output to the output covered";
    EXPECT_FALSE(seen.empty()) << "the added output got no picture";

    // The added output goes away again: sway 1.8 and later unplug a headless
    // output; sway 1.7 can neither unplug nor disable one (its commit fails).
    const CommandResult unplugged = sway_->run("swaymsg output " + added + " unplug");
    if (unplugged.out.find("Invalid output subcommand") != std::string::npos) {
        std::cout << "[ note ] this sway cannot take a headless output away (no unplug): "
                     "the removal is not tried\n";
        EXPECT_TRUE(player->running()) << playerErrors();
        return;
    }
    ASSERT_EQ(unplugged.status, 0) << unplugged.out;
    // The show goes on over the others: the primary changes pictures again.
    int changes = 0, last = itemOn(screenshot(0, outputs[0].name), expected[0]);
    EXPECT_TRUE(waitUntil(
        [&] {
            const int item = itemOn(screenshot(0, outputs[0].name), expected[0]);
            if (item >= 0 && item != last) ++changes;
            if (item >= 0) last = item;
            return changes >= 2 || !player->running();
        },
        60s))
        << playerErrors();
    EXPECT_TRUE(player->running()) << playerErrors();
}

const ScreenSetup kSetups[] = {
    {"SwayThreeOutputs",
     Compositor::Sway,
     {{"HEADLESS-1", 1920, 1080, 1.0},
      {"HEADLESS-2", 2560, 1440, 2.0},
      {"HEADLESS-3", 1280, 720, 1.5}}},
    {"KWinTwoOutputsAtScale2",
     Compositor::KWin,
     {{"Virtual-0", 2560, 1440, 2.0}, {"Virtual-1", 2560, 1440, 2.0}}},
};

INSTANTIATE_TEST_SUITE_P(Compositors, ShowOnOutputs, ::testing::ValuesIn(kSetups),
                         [](const ::testing::TestParamInfo<ScreenSetup>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace glimmora::test
