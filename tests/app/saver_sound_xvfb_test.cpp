// Where a saver's sound plays, with the real player on a private virtual X
// server and no sound server: XScreenSaver's display modes play it in one
// window of the display at most (never in a preview-sized window), and a run
// without anywhere to play sound says so in one line and goes on silently.
// Whether a run plays its music is seen in its private folder: a melody that
// plays is extracted there (SSSND.wav) until it ends.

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
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/support/media_files.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"
#include "tests/support/xvfb_server.h"

namespace glimmora::test {
namespace {

using namespace std::chrono_literals;

const std::string kPlayer = std::string(GLIMMORA_BINARY_DIR) + "/glimmora";
const std::string kPack = std::string(GLIMMORA_BINARY_DIR) + "/glimmora-pack";
constexpr int kScreenWidth = 640, kScreenHeight = 480;
constexpr auto kLong = 30s;

std::string readText(const std::string& path) {
    const std::vector<uint8_t> bytes = readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Lines that sound libraries print when they look for a device or server.
const char* const kSoundSystemNoise[] = {"ALSA lib", "AL lib", "Failed to connect", "pulseaudio",
                                         "PulseAudio"};

class SaverSound : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
        xvfb_ = std::make_unique<XvfbServer>(std::to_string(kScreenWidth) + "x" +
                                             std::to_string(kScreenHeight) + "x24");
        ASSERT_FALSE(xvfb_->display().empty()) << "Xvfb did not start";
        for (const char* folder : {"runtime", "config", "data", "show"})
            std::filesystem::create_directory(dir_.file(folder));
        chmod(dir_.file("runtime").c_str(), 0700);
        environment_ = {
            {"DISPLAY", xvfb_->display()},
            {"QT_QPA_PLATFORM", "xcb"},
            {"WAYLAND_DISPLAY", ""},
            {"XDG_RUNTIME_DIR", dir_.file("runtime")},
            {"XDG_CONFIG_HOME", dir_.file("config")},
            {"XDG_DATA_HOME", dir_.file("data")},
            {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
            {"NO_AT_BRIDGE", "1"},
            // No sound server: the one named does not exist.
            {"PULSE_SERVER", "unix:" + dir_.file("no-sound-server")},
        };
        // A sanitizer build's leak check lists the suppressions it used at
        // exit; the output checks here are about the player's own lines.
        const char* lsan = std::getenv("LSAN_OPTIONS");
        environment_["LSAN_OPTIONS"] =
            std::string(lsan ? lsan : "") + (lsan && *lsan ? ":" : "") + "print_suppressions=0";
        // A melody long enough to play through every check.
        ASSERT_TRUE(makeMedia(wavPipeline(60000), dir_.file("show/tune.wav")));
        QImage item(160, 120, QImage::Format_RGB32);
        item.fill(QColor(0x20, 0x60, 0xC0));
        ASSERT_TRUE(item.save(QString::fromStdString(dir_.file("show/item.png")), "PNG"));
        writeBytes(dir_.file("show/show.toml"),
                   text("SaverName = \"Sound Show\"\nSeconds = 2\nLoop = true\n"
                        "[[item]]\nfile = \"item.png\"\n[[melody]]\nfile = \"tune.wav\"\n"));
        const auto built = runCommand(kPack + " build " + dir_.file("show/show.toml") + " -o " +
                                      saver() + " --engine " + kPlayer);
        ASSERT_EQ(built.status, 0) << built.err;
    }

    static std::vector<uint8_t> text(const std::string& s) { return {s.begin(), s.end()}; }
    std::string saver() const { return dir_.file("saver"); }

    std::unique_ptr<ChildProcess> startPlayer(const std::vector<std::string>& arguments,
                                              const std::string& name) {
        return std::make_unique<ChildProcess>(saver(), arguments, environment_,
                                              dir_.file(name + ".out"), dir_.file(name + ".err"));
    }
    std::string errors(const std::string& name) const { return readText(dir_.file(name + ".err")); }

    // The run folder of the player with process id pid, and whether a melody
    // plays there now.
    std::string runFolder(pid_t pid) const {
        return dir_.file("runtime") + "/glimmora-" + std::to_string(getuid()) + "/run-" +
               std::to_string(pid);
    }
    bool started(const ChildProcess& player) const {
        return std::filesystem::exists(runFolder(player.pid()));
    }
    bool playsMelody(const ChildProcess& player) const {
        return std::filesystem::exists(runFolder(player.pid()) + "/SSSND.wav");
    }

    // A plain window of the given geometry ("WxH+X+Y"), as XScreenSaver's
    // window or its settings' preview would be; its id.
    std::string hostWindow(const std::string& geometry, const std::string& name) {
        hosts_.push_back(std::make_unique<ChildProcess>(
            "/usr/bin/xev",
            std::vector<std::string>{"-event", "keyboard", "-bw", "0", "-geometry", geometry,
                                     "-name", name},
            environment_));
        std::string id;
        waitUntil(
            [&] {
                const auto found = runCommand("DISPLAY=" + xvfb_->display() +
                                              " xdotool search --name '^" + name + "$'");
                std::istringstream(found.out) >> id;
                return !id.empty();
            },
            kLong);
        return id;
    }

    // The full-screen show without any sound output (the test below).
    void expectSilentShowSaidOnce();

    TempDir dir_;
    std::unique_ptr<XvfbServer> xvfb_;
    std::map<std::string, std::string> environment_;
    std::vector<std::unique_ptr<ChildProcess>> hosts_;
};

// A display mode in a window of the monitor's size plays the melody; in a
// window of a settings dialog's preview it plays nothing.
TEST_F(SaverSound, ADisplayModePlaysOnlyInAWindowCoveringTheMonitor) {
    struct Case {
        const char* geometry;
        bool plays;
    };
    const Case cases[] = {{"200x150+0+0", false}, {"640x480+0+0", true}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.geometry);
        const std::string name = "host" + std::to_string(n++);
        const std::string window = hostWindow(c.geometry, name);
        ASSERT_FALSE(window.empty());
        auto player = startPlayer({"--window-id", window}, name);
        // The run has started its show (its run folder is there) and had time to start music.
        ASSERT_TRUE(waitUntil([&] { return started(*player); }, kLong)) << errors(name);
        if (c.plays) {
            EXPECT_TRUE(waitUntil([&] { return playsMelody(*player); }, kLong)) << errors(name);
        } else {
            std::this_thread::sleep_for(3s);
            EXPECT_FALSE(playsMelody(*player));
        }
        EXPECT_TRUE(player->running()) << errors(name);
        player->kill();
    }
}

// XScreenSaver starting two display modes over the same monitor (or a user
// starting one twice): one melody plays between them.
TEST_F(SaverSound, TwoDisplayModesOnOneDisplayPlayOneMelody) {
    auto first = startPlayer({"--root"}, "first");
    auto second = startPlayer({"--root"}, "second");
    const auto playing = [&] { return int(playsMelody(*first)) + int(playsMelody(*second)); };
    ASSERT_TRUE(waitUntil([&] { return started(*first) && started(*second); }, kLong))
        << errors("first");
    ASSERT_TRUE(waitUntil([&] { return playing() >= 1; }, kLong)) << errors("first");
    std::this_thread::sleep_for(3s);  // the other had the time to start its own
    EXPECT_EQ(playing(), 1);
    EXPECT_TRUE(first->running());
    EXPECT_TRUE(second->running());
}

// Without a sound card or server the full-screen show plays on, silently,
// after one line that says so; nothing of the sound libraries' own searching
// reaches the output, and no sound server's folder is made.
void SaverSound::expectSilentShowSaidOnce() {
    if (access("/dev/snd", F_OK) == 0) GTEST_SKIP() << "this machine has a sound card";
    auto player = startPlayer({"/s"}, "full");
    ASSERT_TRUE(waitUntil([&] { return playsMelody(*player); }, kLong)) << errors("full");
    std::this_thread::sleep_for(2s);  // items and their transitions go on
    EXPECT_TRUE(player->running());
    player->kill();
    const std::string output = errors("full");
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_NE(output.find("sound"), std::string::npos) << output;
    for (const char* noise : kSoundSystemNoise)
        EXPECT_EQ(output.find(noise), std::string::npos) << noise << " in:\n" << output;
    EXPECT_FALSE(std::filesystem::exists(dir_.file("runtime/pulse")));
}

// The sound server named (PULSE_SERVER) does not exist.
TEST_F(SaverSound, WithoutASoundServerTheShowSaysSoOnceAndGoesOn) {
    expectSilentShowSaidOnce();
}

// None is named, and the session's runtime folder holds none: the sound
// client would look there and make its folder, which the restricted run
// may not do.
TEST_F(SaverSound, WithoutASoundServerInTheRuntimeFolderTheShowSaysSoOnceAndGoesOn) {
    if (std::getenv("PULSE_SERVER")) GTEST_SKIP() << "PULSE_SERVER is set for the tests";
    environment_.erase("PULSE_SERVER");
    expectSilentShowSaidOnce();
}

}  // namespace
}  // namespace glimmora::test
