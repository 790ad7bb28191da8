// The restriction of a run, seen from outside on a private X server: the
// running show's /proc status, its music reaching a sound server, what a
// taken-over decoder could still do (the probe of test builds), and the
// actions that go through the broker (the desktop's wallpaper setting, the
// exit link), each recorded by a stand-in program on PATH.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/null_sound_server.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"
#include "tests/support/xvfb_server.h"
#include "tests/support/xwd.h"

namespace glimmora::test {
namespace {

using namespace std::chrono_literals;

const std::string kPlayer = std::string(GLIMMORA_BINARY_DIR) + "/glimmora";
const std::string kPack = std::string(GLIMMORA_BINARY_DIR) + "/glimmora-pack";
constexpr auto kLong = 30s;
// The probe's marker (picture/sandbox_probe.cpp).
constexpr const char* kProbeMarker = "GLIMMORA-SANDBOX-PROBE";

std::string readText(const std::string& path) {
    const auto bytes = readBytes(path);
    return {bytes.begin(), bytes.end()};
}

void writeText(const std::string& path, const std::string& text) {
    writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

bool near(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 6) return false;
    return true;
}

// The value of a field of /proc/PID/status ("Seccomp", "NoNewPrivs"); empty
// when the process or the field is not there.
std::string statusField(pid_t pid, const std::string& field) {
    std::istringstream lines(readText("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(field + ":", 0) == 0) {
            const size_t value = line.find_first_not_of(" \t", field.size() + 1);
            return value == std::string::npos ? std::string() : line.substr(value);
        }
    return {};
}

class SandboxOnXvfb : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
        xvfb_ = std::make_unique<XvfbServer>("800x600x24");
        ASSERT_FALSE(xvfb_->display().empty()) << "Xvfb did not start";
        for (const char* folder : {"runtime", "config", "bin", "show", "data", "home"})
            std::filesystem::create_directory(dir_.file(folder));
        chmod(dir_.file("runtime").c_str(), 0700);
        // Stand-ins for the programs the broker starts: each writes down its arguments.
        writeText(dir_.file("bin/xdg-open"),
                  "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + dir_.file("xdg-open.log") + "'\n");
        writeText(dir_.file("bin/gsettings"), "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" +
                                                  dir_.file("gsettings.log") +
                                                  "'\n[ \"$1\" = set ]\n");
        for (const char* program : {"bin/xdg-open", "bin/gsettings"})
            chmod(dir_.file(program).c_str(), 0755);
        const char* path = std::getenv("PATH");
        environment_ = {
            {"DISPLAY", xvfb_->display()},
            {"QT_QPA_PLATFORM", "xcb"},
            {"WAYLAND_DISPLAY", ""},
            {"HOME", dir_.file("home")},
            {"XDG_RUNTIME_DIR", dir_.file("runtime")},
            {"XDG_CONFIG_HOME", dir_.file("config")},
            {"XDG_DATA_HOME", dir_.file("data")},
            {"XDG_CURRENT_DESKTOP", ""},
            {"PATH", dir_.file("bin") + ":" + (path ? path : "/usr/bin:/bin")},
            {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
            {"NO_AT_BRIDGE", "1"},
        };
    }

    std::unique_ptr<ChildProcess> startPlayer(const std::string& program,
                                              const std::vector<std::string>& arguments) {
        return std::make_unique<ChildProcess>(program, arguments, environment_,
                                              dir_.file("player.out"), dir_.file("player.err"));
    }
    std::string playerErrors() const { return readText(dir_.file("player.err")); }
    // The run folder of the player with process id pid.
    std::string runFolderOf(pid_t pid) const {
        return dir_.file("runtime/glimmora-" + std::to_string(getuid()) + "/run-" +
                         std::to_string(pid));
    }

    // A saver of solid-colour pictures (names and colours), then the extra lines.
    std::string buildSaver(const std::vector<std::pair<std::string, uint32_t>>& items,
                           const std::string& settings) {
        std::string manifest =
            "SaverName = \"Sandbox Show\"\nDisplayOrder = 0\nStretch = 1\n" + settings + "\n";
        for (const auto& [name, colour] : items) {
            if (colour != 0) {
                QImage picture(160, 120, QImage::Format_RGB32);
                picture.fill(QColor::fromRgb(colour));
                EXPECT_TRUE(picture.save(QString::fromStdString(dir_.file("show/" + name))));
            }
            manifest += "[[item]]\nfile = \"" + name + "\"\n";
        }
        writeText(dir_.file("show/show.toml"), manifest);
        const std::string saver = dir_.file("saver");
        const auto built = runCommand(kPack + " build " + dir_.file("show/show.toml") + " -o " +
                                      saver + " --engine " + kPlayer);
        EXPECT_EQ(built.status, 0) << built.err;
        return saver;
    }

    uint32_t pixelAt(int x, int y) const {
        const std::string file = dir_.file("screen.xwd");
        runCommand("xwd -display " + xvfb_->display() + " -root -silent -out " + file);
        const RgbPicture screen = parseXwd(readBytes(file));
        return screen.empty() ? 0xFFFFFFFFu : screen.at(x, y);
    }

    void xdotool(const std::string& arguments) const {
        const auto result = runCommand("DISPLAY=" + xvfb_->display() + " xdotool " + arguments);
        EXPECT_EQ(result.status, 0) << "xdotool " << arguments << ": " << result.err;
    }

    TempDir dir_;
    std::unique_ptr<XvfbServer> xvfb_;
    std::map<std::string, std::string> environment_;
};

// The demo show under the restriction: the filter on every thread and
// no_new_privs in its status, its melody and its clip's sound reaching the
// sound server, its GIF and clip items shown in turn.
TEST_F(SandboxOnXvfb, TheDemoShowRunsRestrictedAndPlaysItsMusic) {
    const std::string saver = dir_.file("demo-saver");
    const auto built = runCommand(kPack + " build " + std::string(GLIMMORA_SOURCE_DIR) +
                                  "/demo/demo.toml -o " + saver + " --engine " + kPlayer);
    ASSERT_EQ(built.status, 0) << built.err;
    std::unique_ptr<NullSoundServer> sound;
    if (NullSoundServer::installed()) {
        sound = std::make_unique<NullSoundServer>(environment_, dir_.file("sound.log"));
        ASSERT_TRUE(waitUntil([&] { return sound->streams() == 0; }, kLong))
            << readText(dir_.file("sound.log"));
    }
    auto player = startPlayer(saver, {"/s", "--seconds", "1"});
    ASSERT_TRUE(waitUntil([&] { return statusField(player->pid(), "Seccomp") == "2"; }, kLong))
        << playerErrors();
    EXPECT_EQ(statusField(player->pid(), "NoNewPrivs"), "1");
    // Every thread, the toolkit's and the media framework's too.
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(player->pid()) + "/task"))
        EXPECT_EQ(statusField(player->pid(), "Seccomp"), "2") << task.path();
    if (sound)
        EXPECT_TRUE(waitUntil([&] { return sound->streams() > 0; }, kLong))
            << "no music reached the sound server\n"
            << playerErrors();
    else
        std::cout << "pulseaudio is not installed: the music is not checked\n";
    // The show goes through its GIF and its clip (items 6 and 7) and on.
    const std::string runFolder = runFolderOf(player->pid());
    EXPECT_TRUE(waitUntil(
        [&] { return std::filesystem::exists(runFolder + "/SSIMG.avi") || !player->running(); },
        60s))
        << playerErrors();
    EXPECT_TRUE(player->running()) << playerErrors();
    // Restricted in full, with the media framework's plugins known before the restriction.
    for (const char* complaint : {"runs without its", "GStreamer-WARNING"})
        EXPECT_EQ(playerErrors().find(complaint), std::string::npos) << playerErrors();
}

// --- a show says nothing on stderr -------------------------------------------

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

struct QuietCase {
    const char* name;
    bool soundServer;
    bool gnome;                        // a GNOME session: its desktop name and a session bus
    std::vector<std::string> allowed;  // stderr, line by line
};

void PrintTo(const QuietCase& c, std::ostream* out) {
    *out << c.name;
}

class QuietShow : public SandboxOnXvfb, public ::testing::WithParamInterface<QuietCase> {};

// The demo show, restricted as every show is, through its pictures, its
// GIF, its clip with its sound and its MIDI melody, ended as the session
// ends a screen saver (SIGTERM; ESC would bring up its exit banner): stderr
// holds nothing (no banner of a media library, no complaint of a library
// the restriction refuses something) but the line about a missing sound
// server where there is none.
TEST_P(QuietShow, TheDemoShowSaysNothingButAMissingSoundServer) {
    const QuietCase& c = GetParam();
    if (c.soundServer && !NullSoundServer::installed())
        GTEST_SKIP() << "pulseaudio is not installed";
    const std::string saver = dir_.file("demo-saver");
    const auto built = runCommand(kPack + " build " + std::string(GLIMMORA_SOURCE_DIR) +
                                  "/demo/demo.toml -o " + saver + " --engine " + kPlayer);
    ASSERT_EQ(built.status, 0) << built.err;
    // A sanitizer build's leak check lists the suppressions it used at exit.
    const char* lsan = std::getenv("LSAN_OPTIONS");
    environment_["LSAN_OPTIONS"] =
        std::string(lsan ? lsan : "") + (lsan && *lsan ? ":" : "") + "print_suppressions=0";
    std::unique_ptr<NullSoundServer> sound;
    if (c.soundServer) {
        sound = std::make_unique<NullSoundServer>(environment_, dir_.file("sound.log"));
        ASSERT_TRUE(waitUntil([&] { return sound->streams() == 0; }, kLong))
            << readText(dir_.file("sound.log"));
    }
    std::unique_ptr<ChildProcess> bus;
    if (c.gnome) {
        const std::string address = "unix:path=" + dir_.file("runtime/bus");
        bus = std::make_unique<ChildProcess>(
            "/usr/bin/dbus-daemon",
            std::vector<std::string>{"--session", "--nofork", "--address=" + address}, environment_,
            dir_.file("bus.log"), dir_.file("bus.log"));
        ASSERT_TRUE(
            waitUntil([&] { return std::filesystem::exists(dir_.file("runtime/bus")); }, kLong));
        environment_["DBUS_SESSION_BUS_ADDRESS"] = address;
        environment_["XDG_CURRENT_DESKTOP"] = "GNOME";
        environment_["XDG_SESSION_DESKTOP"] = "gnome";
        environment_["DESKTOP_SESSION"] = "gnome";
        environment_["XDG_SESSION_TYPE"] = "x11";
    }
    auto player = startPlayer(saver, {"/s", "--seconds", "1"});
    const std::string runFolder = runFolderOf(player->pid());
    // Through the clip (item 7) to the item after it.
    EXPECT_TRUE(waitUntil(
        [&] { return std::filesystem::exists(runFolder + "/SSIMG.avi") || !player->running(); },
        60s))
        << playerErrors();
    EXPECT_TRUE(waitUntil(
        [&] { return !std::filesystem::exists(runFolder + "/SSIMG.avi") || !player->running(); },
        60s))
        << playerErrors();
    if (sound) {
        EXPECT_GT(sound->streams(), 0) << "the melody did not reach the sound server";
    }
    ASSERT_TRUE(player->running()) << playerErrors();
    ::kill(player->pid(), SIGTERM);
    EXPECT_EQ(player->waitForExit(kLong), std::optional<int>(0)) << playerErrors();
    EXPECT_EQ(linesOf(playerErrors()), c.allowed);
}

INSTANTIATE_TEST_SUITE_P(
    Xvfb, QuietShow,
    ::testing::Values(QuietCase{"WithSoundServer", true, false, {}},
                      QuietCase{"WithoutSoundServer",
                                false,
                                false,
                                {"No sound card or sound server found: media play without sound."}},
                      QuietCase{"GnomeWithSoundServer", true, true, {}}),
    [](const ::testing::TestParamInfo<QuietCase>& info) { return info.param.name; });

#ifdef GLIMMORA_SANDBOX_PROBE
constexpr uint32_t kRed = 0xD02020, kGreen = 0x20B040;

class SandboxProbe : public SandboxOnXvfb, public ::testing::WithParamInterface<bool> {};

// The probe item between two pictures: every attempt fails with EACCES or
// EPERM, and the show goes on to the picture after it. Unrestricted
// (the opt-out variable), the same attempts succeed: the probe sees what it
// says it sees.
TEST_P(SandboxProbe, EveryAttemptFromInsideTheShowFails) {
    const bool restricted = GetParam();
    if (!restricted) environment_["GLIMMORA_UNRESTRICTED"] = "1";
    writeText(dir_.file("home/sandbox-probe-secret"), "secret\n");
    writeText(dir_.file("show/probe.png"), std::string(kProbeMarker) + " and then no picture");
    const std::string saver = buildSaver(
        {{"first.png", kRed}, {"probe.png", 0}, {"after.png", kGreen}},
        "Seconds = 1\nEffect = [1]\nLoop = false\nExitESC = true\nExitMouseMove = false\n"
        "ExitMouseButton = false\nExitKeyboard = false");
    auto player = startPlayer(saver, {"/s"});
    ASSERT_TRUE(waitUntil([&] { return near(pixelAt(400, 300), kGreen); }, kLong))
        << playerErrors();
    EXPECT_TRUE(player->running()) << playerErrors();
    const std::string errors = playerErrors();
    // Lines "sandbox probe: ATTEMPT: OUTCOME".
    const std::string prefix = "sandbox probe: ";
    std::map<std::string, std::string> outcomes;
    std::istringstream lines(errors);
    for (std::string text; std::getline(lines, text);) {
        const size_t at = text.find(prefix);
        if (at == std::string::npos) continue;
        const std::string rest = text.substr(at + prefix.size());
        const size_t colon = rest.find(": ");
        if (colon != std::string::npos) outcomes[rest.substr(0, colon)] = rest.substr(colon + 2);
    }
    const char* attempts[] = {"read-home",   "write-home",  "write-tmp",
                              "tcp-connect", "inet-socket", "run-program"};
    for (const char* attempt : attempts) {
        ASSERT_TRUE(outcomes.count(attempt)) << attempt << " not tried\n" << errors;
        if (restricted)
            EXPECT_TRUE(outcomes[attempt] == "EACCES" || outcomes[attempt] == "EPERM")
                << attempt << ": " << outcomes[attempt];
        else
            EXPECT_EQ(outcomes[attempt], "allowed") << attempt;
    }
    EXPECT_FALSE(std::filesystem::exists(dir_.file("home/sandbox-probe-written")));
}

INSTANTIATE_TEST_SUITE_P(Xvfb, SandboxProbe, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Restricted" : "Unrestricted";
                         });
#endif

// The desktop's wallpaper setting (GNOME's, through gsettings) and the exit
// link are started by the broker: the restricted run could not start them.
TEST_F(SandboxOnXvfb, TheBrokerSetsGnomesWallpaperAndOpensTheExitLink) {
    environment_["XDG_CURRENT_DESKTOP"] = "ubuntu:GNOME";
    const std::string saver = buildSaver(
        {{"first.png", 0xD02020}},
        "Seconds = 30\nWallpaperKeyAllowed = true\nExitLink = \"www.example.org/exit\"\n"
        "ExitESC = false\nExitMouseMove = false\nExitMouseButton = false\nExitKeyboard = true");
    xdotool("mousemove 400 300");
    auto player = startPlayer(saver, {"/s"});
    ASSERT_TRUE(waitUntil([&] { return near(pixelAt(400, 300), 0xD02020); }, kLong))
        << playerErrors();
    xdotool("keydown F2");
    const std::string wallpaper = dir_.file("data/glimmora/Screen Saver Wallpaper.bmp");
    ASSERT_TRUE(waitUntil(
        [&] {
            return readText(dir_.file("gsettings.log")).find("picture-uri ") != std::string::npos;
        },
        kLong))
        << playerErrors();
    EXPECT_TRUE(std::filesystem::exists(wallpaper));
    const std::string gsettings = readText(dir_.file("gsettings.log"));
    EXPECT_NE(gsettings.find("set org.gnome.desktop.background picture-options stretched\n"),
              std::string::npos)
        << gsettings;
    EXPECT_NE(gsettings.find("set org.gnome.desktop.background picture-uri file://" +
                             dir_.file("data/glimmora/Screen%20Saver%20Wallpaper.bmp") + "\n"),
              std::string::npos)
        << gsettings;
    xdotool("keyup F2");  // a key ends the run, and the exit link opens
    EXPECT_EQ(player->waitForExit(kLong), std::optional<int>(0)) << playerErrors();
    EXPECT_TRUE(
        waitUntil([&] { return std::filesystem::exists(dir_.file("xdg-open.log")); }, kLong));
    EXPECT_EQ(readText(dir_.file("xdg-open.log")), "http://www.example.org/exit\n");
}

// The probe is in the player only where the build asked for it: the check
// that finds it there is the one that finds it absent elsewhere.
TEST(SandboxProbeBuild, TheProbeIsOnlyInBuildsThatAskForIt) {
    const std::vector<uint8_t> player = readBytes(kPlayer);
    ASSERT_FALSE(player.empty());
    const std::string marker = kProbeMarker;
    const bool found =
        std::search(player.begin(), player.end(), marker.begin(), marker.end()) != player.end();
#ifdef GLIMMORA_SANDBOX_PROBE
    EXPECT_TRUE(found);
#else
    EXPECT_FALSE(found) << kPlayer << " holds the sandbox probe";
#endif
}

}  // namespace
}  // namespace glimmora::test
